/*
 * Pins down how GameManager and its GameEvent bus deliver events: which types an operation raises,
 * in what order the listeners run, and what happens when the list changes during a raise.
 * Listeners made by Record append their name to a shared list, so a test compares one sequence of
 * names with the expected one. Most raises here come from calls on the manager, without a frame in
 * between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/GameManager.h"
#include "platform/scene/Scene.h"

namespace br {
namespace {

class GameEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        gm = &scene.CreateObject("GameManager").AddComponent<GameManager>();
        // No tick here: the first frame raises Reset and LoadLevel by itself, and the tests must
        // be able to subscribe before that.
        scene.FinishAssembly();
    }
    GameEvent::Listener Record(std::string name) {
        // The name is captured by value because the listener runs long after this call has
        // returned.
        return [this, name] { calls.push_back(name); };
    }
    Scene scene;
    GameManager* gm = nullptr;
    std::vector<std::string> calls;
    // Declared last and so destroyed first, while the scene and the list that the listeners write
    // to still exist.
    Subscriptions held;
};

TEST_F(GameEventTest, LoadLevelCallsEveryResetListenerBeforeTheFirstLoadLevelListener) {
    held += gm->SubscribeEvent(GameEventType::LoadLevel, Record("load1"));
    held += gm->SubscribeEvent(GameEventType::Reset, Record("reset1"));
    held += gm->gameEvent.SubscribeEvent(GameEventType::LoadLevel, Record("load2"));   // on the bus directly: same list
    held += gm->SubscribeEvent(GameEventType::Reset, Record("reset2"));
    gm->LoadLevel();
    EXPECT_EQ(calls, (std::vector<std::string>{"reset1", "reset2", "load1", "load2"}));
}

TEST_F(GameEventTest, GameManagerStartsTheFirstLevelBeforeItsFirstFrame) {
    held += gm->SubscribeEvent(GameEventType::LoadLevel, Record("load"));
    held += gm->SubscribeEvent(GameEventType::Reset, Record("reset"));
    EXPECT_TRUE(calls.empty());
    scene.Tick(1.0f / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"reset", "load"}));
    scene.Tick(1.0f / 60);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(GameEventTest, ListenerSubscribedTwiceIsCalledTwice) {
    int n = 0;
    auto listener = [&n] { ++n; };
    held += gm->SubscribeEvent(GameEventType::PlayGame, listener);
    held += gm->SubscribeEvent(GameEventType::PlayGame, listener);
    gm->PlayGame();
    EXPECT_EQ(n, 2);
}

TEST_F(GameEventTest, ListenerAddedDuringARaiseWaitsForTheNextRaise) {
    held += gm->SubscribeEvent(GameEventType::Reset, [this] {
        calls.push_back("outer");
        // Only the first call finds exactly one entry, so "late" is subscribed once and the second
        // raise finds a single copy of it.
        if (calls.size() == 1) held += gm->SubscribeEvent(GameEventType::Reset, Record("late"));
    });
    gm->gameEvent.InvokeEvent(GameEventType::Reset);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer"}));
    gm->gameEvent.InvokeEvent(GameEventType::Reset);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "outer", "late"}));
}

TEST_F(GameEventTest, EachOperationRaisesOnlyItsOwnType) {
    // Listeners are named by the number of their type. Reset and LoadLevel are subscribed too
    // although nothing here should raise them: a stray "0" or "1" would break the expected
    // sequence.
    const GameEventType all[] = {GameEventType::Reset,    GameEventType::LoadLevel, GameEventType::PlayGame,
                                 GameEventType::GameOver, GameEventType::LevelWon,  GameEventType::LevelWonPanel};
    for (GameEventType t : all) held += gm->SubscribeEvent(t, Record(std::to_string(static_cast<int>(t))));
    gm->PlayGame();
    gm->GameOver();
    gm->LevelWon();
    gm->ShowLevelWonPanel();
    EXPECT_EQ(calls, (std::vector<std::string>{"2", "3", "4", "5"}));
}

TEST_F(GameEventTest, TypesWithoutListenersIgnoreRaiseAndUnsubscribe) {
    GameEvent bus;
    bus.InvokeEvent(GameEventType::GameOver);
    // A default-made subscription belongs to no listener, so the call below has nothing to remove
    // on a type that has no list either.
    Subscription none;
    bus.UnsubscribeEvent(GameEventType::GameOver, none);
    EXPECT_EQ(bus.ListenerCount(GameEventType::GameOver), 0u);

    int n = 0;
    Subscription subscription = bus.SubscribeEvent(GameEventType::LevelWon, [&n] { ++n; });
    bus.UnsubscribeEvent(GameEventType::LevelWon, subscription);
    bus.InvokeEvent(GameEventType::LevelWon);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(bus.ListenerCount(GameEventType::LevelWon), 0u);
}

}   // namespace
}   // namespace br
