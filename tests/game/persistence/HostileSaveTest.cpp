// Saves that no version of the game wrote: each loads what it can, field by field, quickly,
// and the game starts with it.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/appearance/SkinManager.h"
#include "game/economy/CoinManager.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "platform/core/Log.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/TempDir.h"

namespace br {
namespace {

// The fields a test looks at, around a hostile part.
std::string Save(const std::string& colorData, const std::string& coins = "\"490\"") {
    // colorData and coins are pasted in as raw JSON, so callers supply the quotes themselves; this
    // is what lets coins be a bare number such as 1e400. The part under test sits between
    // levelNumber and numberOfKey, so the latter shows whether reading got past it.
    return "{\"numberOfCoins\": " + coins + ", \"levelNumber\": \"9\", \"colorData\": " + colorData +
        ", \"numberOfKey\": \"2\"}";
}

// Joins n copies with commas: Repeated("true", 3) gives true,true,true. The reserve allows one
// comma per item, one more than is needed, so the string does not regrow while a million items are
// added.
std::string Repeated(const std::string& item, std::size_t n) {
    std::string out;
    out.reserve(item.size() * n + n);
    for (std::size_t i = 0; i < n; ++i) out.append(i ? "," : "").append(item);
    return out;
}

// Writes the bytes directly and not through the handler's Save, which takes a record and so could
// not produce these texts. The handler only lends its scrambling with the default code word.
void WriteSave(const test::TempDir& dir, const std::string& plain) {
    const FileDataHandler<GameData> handler(dir.Path(), "data.json");
    test::WriteBytes(dir / "data.json", handler.EncryptDecrypt(plain));
}

struct HostileSave {
    const char* name;
    std::string plain;
    const char* coins;   // what the record holds afterwards
    // Number of flags expected after loading, which is kMaxFlags when the file holds more than
    // that.
    std::size_t colorFlags;
    // A std::string and not a C string, because one case expects a NUL as its first character.
    std::string colorSkin;
};

TEST(HostileSave, EachLoadsItsGoodFieldsAndDefaultsTheRest) {
    const HostileSave cases[] = {
        {"a million skin flags", Save("{\"skins\": [" + Repeated("true", 1000000) + "], \"skinNumber\": \"3\"}"), "490",
         SkinData::kMaxFlags, "3"},
        {"a number beyond a double", Save("{\"skins\": [true], \"skinNumber\": \"1\"}", "1e400"), "100", 1, "1"},
        {"a huge whole number", Save("{\"skins\": [], \"skinNumber\": 1e19}", "18446744073709551616"), "100", 0, "0"},
        {"deep nesting",
         Save("{\"skins\": " + std::string(100000, '[') + std::string(100000, ']') + ", \"skinNumber\": \"2\"}"), "490",
         0, "2"},
        {"a megabyte of digits", Save("{\"skins\": [true, false]}", "\"" + std::string(1 << 20, '9') + "\""), "100", 2,
         "0"},
        {"a counter too long to be a number", Save("{}", "\"" + std::string(40, '1') + "\""), "100", 0, "0"},
        {"flags of another type", Save("{\"skins\": [true, 1, \"x\"], \"skinNumber\": \"1\"}"), "490", 0, "1"},
        {"a skin record that is a list", Save("[true, true]"), "490", 0, "0"},
        {"escaped text", Save("{\"skins\": [], \"skinNumber\": \"\\u0000\\n\"}", "\"4\\u00390\""), "490", 0,
         std::string("\0\n", 2)},
    };
    for (const HostileSave& c : cases) {
        SCOPED_TRACE(c.name);
        // A directory for each case, so that no file left by an earlier one is found.
        test::TempDir dir;
        WriteSave(dir, c.plain);
        LogCapture quiet;
        std::optional<GameData> data = FileDataHandler<GameData>(dir.Path(), "data.json").Load();
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(data->numberOfCoins, c.coins);
        EXPECT_EQ(data->levelNumber, "9");
        EXPECT_EQ(data->numberOfKey, "2");
        EXPECT_EQ(data->colorData.skins.size(), c.colorFlags);
        EXPECT_EQ(data->colorData.skinNumber, c.colorSkin);
    }
}

TEST(HostileSave, AFileThatIsNotASaveStartsAFreshRecord) {
    // Well-formed JSON that is no object, JSON that breaks off, and 70 << 20, that is 73400320,
    // spaces without any value.
    for (const std::string& plain :
         {std::string("[1, 2]"), std::string("\"text\""), std::string("{\"a\": "), std::string(70 << 20, ' ')}) {
        // Only the first ten characters go into the trace, since the last text is over 73 million
        // long.
        SCOPED_TRACE(plain.substr(0, 10));
        test::TempDir dir;
        WriteSave(dir, plain);
        LogCapture quiet;
        EXPECT_FALSE(FileDataHandler<GameData>(dir.Path(), "data.json").Load().has_value());
        EXPECT_TRUE(quiet.Contains("Error ocurred when trying to load data to file"));
    }
}

// Before the flags were bounded, drawing the opponents' colours from a million unlocked
// flags compared each with every other: the start never finished.
TEST(HostileSave, TheGameStartsWithAMillionSkinFlags) {
    test::GameSceneFixture game;
    // The save must be on disk before Start, which loads it. Colour 0 is stored as the player's
    // own, and the opponents' colours are compared with it below.
    WriteSave(game.dir, Save("{\"skins\": [" + Repeated("true", 1000000) + "], \"skinNumber\": \"0\"}"));
    LogCapture quiet;
    game.Start();
    game.Step(2);
    const GameSceneRefs& refs = game.Refs();
    ASSERT_NE(refs.economy.coinManager, nullptr);
    // 490 comes from the file, while a fresh record would have 100, so this shows that the save
    // was loaded and not replaced.
    EXPECT_EQ(refs.economy.coinManager->numberOfCoins(), 490);
    ASSERT_NE(refs.shop.skinManager, nullptr);
    // Slots 1 to 3 differ from the player's colour 0 and from each other.
    const int a = refs.shop.skinManager->GetColorSkinNumber(SkinType::Color, 1);
    const int b = refs.shop.skinManager->GetColorSkinNumber(SkinType::Color, 2);
    const int c = refs.shop.skinManager->GetColorSkinNumber(SkinType::Color, 3);
    EXPECT_NE(a, 0);
    EXPECT_NE(b, 0);
    EXPECT_NE(c, 0);
    EXPECT_TRUE(a != b && b != c && a != c);
}

}   // namespace
}   // namespace br
