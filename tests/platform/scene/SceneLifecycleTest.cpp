/*
 * Pins the order in which a scene calls its components' hooks, from creation to deferred
 * destruction, and how a waiting routine follows game time. Recorders append "name.hook" to one
 * global log, and tests compare it with a whole expected sequence, so an extra call fails as
 * surely as a missing one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scene.h"

namespace br {
namespace {

// Outlives each test, so a test that reads it has to clear it first.
std::vector<std::string> gLog;

struct Recorder : Component {
    std::string name;
    explicit Recorder(std::string n) : name(std::move(n)) {}
    void OnCreate() override { gLog.push_back(name + ".create"); }
    void OnEnable() override { gLog.push_back(name + ".enable"); }
    void OnDisable() override { gLog.push_back(name + ".disable"); }
    void OnStart() override { gLog.push_back(name + ".start"); }
    void OnFrame(float) override { gLog.push_back(name + ".frame"); }
    void OnDestroy() override { gLog.push_back(name + ".destroy"); }
};

struct Plain : Component {};

struct Waiter : Component {
    int stage = 0;
    Routine WaitIE() {
        stage = 1;
        co_await WaitSeconds{1.0f};
        stage = 2;
        co_await NextFrame{};
        stage = 3;
    }
};

TEST(SceneLifecycle, CreateAllThenEnableThenStartBeforeFirstFrame) {
    gLog.clear();
    Scene scene;
    auto& a = scene.CreateObject("a");
    a.AddComponent<Recorder>("A");
    // B sits on a child of a, yet each phase must pass through both objects before the next phase
    // begins.
    scene.CreateObject("b", &a).AddComponent<Recorder>("B");
    EXPECT_TRUE(gLog.empty());
    scene.FinishAssembly();
    scene.Tick(1.0f / 60);
    std::vector<std::string> want{"A.create", "B.create", "A.enable", "B.enable",
                                  "A.start",  "B.start",  "A.frame",  "B.frame"};
    EXPECT_EQ(gLog, want);
}

TEST(SceneLifecycle, OnlyOverriddenHooksAreDispatched) {
    // The mask comes from the type alone; Waiter has a routine but overrides no hook, so its mask
    // is empty too.
    EXPECT_EQ(HookMaskOf<Plain>(), 0u);
    EXPECT_EQ(HookMaskOf<Waiter>(), 0u);
    EXPECT_NE(HookMaskOf<Recorder>() & kHookFrame, 0u);
    EXPECT_EQ(HookMaskOf<Recorder>() & kHookPhysicsStep, 0u);
}

TEST(SceneLifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    gLog.clear();
    Scene scene;
    auto& a = scene.CreateObject("a");
    a.AddComponent<Recorder>("A");
    scene.FinishAssembly();
    scene.Tick(0.016f);
    gLog.clear();
    ObjectId id = a.Id();
    scene.Destroy(a);
    EXPECT_EQ(scene.Resolve(id), nullptr);
    EXPECT_EQ(scene.ObjectCount(), 1u);   // still there until the frame ends
    scene.Tick(0.016f);
    EXPECT_EQ(scene.ObjectCount(), 0u);
    // No "A.frame" here: the object gets no frame call in the tick that removes it.
    std::vector<std::string> want{"A.disable", "A.destroy"};
    EXPECT_EQ(gLog, want);
}

TEST(SceneLifecycle, RoutineWaitsGameTimeAndStopsWithItsObject) {
    Scene scene;
    auto& o = scene.CreateObject("o");
    auto& w = o.AddComponent<Waiter>();
    scene.FinishAssembly();
    w.StartRoutine(w.WaitIE());
    EXPECT_EQ(w.stage, 1);
    // 0.95 s falls short of the 1 s wait and the next tick brings 1.05 s, so no check hangs on
    // exact float equality.
    scene.Tick(0.95f);
    EXPECT_EQ(w.stage, 1);
    scene.Tick(0.1f);
    EXPECT_EQ(w.stage, 2);
    // A routine still alive would reach stage 3 in the next tick.
    o.SetActive(false);
    scene.Tick(0.1f);
    EXPECT_EQ(w.stage, 2);
    EXPECT_EQ(scene.RoutineCount(), 0u);
}

}   // namespace
}   // namespace br
