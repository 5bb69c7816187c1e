/*
 * Checks the two ways a game record becomes JSON text, its own AppendJson and the library's dump
 * of ToJson, against each other and against a literal save. Records with awkward text go through
 * both printers and must give equal bytes. A save with keys the record does not know is read with
 * FromJson, which holds them in unknownKeys, and they must come back at their former positions,
 * both in memory and through a file. Order matters here, so the tests use ordered_json, which
 * keeps keys as inserted instead of sorting them.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "platform/core/Log.h"
#include "tests/support/TempDir.h"

namespace br {
namespace {
using Json = nlohmann::ordered_json;

// Puts one text in a top-level counter, in a nested skin record and in the last field, so escaping
// is tried at each of these places. The move comes last because s must not be read after it.
GameData WithText(std::string s) {
    GameData d;
    d.numberOfCoins = s;
    d.hatData.skinNumber = s;
    d.keyLevelNumber = std::move(s);
    return d;
}

struct TextCase {
    const char* name;
    GameData record;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name, where it would
// otherwise dump the raw bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class GameDataPrinting : public ::testing::TestWithParam<TextCase> {};

// The save's own printer must write exactly what the JSON library writes, or files written by
// earlier versions and by this one would differ for the same record.
TEST_P(GameDataPrinting, PrintsExactlyAsTheJsonLibrary) {
    const GameData& d = GetParam().record;
    std::string mine;
    d.AppendJson(mine);
    EXPECT_EQ(mine, d.ToJson().dump(4, ' ', true));
}

// Lists of 64, 1 and 3 flags try the separators between elements and the handling of the first and
// last one; a fresh record has only empty lists, which print as [].
GameData ManyFlags() {
    GameData d;
    d.hatData = SkinData(std::vector<bool>(64, true), "63");
    d.brickData = SkinData({false}, "0");
    d.colorData = SkinData({true, false, true}, "2");
    d.soundStatus = false;
    return d;
}

INSTANTIATE_TEST_SUITE_P(Records, GameDataPrinting,
                         ::testing::Values(TextCase{"Fresh", GameData{}}, TextCase{"ManyFlags", ManyFlags()},
                                           TextCase{"QuotesAndBackslashes", WithText("a\"b\\c/d")},
                                           TextCase{"ControlCharacters",
                                                    WithText(std::string("\b\f\n\r\t\x01\x1f\x7f", 8))},
                                           TextCase{"Accents", WithText("caf\xc3\xa9 \xe2\x82\xac")},
                                           TextCase{"EmojiNeedSurrogatePairs", WithText("\xf0\x9f\x98\x81")},
                                           TextCase{"Empty", WithText("")}),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(GameDataPrinting, BytesThatAreNotUtf8BecomeTheReplacementCharacter) {
    std::string mine;
    // The literal is split because a hex escape takes in all hex digits that follow, so \xffb
    // would be read as a single escape.
    WithText("a\xff"
             "b\xc3")
        .AppendJson(mine);
    EXPECT_NE(mine.find("\"numberOfCoins\": \"a\\ufffdb\\ufffd\""), std::string::npos) << mine;
    Json parsed;
    EXPECT_NO_THROW(parsed = Json::parse(mine));
}

// A newer version's save: keys this one does not know at the top, in the middle, at the end
// and inside a skin object, with values of every JSON kind.
const char* const kNewerSave = R"({
    "saveFormat": 3,
    "numberOfCoins": "120",
    "levelNumber": "4",
    "currentLevelNumber": "4",
    "soundStatus": true,
    "vibrationStatus": true,
    "hatData": {
        "skins": [
            true
        ],
        "hatColours": [
            "red",
            {
                "deep": null
            }
        ],
        "skinNumber": "0",
        "favourite": 2.5
    },
    "brickData": {
        "skins": [],
        "skinNumber": "0"
    },
    "colorData": {
        "skins": [],
        "skinNumber": "0"
    },
    "dailyBonus": {
        "streak": 4,
        "last": "2026-12-31",
        "claimed": [
            1,
            2
        ]
    },
    "amountUpgradeLevelNumber": "0",
    "speedUpgradeLevelNumber": "0",
    "pushUpgradeLevelNumber": "0",
    "numberOfKey": "1",
    "keyLevelNumber": "3",
    "title": "\u00e9t\u00e9 \ud83d\ude01",
    "emptyThings": {}
})";

TEST(GameDataUnknownKeys, AreWrittenBackInTheirPlacesUnchanged) {
    const GameData d = GameData::FromJson(Json::parse(kNewerSave));
    // At the top these are saveFormat, dailyBonus, title and emptyThings; inside hatData they are
    // hatColours and favourite.
    EXPECT_EQ(d.unknownKeys.size(), 4u);
    EXPECT_EQ(d.hatData.unknownKeys.size(), 2u);
    std::string mine;
    d.AppendJson(mine);
    EXPECT_EQ(mine, kNewerSave);
    EXPECT_EQ(d.ToJson().dump(4, ' ', true), kNewerSave);
}

TEST(GameDataUnknownKeys, SurviveASaveOfChangedValuesThroughTheFile) {
    test::TempDir dir;
    FileDataHandler<GameData> handler(dir.Path(), "data.json");
    // The scrambling is its own inverse, so EncryptDecrypt both prepares the file here and makes
    // the saved one readable below.
    test::WriteBytes(dir / "data.json", handler.EncryptDecrypt(kNewerSave));
    std::optional<GameData> d = handler.Load();
    ASSERT_TRUE(d);
    d->numberOfCoins = "999";
    d->hatData.skins.push_back(false);
    ASSERT_TRUE(handler.Save(*d));
    const Json back = Json::parse(handler.EncryptDecrypt(test::ReadBytes(dir / "data.json")));
    EXPECT_EQ(back["numberOfCoins"], "999");
    EXPECT_EQ(back["saveFormat"], 3);
    EXPECT_EQ(back["dailyBonus"]["claimed"][1], 2);
    EXPECT_EQ(back["hatData"]["favourite"], 2.5);
    EXPECT_EQ(back["hatData"]["skins"].size(), 2u);
    std::vector<std::string> keys;
    for (auto it = back.begin(); it != back.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys.front(), "saveFormat");
    // Index 9, because saveFormat comes first and the eight known keys from numberOfCoins to
    // colorData follow it.
    EXPECT_EQ(keys[9], "dailyBonus");   // after colorData, as in the file
    EXPECT_EQ(keys.back(), "emptyThings");
}

TEST(GameDataUnknownKeys, TooDeepOrTooLargeOnesAreLeftOutWithAWarning) {
    // Printing a value nested this deep would overflow the stack at every start.
    std::string deep = "{\"levelNumber\": \"6\", \"big\": \"" + std::string(100000, 'b') + "\", \"small\": [1], ";
    // The deep value stands last because this test parses into an ordered object directly: a key
    // after it could make the object grow and copy the nesting recursively.
    deep += "\"deep\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    LogCapture log;
    const GameData d = GameData::FromJson(Json::parse(deep));
    EXPECT_EQ(d.levelNumber, "6");
    // Depth and size are limited separately: "deep" is dropped for its 100000 levels and "big" for
    // its 100000 characters, each with one warning, and the small list between them stays.
    ASSERT_EQ(d.unknownKeys.size(), 1u);
    EXPECT_EQ(d.unknownKeys[0].name, "small");
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("\"deep\""));
    EXPECT_TRUE(log.Contains("\"big\""));
    std::string mine;
    d.AppendJson(mine);
    EXPECT_EQ(Json::parse(mine)["small"], Json::array({1}));
}

}   // namespace
}   // namespace br
