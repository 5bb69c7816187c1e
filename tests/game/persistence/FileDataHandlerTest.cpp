/*
 * Checks how a game record goes to disk and back: printed as JSON, XORed with a repeating
 * twelve-character code word, and read again with damage tolerated field by field. The fixture
 * holds a temporary directory and a handler on data.json inside it; its tests plant bytes there,
 * call Load or Save, then compare the record, the file and the captured log. A separate XOR helper
 * produces the expected bytes, so the handler is not measured against itself. What Load finds also
 * steers later saves: a damaged file is moved aside, while one that cannot be read at all stays
 * put and blocks saving.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "platform/core/Log.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

namespace br {
namespace {
namespace fs = std::filesystem;
using Handler = FileDataHandler<GameData>;

const std::string kCodeWord = "Br1ckR1se7Kq";   // the game's default; files written by it must stay readable

// Gives expected values without using the handler: byte i is XORed with word[i % word.size()], so
// with twelve letters byte 12 meets the first letter again. The word must not be empty, or the
// remainder would divide by zero.
std::string Xor(const std::string& text, const std::string& word) {
    std::string out = text;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ word[i % word.size()]);
    return out;
}

std::string ScrambledJson(const std::string& json) { return Xor(json, kCodeWord); }

// An error is expected to open with one of these texts, then the file's path and a line break,
// with the cause after it. The tests compare this opening letter by letter.
const char* const kLoadMessage = "Error ocurred when trying to load data to file: ";
const char* const kSaveMessage = "Error ocurred when trying to save data to file: ";

class FileDataHandlerTest : public ::testing::Test {
protected:
    fs::path File() const { return dir / "data.json"; }
    test::TempDir dir;
    // Declared after dir because its initializer uses dir.Path(), and members are built in
    // declaration order.
    Handler handler{dir.Path(), "data.json"};
};

// Pins the file format itself: key order, four-space indent, counters as strings and the bytes the
// code word produces. Reordering fields or changing the indent makes it fail.
TEST_F(FileDataHandlerTest, WritesTheRecordAsScrambledPrettyJsonInKeyOrder) {
    GameData data;
    data.hatData = SkinData({true, false}, "1");
    data.numberOfKey = "2";
    ASSERT_TRUE(handler.Save(data));

    const std::string json = R"({
    "numberOfCoins": "100",
    "levelNumber": "1",
    "currentLevelNumber": "1",
    "soundStatus": true,
    "vibrationStatus": true,
    "hatData": {
        "skins": [
            true,
            false
        ],
        "skinNumber": "1"
    },
    "brickData": {
        "skins": [],
        "skinNumber": "0"
    },
    "colorData": {
        "skins": [],
        "skinNumber": "0"
    },
    "amountUpgradeLevelNumber": "0",
    "speedUpgradeLevelNumber": "0",
    "pushUpgradeLevelNumber": "0",
    "numberOfKey": "2",
    "keyLevelNumber": "0"
})";
    const std::string bytes = test::ReadBytes(File());
    // Literal bytes keep the check independent of both XOR routines. The first is '{' 0x7b ^ 'B'
    // 0x42 = 0x39, the second a line break 0x0a ^ 'r' 0x72 = 0x78, the third a space 0x20 ^ '1'
    // 0x31 = 0x11.
    const std::uint8_t head[] = {0x39, 0x78, 0x11, 0x43, 0x4b, 0x72, 0x13, 0x1d,
                                 0x10, 0x5a, 0x29, 0x14, 0x30, 0x3d, 0x57, 0x20};
    // The loop below indexes up to sizeof head, so a shorter file has to stop the test here.
    ASSERT_GE(bytes.size(), sizeof head);
    for (std::size_t i = 0; i < sizeof head; ++i) EXPECT_EQ(static_cast<std::uint8_t>(bytes[i]), head[i]) << i;
    EXPECT_EQ(bytes, ScrambledJson(json));
    // Both the JSON and the code word are plain ASCII, and the XOR of two values below 0x80 stays
    // below 0x80.
    for (char c : bytes) EXPECT_LT(static_cast<unsigned char>(c), 0x80u);

    std::optional<GameData> back = handler.Load();
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, data);
}

// Applying the same word twice cancels out, since (c ^ k) ^ k is c, so one function serves for
// both writing and reading. The lengths 0, 1, 12 and 13 sit around the word's length of twelve,
// and the 256-byte string holds each byte value once, NUL included.
TEST_F(FileDataHandlerTest, ScrambleIsItsOwnInverse) {
    std::string binary;
    for (int i = 0; i < 256; ++i) binary.push_back(static_cast<char>(i));
    for (const std::string& s : {std::string(), std::string("{"), std::string("0123456789ab"),
                                 std::string("0123456789abc"), std::string(1000, 'x'), binary}) {
        const std::string once = handler.EncryptDecrypt(s);
        EXPECT_EQ(once.size(), s.size());
        EXPECT_EQ(handler.EncryptDecrypt(once), s);
    }
    EXPECT_EQ(handler.EncryptDecrypt(""), "");
    // XOR with zero shows the code word itself: the 13th character uses its first letter again.
    EXPECT_EQ(handler.EncryptDecrypt(std::string(13, '\0')), kCodeWord + kCodeWord[0]);
}

TEST(FileDataHandlerCodeWord, OnlyTwelveAsciiLettersOrDigitsAreValid) {
    struct Case {
        std::string word;
        bool valid;
    };
    // The rejected words of twelve bytes fail on a single character: a space, a hyphen, or a byte
    // outside ASCII. The others fail on length, at 5, 13 and 0.
    const Case cases[] = {{"Br1ckR1se7Kq", true},  {"ABCDEFGHIJKL", true},   {"000000000000", true},
                          {"short", false},        {"Br1ckR1se7Kq1", false}, {"", false},
                          {"Br1ck R1se7K", false}, {"Br1ck-R1se7K", false},  {"Br1ckR1se7K\xc3", false}};
    for (const Case& c : cases) EXPECT_EQ(Handler::IsValidCodeWord(c.word), c.valid) << c.word;
    EXPECT_TRUE(Handler::IsValidCodeWord(Handler::kDefaultCodeWord));
}

TEST_F(FileDataHandlerTest, AnotherCodeWordWritesAnotherFile) {
    Handler other(dir.Path(), "data.json", "ZZZZ99990000");
    GameData data;
    data.numberOfCoins = "4321";
    ASSERT_TRUE(other.Save(data));
    // value_or turns a failed load into a fresh record with 100 coins, so the comparison fails in
    // an orderly way and no empty optional is dereferenced.
    EXPECT_EQ(other.Load().value_or(GameData{}).numberOfCoins, "4321");
    LogCapture log;
    EXPECT_FALSE(handler.Load());   // the default word cannot read it
}

// One load that must give no record. Absent bytes and an empty string are separate cases: a
// missing file is not logged, while an empty one is logged but not kept aside.
struct LoadCase {
    const char* name;
    std::optional<std::string> bytes;   // nothing: no file
    bool logged;
    bool keptAside;
};

class LoadFailure : public FileDataHandlerTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadFailure, GivesNothingAndKeepsWhatCouldNotBeRead) {
    const LoadCase& c = GetParam();
    if (c.bytes) test::WriteBytes(File(), *c.bytes);
    LogCapture log;
    EXPECT_FALSE(handler.Load());
    const auto errors = log.Errors();
    if (c.logged) {
        ASSERT_EQ(errors.size(), 1u);
        // rfind with position 0 can match only at the start, so a result of 0 means the message
        // begins with this text.
        EXPECT_EQ(errors[0].rfind(kLoadMessage + File().string() + "\n", 0), 0u) << errors[0];
        // Something has to follow that opening, namely the cause; the extra 1 counts the line
        // break.
        EXPECT_GT(errors[0].size(), std::string(kLoadMessage).size() + File().string().size() + 1);
    } else {
        EXPECT_TRUE(errors.empty());
    }
    EXPECT_EQ(fs::exists(handler.UnreadablePath()), c.keptAside);
    // Kept aside means moved, not copied: the same bytes are found under the other name, and the
    // save's own name is free again.
    if (c.keptAside) {
        EXPECT_EQ(test::ReadBytes(handler.UnreadablePath()), *c.bytes);
        EXPECT_FALSE(fs::exists(File()));
    }
}

// PlainJsonNotScrambled fails because loading unscrambles it: '{' becomes '9' and the quote after
// it becomes 'P', which is not JSON. TruncatedJson ends inside a string, and NotAnObject is
// well-formed JSON with a list where the record is expected.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadFailure,
    ::testing::Values(LoadCase{"NoFile", std::nullopt, false, false}, LoadCase{"Empty", std::string(), true, false},
                      LoadCase{"Garbage", std::string("\x01\xff garbage \x7f not json"), true, true},
                      LoadCase{"PlainJsonNotScrambled", std::string("{\"levelNumber\": \"5\"}"), true, true},
                      LoadCase{"TruncatedJson", ScrambledJson("{\n    \"numberOfCoins\": \"10"), true, true},
                      LoadCase{"NotAnObject", ScrambledJson("[\"100\", \"1\"]"), true, true}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

// The first two names are taken beforehand, so the damaged files must land on -3 and -4; the
// second round finds -3 already used by the first. No earlier copy may be overwritten.
TEST_F(FileDataHandlerTest, EveryDamagedFileIsKeptUnderANameOfItsOwnAndTheLogSaysWhich) {
    test::WriteBytes(handler.UnreadablePath(), "first");
    test::WriteBytes(dir / "data.json.unreadable-2", "second");
    for (const std::string& bytes : {std::string("third garbage"), std::string("fourth garbage")}) {
        test::WriteBytes(File(), bytes);
        // A new capture in each round, so the count of one error belongs to this load alone.
        LogCapture log;
        EXPECT_FALSE(handler.Load());
        EXPECT_EQ(handler.LastFound(), Handler::Found::Damaged);
        ASSERT_FALSE(handler.KeptAs().empty());
        EXPECT_EQ(test::ReadBytes(handler.KeptAs()), bytes);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("kept as " + handler.KeptAs().string()), std::string::npos) << log.Errors()[0];
    }
    EXPECT_EQ(test::ReadBytes(handler.UnreadablePath()), "first");
    EXPECT_EQ(test::ReadBytes(dir / "data.json.unreadable-2"), "second");
    EXPECT_EQ(test::ReadBytes(dir / "data.json.unreadable-3"), "third garbage");
    EXPECT_EQ(test::ReadBytes(dir / "data.json.unreadable-4"), "fourth garbage");
}

// A directory under the save's name exists but cannot be read as a file, whatever the permissions.
// Damaged content is moved aside, whereas here the content is unknown, so the entry stays in place
// and the handler refuses to save over it.
TEST_F(FileDataHandlerTest, ASaveFileThatCannotBeReadIsReportedOnceAndNeverWrittenOver) {
    fs::create_directory(File());
    test::WriteBytes(File() / "inside", "kept");
    LogCapture log;
    EXPECT_FALSE(handler.Load());
    EXPECT_EQ(handler.LastFound(), Handler::Found::Unreadable);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0].rfind(kLoadMessage + File().string() + "\n", 0), 0u);
    EXPECT_NE(log.Errors()[0].find("Is a directory"), std::string::npos) << log.Errors()[0];
    EXPECT_FALSE(Handler::ReadProblem(File()).empty());

    // Saving is refused from then on, said once.
    EXPECT_TRUE(handler.SavingRefused());
    EXPECT_FALSE(handler.Save(GameData{}));
    EXPECT_FALSE(handler.Save(GameData{}));
    // One error from the load and one from the first refused save; the second refusal adds none.
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_TRUE(fs::is_directory(File()));
    EXPECT_EQ(test::ReadBytes(File() / "inside"), "kept");
    EXPECT_FALSE(fs::exists(handler.UnreadablePath()));
}

TEST_F(FileDataHandlerTest, AValueNestedTooDeepReadsAsNothingAndTheRestLoads) {
    // Parsed into ordered objects, a value this deep followed by another key would be copied
    // recursively when the object grows, which overflows the stack at every start; read
    // within bounds, it is nothing and the progress beside it loads.
    const std::string deep =
        "{\"a\": " + std::string(200000, '[') + std::string(200000, ']') + ", \"levelNumber\": \"9\"}";
    // The brackets are balanced, so the text is well-formed and only its depth is unusual.
    // levelNumber stands after the deep value and shows that reading goes on past it.
    test::WriteBytes(File(), ScrambledJson(deep));
    LogCapture log;
    const std::optional<GameData> loaded = handler.Load();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(handler.LastFound(), Handler::Found::Record);
    EXPECT_EQ(loaded->levelNumber, "9");
}

// A missing file counts as no problem, and the content is not judged: the second text is no valid
// save, yet reading it works.
TEST_F(FileDataHandlerTest, ReadProblemIsEmptyForAMissingOrReadableFile) {
    EXPECT_EQ(Handler::ReadProblem(File()), "");
    test::WriteBytes(File(), "anything");
    EXPECT_EQ(Handler::ReadProblem(File()), "");
}

TEST_F(FileDataHandlerTest, AWrongTypedOrMissingFieldTakesItsDefaultAndTheRestIsKept) {
    // Five values have the wrong type: numberOfCoins, soundStatus, hatData.skins, brickData and
    // colorData.skinNumber. Each gives one warning and its default, while absent keys such as
    // currentLevelNumber and the unknown somethingNew give none. A single element that is no flag,
    // the 1 in hatData.skins, discards that whole array.
    const std::string json = R"({
        "numberOfCoins": 250,
        "levelNumber": "9",
        "soundStatus": "no",
        "vibrationStatus": false,
        "hatData": {"skins": [true, 1], "skinNumber": "2"},
        "brickData": "none",
        "colorData": {"skins": [false, true], "skinNumber": 3},
        "numberOfKey": "2",
        "somethingNew": 1
    })";
    test::WriteBytes(File(), ScrambledJson(json));
    LogCapture log;
    std::optional<GameData> d = handler.Load();
    ASSERT_TRUE(d);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(d->numberOfCoins, "100");         // wrong type
    EXPECT_EQ(d->levelNumber, "9");             // kept
    EXPECT_EQ(d->currentLevelNumber, "1");      // missing
    EXPECT_TRUE(d->soundStatus);                // wrong type
    EXPECT_FALSE(d->vibrationStatus);           // kept
    EXPECT_EQ(d->hatData, SkinData({}, "2"));   // bad flag array, good number
    EXPECT_EQ(d->brickData, SkinData());        // not an object
    EXPECT_EQ(d->colorData, SkinData({false, true}, "0"));
    EXPECT_EQ(d->numberOfKey, "2");
    EXPECT_EQ(d->keyLevelNumber, "0");
    EXPECT_EQ(log.Lines().size(), 5u);   // one warning per bad field
    EXPECT_TRUE(log.Contains("numberOfCoins"));
    EXPECT_TRUE(log.Contains("hatData.skins"));
    EXPECT_TRUE(log.Contains("colorData.skinNumber"));
}

TEST_F(FileDataHandlerTest, TheFirstSaveCreatesMissingDirectoriesAndLaterSavesReplaceTheWholeFile) {
    Handler nested(dir / "a/b/c", "data.json");
    // The first record prints 200 flags and the second none, so the second file is much shorter,
    // and a tail left from the first would spoil the JSON. Using big as the fallback makes a
    // failed load show up as a mismatch.
    GameData big;
    big.colorData = SkinData(std::vector<bool>(200, true), "150");
    ASSERT_TRUE(nested.Save(big));
    GameData small;
    ASSERT_TRUE(nested.Save(small));
    EXPECT_EQ(nested.Load().value_or(big), small);
    EXPECT_TRUE(test::TemporaryFiles(dir / "a/b/c").empty());
}

TEST_F(FileDataHandlerTest, ADirectoryThatCannotBeMadeFailsTheSaveWithItsMessage) {
    // Root ignores permission bits, so block the directory with a regular file instead.
    test::WriteBytes(dir / "blocker", "");
    // No directory can be created beneath a regular file, so the save fails before there is a
    // data.json to write.
    Handler blocked(dir / "blocker/sub", "data.json");
    LogCapture log;
    EXPECT_FALSE(blocked.Save(GameData{}));
    ASSERT_EQ(log.Errors().size(), 1u);
    const std::string want = kSaveMessage + (dir / "blocker/sub/data.json").string() + "\n";
    EXPECT_EQ(log.Errors()[0].rfind(want, 0), 0u) << log.Errors()[0];
}

// A save has to be all or nothing on disk: if writing fails, the earlier bytes stay, no temporary
// file is left behind, and the same handler can save again.
TEST_F(FileDataHandlerTest, AFailedSaveLeavesThePreviousFileAsItWas) {
    GameData before;
    before.numberOfCoins = "777";
    ASSERT_TRUE(handler.Save(before));
    const std::string bytes = test::ReadBytes(File());

    GameData after;
    after.numberOfCoins = "1";
    LogCapture log;
    {
        // The limit of 64 is far below the size of a printed record, so the write cannot finish.
        // It holds only inside this block, since the later save needs the room.
        test::FileSizeLimit limit(64);
        EXPECT_FALSE(handler.Save(after));
    }
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0].rfind(kSaveMessage + File().string() + "\n", 0), 0u);
    EXPECT_EQ(test::ReadBytes(File()), bytes);
    EXPECT_TRUE(test::TemporaryFiles(dir.Path()).empty());
    EXPECT_EQ(handler.Load().value_or(GameData{}).numberOfCoins, "777");

    // The next save writes the whole record again.
    EXPECT_TRUE(handler.Save(after));
    EXPECT_EQ(handler.Load().value_or(GameData{}).numberOfCoins, "1");
}

TEST_F(FileDataHandlerTest, WhatIsLeftAtTheOlderFixedTemporaryNameDoesNotBlockASave) {
    // A killed or concurrent run of an older version left this behind; every save has a
    // temporary name of its own now.
    fs::create_directory(dir / "data.json.tmp");
    GameData data;
    data.levelNumber = "33";
    EXPECT_TRUE(handler.Save(data));
    EXPECT_EQ(handler.Load().value_or(GameData{}).levelNumber, "33");
}

}   // namespace
}   // namespace br
