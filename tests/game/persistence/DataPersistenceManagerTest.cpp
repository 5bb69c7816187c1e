/*
 * Runs DataPersistenceManager against a real data.json in a temporary directory. FinishAssembly
 * makes it read the record and hand it to the owners; SaveData asks them in order to fill the
 * record in, then writes it. The CoinOwner components write to the same coin field and log their
 * calls in gCalls, so both the order and the winning value can be checked. Tests that install a
 * FileWriterQueue as the shared one check held, delayed and failing writes, and clear it again
 * before the queue is destroyed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/IDataPersistence.h"
#include "platform/core/FileWriterQueue.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

namespace br {
namespace {
namespace fs = std::filesystem;

// One list for all owners, so it shows their order relative to each other. Tests clear it after
// assembly to drop the load entries.
std::vector<std::string> gCalls;

// Owns the coin count; remembers every record it was handed.
struct CoinOwner : Component, IDataPersistence {
    std::string name;
    std::string coins = "unset";
    std::vector<GameData> loads;
    std::function<void()> onLoad;
    explicit CoinOwner(std::string n) : name(std::move(n)) {}
    void LoadData(GameData& data) override {
        gCalls.push_back(name + ".load");
        loads.push_back(data);
        if (onLoad) onLoad();
        coins = data.numberOfCoins;
    }
    void SaveData(GameData& data) override {
        gCalls.push_back(name + ".save");
        data.numberOfCoins = coins;
    }
};

// Members are destroyed in reverse order, so the scene and its manager go before the directory
// they write to. `handler` reads the same file without the manager and so gives an independent
// view of it.
class DataPersistenceManagerTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }
    // The manager first, then the owners, the second one on an inactive object.
    void Assemble() {
        dpm = &scene.CreateObject("DataPersistenceManager").AddComponent<DataPersistenceManager>();
        a = &scene.CreateObject("A").AddComponent<CoinOwner>("a");
        auto& hidden = scene.CreateObject("Hidden");
        hidden.SetActive(false);
        b = &scene.CreateObject("B", &hidden).AddComponent<CoinOwner>("b");
        // The owners are found and loaded during this call, so a test that needs an existing file
        // has to write it before Assemble().
        scene.FinishAssembly();
    }
    std::optional<GameData> OnDisk() { return handler.Load(); }

    test::TempDir dir;
    test::DataDirOverride dataDir{dir.Path()};
    FileDataHandler<GameData> handler{dir.Path(), "data.json"};
    Scene scene;
    DataPersistenceManager* dpm = nullptr;
    CoinOwner* a = nullptr;
    CoinOwner* b = nullptr;
};

TEST_F(DataPersistenceManagerTest, FirstStartHandsEveryOwnerAFreshRecordWithoutWritingIt) {
    Assemble();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.load", "b.load"}));   // the inactive one too
    ASSERT_EQ(a->loads.size(), 1u);
    const GameData& d = a->loads[0];
    EXPECT_EQ(d.numberOfCoins, "100");
    EXPECT_EQ(d.levelNumber, "1");
    EXPECT_EQ(d.currentLevelNumber, "1");
    EXPECT_TRUE(d.soundStatus);
    EXPECT_TRUE(d.vibrationStatus);
    for (const SkinData* s : {&d.hatData, &d.brickData, &d.colorData}) EXPECT_EQ(*s, SkinData({}, "0"));
    for (const std::string* n : {&d.amountUpgradeLevelNumber, &d.speedUpgradeLevelNumber, &d.pushUpgradeLevelNumber,
                                 &d.numberOfKey, &d.keyLevelNumber})
        EXPECT_EQ(*n, "0");
    EXPECT_FALSE(fs::exists(dir / "data.json"));
    EXPECT_EQ(dpm->PersistentCount(), 2u);
}

TEST_F(DataPersistenceManagerTest, SaveAsksEveryOwnerInOrderThenWritesTheWholeRecord) {
    Assemble();
    gCalls.clear();
    // `a` still holds "100" from the load. It writes that first and `b` then replaces it with
    // "345"; in the other order the file would say "100".
    b->coins = "345";
    EXPECT_TRUE(dpm->SaveData());
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.save", "b.save"}));
    ASSERT_TRUE(OnDisk());
    EXPECT_EQ(OnDisk()->numberOfCoins, "345");   // the last owner asked wins
    EXPECT_EQ(*OnDisk(), dpm->gameData());
}

TEST_F(DataPersistenceManagerTest, SavesAskedForUnderHoldsAreOneSaveWhenTheLastHoldGoes) {
    FileWriterQueue writer(FileWriterQueue::Mode::Inline);
    FileWriterQueue::SetShared(&writer);
    Assemble();
    { DataPersistenceManager::SaveHold nothingAsked(dpm); }
    EXPECT_FALSE(fs::exists(dir / "data.json"));
    gCalls.clear();
    {
        DataPersistenceManager::SaveHold outer(dpm);
        for (const char* coins : {"1", "2"}) {
            DataPersistenceManager::SaveHold inner(dpm);
            b->coins = coins;   // the last owner asked wins
            // True is returned though nothing is written yet. When `inner` goes, `outer` still
            // holds, so the request stays pending.
            EXPECT_TRUE(dpm->SaveData());
        }
        b->coins = "3";
        EXPECT_TRUE(dpm->SaveData());
        EXPECT_FALSE(fs::exists(dir / "data.json"));
        EXPECT_TRUE(gCalls.empty());   // owners are asked when the save is made
    }
    // Three requests end as one round of questions and one write. The owners are asked at release,
    // so "1" and "2" never reach the file and only "3" does.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.save", "b.save"}));
    EXPECT_EQ(writer.GetStats().requests, 1u);
    ASSERT_TRUE(OnDisk());
    EXPECT_EQ(OnDisk()->numberOfCoins, "3");
    dpm->SaveData();   // no hold: written at once again
    EXPECT_EQ(writer.GetStats().requests, 2u);
    // The queue is a local, while the scene and manager live on in the fixture, so the shared
    // pointer has to be cleared before it dangles.
    FileWriterQueue::SetShared(nullptr);
}

TEST_F(DataPersistenceManagerTest, OwnersCreatedLaterAreNeverAskedAndDestroyedOnesAreSkipped) {
    Assemble();
    auto& late = scene.CreateObject("Late").AddComponent<CoinOwner>("late");
    scene.Tick(1.0f / 60);
    // The list of owners is fixed at assembly: `late` is not in it, and `a` is skipped once a
    // frame has passed after its destruction.
    scene.Destroy(a->Object());
    scene.Tick(1.0f / 60);
    gCalls.clear();
    dpm->SaveData();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"b.save"}));
    EXPECT_TRUE(late.loads.empty());
}

TEST_F(DataPersistenceManagerTest, ASavedFileIsReadAtTheNextStart) {
    GameData saved;
    saved.numberOfCoins = "9000";
    saved.keyLevelNumber = "14";
    ASSERT_TRUE(handler.Save(saved));
    Assemble();
    EXPECT_EQ(a->coins, "9000");
    EXPECT_EQ(dpm->gameData(), saved);
}

TEST_F(DataPersistenceManagerTest, ACorruptFileGivesDefaultsIsKeptAsideAndTheNextSaveIsReadable) {
    test::WriteBytes(dir / "data.json", "this is not a save");
    LogCapture log;
    Assemble();
    EXPECT_EQ(a->coins, "100");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find((dir / "data.json").string()), std::string::npos);
    EXPECT_EQ(test::ReadBytes(dir / "data.json.unreadable"), "this is not a save");

    a->coins = "150";
    b->coins = "150";
    EXPECT_TRUE(dpm->SaveData());
    EXPECT_EQ(OnDisk().value_or(GameData{}).numberOfCoins, "150");
    // A good save must leave the copy of the unreadable file alone.
    EXPECT_EQ(test::ReadBytes(dir / "data.json.unreadable"), "this is not a save");
}

TEST_F(DataPersistenceManagerTest, SetNewGameDataWritesTheRecordBeforeAnyOwnerIsAsked) {
    Assemble();
    gCalls.clear();
    a->coins = "1";
    GameData given;
    given.numberOfCoins = "2500";
    given.levelNumber = "40";
    std::optional<GameData> onDiskDuringLoad;
    // Reads the file while `a` is being loaded. Finding `given` there shows the write came first;
    // had the owners been asked to save, `b` would have put its "100" in place of "2500".
    a->onLoad = [&] { onDiskDuringLoad = OnDisk(); };
    dpm->SetNewGameData(given);
    EXPECT_EQ(onDiskDuringLoad.value_or(GameData{}), given);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.load", "b.load"}));   // no owner was asked to save
    EXPECT_EQ(OnDisk().value_or(GameData{}), given);
    EXPECT_EQ(a->coins, "2500");
    EXPECT_EQ(b->coins, "2500");
    EXPECT_EQ(a->loads.back().levelNumber, "40");
}

TEST_F(DataPersistenceManagerTest, SetNewGameDataThatCannotBeWrittenStillReachesTheOwners) {
    GameData old;
    old.numberOfCoins = "5";
    ASSERT_TRUE(handler.Save(old));
    Assemble();
    GameData given;
    given.numberOfCoins = "6000";
    LogCapture log;
    {
        test::FileSizeLimit limit(16);   // the next write fails
        dpm->SetNewGameData(given);
    }
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(a->coins, "6000");
    // The failed write leaves the earlier file whole, so the owners have "6000" while the disk
    // keeps "5".
    EXPECT_EQ(OnDisk().value_or(GameData{}).numberOfCoins, "5");
}

TEST_F(DataPersistenceManagerTest, BackgroundWritesThatFailAreLoggedOncePerKindUntilOneSucceeds) {
    FileWriterQueue writer(FileWriterQueue::Mode::Threaded, std::chrono::milliseconds(0));
    FileWriterQueue::SetShared(&writer);
    Assemble();
    LogCapture log;
    // Flushing after each save settles that write before the next starts, so the five calls under
    // the limit fail one after another. They log one error between them; the success with "2000"
    // ends the run, and the failure with "3000" logs the second.
    auto saveCoins = [&](const char* coins) {
        a->coins = coins;
        b->coins = coins;
        EXPECT_TRUE(dpm->SaveData());   // queued: the game goes on
        dpm->Flush();
    };
    {
        test::FileSizeLimit limit(16);
        for (int i = 0; i < 5; ++i) saveCoins("1000");
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    saveCoins("2000");
    EXPECT_EQ(OnDisk().value_or(GameData{}).numberOfCoins, "2000");
    {
        test::FileSizeLimit limit(16);
        saveCoins("3000");   // a new run of failures is said again
    }
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[0].find("File too large"), std::string::npos) << log.Errors()[0];
    FileWriterQueue::SetShared(nullptr);
}

TEST_F(DataPersistenceManagerTest, AFailedBackgroundSaveIsLoggedOnALaterFrameWithoutAnyoneWaiting) {
    // Held back for longer than the test runs, so the write cannot be over (and noticed by the
    // save itself) before the flush below forces it.
    FileWriterQueue writer(FileWriterQueue::Mode::Threaded, std::chrono::seconds(60));
    FileWriterQueue::SetShared(&writer);
    Assemble();
    writer.Flush();   // whatever the start wrote is on disk before the limit
    LogCapture log;
    {
        test::FileSizeLimit limit(16);
        EXPECT_TRUE(dpm->SaveData());
        // Flushes the queue and not the manager, so the failure has happened but has not been
        // noticed yet; the Tick below is what reports it.
        writer.Flush();   // the write is done (and failed) before the frame
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    scene.Tick(1.0f / 60);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find((dir / "data.json").string()), std::string::npos);
    FileWriterQueue::SetShared(nullptr);
}

TEST_F(DataPersistenceManagerTest, ASaveStillWaitingIsWrittenWhenTheManagerGoes) {
    FileWriterQueue writer(FileWriterQueue::Mode::Threaded, std::chrono::seconds(10));
    FileWriterQueue::SetShared(&writer);
    {
        Scene own;
        auto& manager = own.CreateObject("DataPersistenceManager").AddComponent<DataPersistenceManager>();
        auto& owner = own.CreateObject("A").AddComponent<CoinOwner>("a");
        own.FinishAssembly();
        owner.coins = "4242";
        // The queue holds writes back for ten seconds and outlives `own`, so the file is there
        // straight afterwards only if destroying the scene forces the waiting write out.
        manager.SaveData();
    }
    EXPECT_EQ(OnDisk().value_or(GameData{}).numberOfCoins, "4242");
    FileWriterQueue::SetShared(nullptr);
}

TEST_F(DataPersistenceManagerTest, JsonStringIsTheUnscrambledRecord) {
    Assemble();
    a->coins = "321";
    b->coins = "321";
    dpm->SaveData();
    // ordered_json keeps the keys in the order of the text; the plain json type sorts them, and
    // the first key would then say nothing about the written order.
    const auto json = nlohmann::ordered_json::parse(dpm->jsonString());
    EXPECT_EQ(json["numberOfCoins"], "321");
    EXPECT_EQ(json.begin().key(), "numberOfCoins");
    EXPECT_NE(dpm->jsonString().find("\n    \"levelNumber\": \"1\""), std::string::npos);
}

TEST_F(DataPersistenceManagerTest, TheConfiguredCodeWordScramblesTheFile) {
    // Assembled by hand because the code word has to be set before FinishAssembly, when the file
    // is first read. A handler with the same word can load the result; the fixture's handler,
    // which was given none, cannot.
    dpm = &scene.CreateObject("DataPersistenceManager").AddComponent<DataPersistenceManager>();
    dpm->saveCodeWord = "QQQQ1111wwww";
    scene.FinishAssembly();
    ASSERT_TRUE(dpm->SaveData());
    FileDataHandler<GameData> same(dir.Path(), "data.json", "QQQQ1111wwww");
    EXPECT_TRUE(same.Load());
    LogCapture log;
    EXPECT_FALSE(handler.Load());
}

}   // namespace
}   // namespace br
