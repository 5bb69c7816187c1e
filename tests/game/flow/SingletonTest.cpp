/*
 * Checks how a singleton component becomes reachable through Instance: it registers in its
 * creation handler, is dropped when destroyed or when its scene ends, and is kept separately for
 * each class. The instance outlives no scene, which is also what lets these tests run one after
 * another with the same Manager type. Objects are built first and FinishAssembly or a tick then
 * runs their creation handlers.
 */
#include <gtest/gtest.h>

#include "game/flow/DelayAction.h"
#include "game/flow/GameManager.h"
#include "game/flow/Singleton.h"
#include "platform/scene/Scene.h"

namespace br {
namespace {

struct Manager : Singleton<Manager> {
    int id = 0;
    explicit Manager(int i) : id(i) {}
};

// Reads the instance from its own creation handler, as components that subscribe do.
struct Reader : Component {
    GameManager* seen = nullptr;
    void OnCreate() override { seen = GameManager::Instance(); }
};

TEST(Singleton, FirstCreatedWinsAndTheNextCreatedAfterItsDestructionTakesOver) {
    Scene scene;
    auto& first = scene.CreateObject("a");
    first.AddComponent<Manager>(1);
    scene.CreateObject("b").AddComponent<Manager>(2);
    EXPECT_EQ(Manager::Instance(), nullptr);   // nothing registers before its creation handler
    // Handlers run in the order the objects were created, so 1 registers and 2 finds the place
    // taken.
    scene.FinishAssembly();
    ASSERT_NE(Manager::Instance(), nullptr);
    EXPECT_EQ(Manager::Instance()->id, 1);

    scene.Destroy(first);
    EXPECT_EQ(Manager::Instance(), nullptr);   // gone at once, though freed only at the frame's end
    scene.Tick(1.0f / 60);
    EXPECT_EQ(Manager::Instance(), nullptr);   // the second, already created, stays unregistered

    // A later creation handler is what fills the empty place; the waiting 2 has already had its
    // only chance.
    scene.CreateObject("c").AddComponent<Manager>(3);
    scene.Tick(1.0f / 60);
    ASSERT_NE(Manager::Instance(), nullptr);
    EXPECT_EQ(Manager::Instance()->id, 3);
    scene.CreateObject("d").AddComponent<Manager>(4);
    scene.Tick(1.0f / 60);
    EXPECT_EQ(Manager::Instance()->id, 3);
}

TEST(Singleton, InstanceIsEmptyOnceItsSceneIsGone) {
    {
        Scene scene;
        // No Destroy call here: leaving the block ends the scene, and that alone must clear the
        // instance.
        scene.CreateObject("a").AddComponent<Manager>(1);
        scene.FinishAssembly();
        ASSERT_NE(Manager::Instance(), nullptr);
    }
    EXPECT_EQ(Manager::Instance(), nullptr);
    Scene next;
    next.CreateObject("b").AddComponent<Manager>(2);
    next.FinishAssembly();
    ASSERT_NE(Manager::Instance(), nullptr);
    EXPECT_EQ(Manager::Instance()->id, 2);
}

TEST(Singleton, CreatedFirstItIsThereForLaterCreationHandlers) {
    Scene scene;
    auto& gm = scene.CreateObject("GameManager").AddComponent<GameManager>();
    // Created after the manager on purpose, since the reader looks up the instance during its own
    // creation.
    auto& reader = scene.CreateObject("Reader").AddComponent<Reader>();
    scene.FinishAssembly();
    EXPECT_EQ(reader.seen, &gm);
}

TEST(Singleton, EachClassHasItsOwnInstance) {
    Scene scene;
    auto& gm = scene.CreateObject("GameManager").AddComponent<GameManager>();
    auto& da = scene.CreateObject("DelayAction").AddComponent<DelayAction>();
    scene.FinishAssembly();
    EXPECT_EQ(GameManager::Instance(), &gm);
    EXPECT_EQ(DelayAction::Instance(), &da);
}

}   // namespace
}   // namespace br
