/*
 * Runs whole game sessions and looks at what becomes of their saves: how often files are written,
 * whether unknown keys survive, how bad values are logged, and whether writing in the background
 * alters a race. A fixture gives each test its own directory and session; a save planted there has
 * to be written before Start, since the session reads it while starting. Tests that care about how
 * writes are carried out first install a shared writer queue. Files are read back only after a
 * flush or after the session has ended.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/characters/CharacterController.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "platform/core/FileWriterQueue.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/GameSceneFixture.h"

namespace br {
namespace {
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

// Installs a writer queue as the shared one while it lives.
struct InstalledWriter {
    explicit InstalledWriter(FileWriterQueue::Mode mode, std::chrono::milliseconds settle = 0ms) : queue(mode, settle) {
        FileWriterQueue::SetShared(&queue);
    }
    // The destructor body runs before the queue member is destroyed, so the shared pointer is
    // cleared while the queue still exists. It is set to null and not to an earlier queue, so two
    // of these must not be nested.
    ~InstalledWriter() { FileWriterQueue::SetShared(nullptr); }
    FileWriterQueue queue;
};

TEST(SavesInTheGame, AStartWritesTheSaveAndTheRemindersOnceEach) {
    // The start asks once for each file (the free skins' unlocks and selections make one save,
    // the cancel and eleven reminders one change); the settle outlasts the start, so each is
    // written once, at the flush.
    InstalledWriter writer(FileWriterQueue::Mode::Threaded, 10s);
    // Declared after writer and so destroyed before it, which keeps the queue alive while the
    // session shuts down.
    test::GameSceneFixture game;
    game.Start();
    game.Step(5);
    // The ten-second settle may still be holding the writes back, so the files and the counts are
    // looked at only after this.
    writer.queue.Flush();
    const FileWriterQueue::Stats stats = writer.queue.GetStats();
    EXPECT_EQ(stats.requests, 2u);
    EXPECT_EQ(stats.writes, 2u);
    const Json reminders = Json::parse(test::ReadBytes(game.dir / "notifications.json"));
    EXPECT_EQ(reminders.size(), 11u);
    // The session writes with the code word from its config, so reading takes the word from there
    // too.
    FileDataHandler<GameData> handler(game.dir.Path(), "data.json", game.session->Config().saveCodeWord);
    EXPECT_TRUE(handler.Load());
}

TEST(SavesInTheGame, KeysOfANewerVersionSurviveAGameInTheirPlaces) {
    test::GameSceneFixture game;
    // Read from the config files, because the save has to be planted before Start.
    const std::string word = GameConfig::Load(Paths::AssetDirectory() / "config").saveCodeWord;
    FileDataHandler<GameData> handler(game.dir.Path(), "data.json", word);
    Json newer = GameData{}.ToJson();
    Json withExtras = Json::object();
    // The object is rebuilt key by key because ordered_json appends new keys at the end: season
    // has to be added right after levelNumber to sit in the middle. hatGlow goes into hatData
    // before that value is copied across.
    for (auto it = newer.begin(); it != newer.end(); ++it) {
        if (it.key() == "hatData") it.value()["hatGlow"] = Json::array({1, 2});
        withExtras[it.key()] = it.value();
        // A braced list of pairs that each begin with a string becomes a JSON object, not an
        // array.
        if (it.key() == "levelNumber") withExtras["season"] = {{"name", "winter"}, {"week", 3}};
    }
    withExtras["lastSeen"] = "2027-01-01";
    test::WriteBytes(game.SaveFile(), handler.EncryptDecrypt(withExtras.dump(4, ' ', true)));

    game.Start();
    game.Step(3);
    game.Refs().dataPersistenceManager->SaveData();
    // Ends the session before the file is read, so the check sees its final state.
    game.session.reset();
    const Json back = Json::parse(handler.EncryptDecrypt(test::ReadBytes(game.SaveFile())));
    std::vector<std::string> keys;
    for (auto it = back.begin(); it != back.end(); ++it) keys.push_back(it.key());
    ASSERT_GE(keys.size(), 4u);
    EXPECT_EQ(keys[1], "levelNumber");
    EXPECT_EQ(keys[2], "season");
    EXPECT_EQ(keys.back(), "lastSeen");
    EXPECT_EQ(back["season"]["week"], 3);
    EXPECT_EQ(back["hatData"]["hatGlow"], Json::array({1, 2}));
}

TEST(SavesInTheGame, AHugeBadValueIsQuotedShortInTheLog) {
    test::GameSceneFixture game;
    const std::string word = GameConfig::Load(Paths::AssetDirectory() / "config").saveCodeWord;
    GameData bad;
    bad.numberOfCoins = std::string(1'000'000, 'x');
    // 5000 digits with a letter at the end, which looks like a number up to its last character.
    // Save writes such text as it stands, so the handler itself can plant it.
    bad.levelNumber = std::string(5000, '7') + "z";
    ASSERT_TRUE(FileDataHandler<GameData>(game.dir.Path(), "data.json", word).Save(bad));
    LogCapture log;
    game.Start();
    game.Step(2);
    EXPECT_TRUE(log.Contains("numberOfCoins"));
    EXPECT_TRUE(log.Contains("levelNumber"));
    // The bound applies to each captured line, not only to those about the two fields; the text
    // printed on failure is cut as well.
    for (const LogCapture::Line& line : log.Lines()) EXPECT_LT(line.text.size(), 400u) << line.text.substr(0, 100);
}

// Where every racer stands and what the record holds after `seconds` of an autoplay race.
std::string RaceAfter(FileWriterQueue::Mode mode, double seconds) {
    InstalledWriter writer(mode);
    test::GameSceneFixture game;
    game.options.autoplay = true;
    // Autoplay and a fixed seed leave the writer's mode as the only input that differs between the
    // two runs.
    game.options.seed = 9;
    game.Start();
    // Sixty steps make one second, so 30.0 gives 1800 steps.
    game.Step(static_cast<int>(seconds * 60));
    std::string state = game.Refs().dataPersistenceManager->jsonString();
    for (CharacterController* c : game.session->GetScene().FindComponents<CharacterController>()) {
        const Vec3 p = c->Object().Position();
        // to_string prints six decimals, so positions count as equal when they agree to that
        // precision.
        state += " " + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
    }
    return state;
}

TEST(SavesInTheGame, TheRaceIsTheSameWhetherSavesAreWrittenAtOnceOrInTheBackground) {
    // Each call builds and tears down its own queue and session before it returns, so the two runs
    // do not overlap, in whichever order they are evaluated.
    EXPECT_EQ(RaceAfter(FileWriterQueue::Mode::Inline, 30.0), RaceAfter(FileWriterQueue::Mode::Threaded, 30.0));
}

}   // namespace
}   // namespace br
