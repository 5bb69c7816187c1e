/*
 * Checks what a scene does in each tick, using small components that count or trace their own
 * calls: fixed physics steps, frame calls, delayed calls, routines, templates and handles. The
 * tests of the object tree then cover world transforms, the list of moved objects, sibling order
 * and searches. A loop test builds its objects, calls FinishAssembly, then advances time with Tick
 * and compares the records. Effects of a change come in two stages: handles empty and hooks such
 * as OnDisable on deactivation run at once, while destroyed objects and removed components go away
 * at the end of the tick.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

namespace br {
namespace {

// Counts instead of flags, so that a hook called twice shows up as well as one never called.
struct Counter : Component {
    int creates = 0, starts = 0, frames = 0, steps = 0, enables = 0, disables = 0;
    void OnCreate() override { ++creates; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    void OnStart() override { ++starts; }
    void OnFrame(float) override { ++frames; }
    void OnPhysicsStep(float) override { ++steps; }
};

// The numbers give the expected order across both routines: 1 and 2 when started, 3 and 4 after
// the wait.
struct Nested : Component {
    std::vector<int> trace;
    Routine InnerIE() {
        trace.push_back(2);
        co_await NextFrame{};
        trace.push_back(3);
    }
    Routine OuterIE() {
        trace.push_back(1);
        co_await InnerIE();
        trace.push_back(4);
    }
};

// Destroys another object from its frame call.
struct Killer : Component {
    SceneObject* victim = nullptr;
    void OnFrame(float) override {
        if (victim) GetScene().Destroy(*victim);
        // Cleared after the first request, because the object is gone once the tick ends and the
        // pointer must not be used again.
        victim = nullptr;
    }
};

TEST(SceneLoop, FixedStepsFollowTheAccumulatedTime) {
    // The counts follow from a step of 0.02 s with the remainder carried over. Frames of 0.01 s
    // give a step every second frame. Two frames of 0.05 s give 2 steps with 0.01 s left, then 3
    // from 0.06 s, so 5 in all.
    struct Case {
        float frame;
        int frames;
        int steps;
    } cases[] = {{0.02f, 1, 1}, {0.01f, 4, 2}, {1.0f / 60.0f, 6, 5}, {0.05f, 2, 5}};
    for (const Case& c : cases) {
        Scene scene;
        auto& counter = scene.CreateObject("o").AddComponent<Counter>();
        scene.FinishAssembly();
        for (int i = 0; i < c.frames; ++i) scene.Tick(c.frame);
        EXPECT_EQ(counter.steps, c.steps) << "frame " << c.frame;
        // Frame calls come once per tick, however many steps that tick held.
        EXPECT_EQ(counter.frames, c.frames);
    }
}

// Writes its name to a shared log at each step and frame call.
struct Tracer : Component {
    // The log is held by reference and shared by all five tracers, which is what makes their
    // relative order visible.
    Tracer(std::string n, std::vector<std::string>& l) : name(std::move(n)), log(l) {}
    void OnFrame(float) override { log.push_back(name); }
    void OnPhysicsStep(float) override { log.push_back(name + ".step"); }
    std::string name;
    std::vector<std::string>& log;
};

// The loops skip components that are not started and enabled without looking at them; what
// they skip must follow every change of state, in list order, also once removed entries are
// compacted away (which moves the survivors' places in the lists).
TEST(SceneLoop, FrameAndStepCallsFollowEnablingThroughRemovalsAndCompaction) {
    Scene scene;
    std::vector<std::string> log;
    std::vector<SceneObject*> o;
    std::vector<Tracer*> t;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        o.push_back(&scene.CreateObject(name));
        t.push_back(&o.back()->AddComponent<Tracer>(name, log));
    }
    o[4]->SetActive(false);   // e: made inactive, never started yet
    scene.FinishAssembly();
    scene.Tick(0.02f);

    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> calls;   // one frame of 0.02 s: one step, then the frame
    };
    // The changes add up, each case starting from the state the one before it left: b stays hidden
    // until shown again, and a never comes back. Calls are expected in creation order whatever
    // order the objects were switched on in.
    const Case cases[] = {
        {"b hidden", [&] { o[1]->SetActive(false); }, {"a.step", "c.step", "d.step", "a", "c", "d"}},
        {"c's component disabled", [&] { t[2]->SetEnabled(false); }, {"a.step", "d.step", "a", "d"}},
        {"a destroyed, the lists close up", [&] { scene.Destroy(*o[0]); }, {"d.step", "d"}},
        {"b shown again", [&] { o[1]->SetActive(true); }, {"b.step", "d.step", "b", "d"}},
        {"c's component enabled again", [&] { t[2]->SetEnabled(true); }, {"b.step", "c.step", "d.step", "b", "c", "d"}},
        {"e shown for the first time",
         [&] { o[4]->SetActive(true); },
         {"b.step", "c.step", "d.step", "e.step", "b", "c", "d", "e"}},
        {"d's component removed", [&] { o[3]->RemoveComponent(*t[3]); }, {"b.step", "c.step", "e.step", "b", "c", "e"}},
    };
    for (const Case& c : cases) {
        c.change();
        scene.Tick(0.02f);   // the change settles: destruction and removal end with the frame
        // Drops the calls of the settling tick, so only one undisturbed frame is compared.
        log.clear();
        scene.Tick(0.02f);
        EXPECT_EQ(log, c.calls) << c.what;
    }
}

TEST(SceneLoop, TimeScaleZeroFreezesStepsAndWaits) {
    Scene scene;
    auto& counter = scene.CreateObject("o").AddComponent<Counter>();
    scene.FinishAssembly();
    // At normal scale ten ticks of 0.02 s would bring about ten steps; at zero the game clock
    // stands still while the frame calls go on.
    scene.SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) scene.Tick(0.02f);
    EXPECT_EQ(counter.steps, 0);
    EXPECT_EQ(counter.frames, 10);
    EXPECT_DOUBLE_EQ(scene.Time(), 0.0);
}

TEST(SceneLoop, InstantiatedTemplateIsCreatedAtOnceAndStartsBeforeItsFirstFrame) {
    Scene scene;
    scene.FinishAssembly();
    // The function is the recipe for a copy: it receives the new root and fills it in, children
    // included.
    Template tpl("brick", [](SceneObject& root) {
        root.AddComponent<Counter>();
        root.GetScene().CreateObject("child", &root).AddComponent<Counter>();
    });
    // The scene is already assembled, so the copy and its child come back created and enabled.
    // OnStart alone is left for the next tick, where it precedes the first frame call.
    SceneObject& copy = tpl.Instantiate(scene);
    auto* c = copy.GetComponent<Counter>();
    auto* child = copy.Find("child")->GetComponent<Counter>();
    EXPECT_EQ(c->creates, 1);
    EXPECT_EQ(child->creates, 1);
    EXPECT_EQ(c->enables, 1);
    EXPECT_EQ(c->starts, 0);
    scene.Tick(0.01f);
    EXPECT_EQ(c->starts, 1);
    EXPECT_EQ(c->frames, 1);
}

// Copies a template from its own OnCreate, as a bridge step makes its model.
struct Spawner : Component {
    // Both pointers must be set before OnCreate runs, since it follows them without a check.
    const Template* tpl = nullptr;
    int* createsSeenAtReturn = nullptr;
    void OnCreate() override {
        // The copy becomes a child of this object, so the scene's tree grows while creation calls
        // are still being made.
        SceneObject& copy = tpl->Instantiate(GetScene(), &Object());
        *createsSeenAtReturn = copy.GetComponent<Counter>()->creates;
    }
};

TEST(SceneLoop, TemplatesCopiedDuringCreationAreCreatedOnceAndAtOnce) {
    Scene scene;
    scene.FinishAssembly();
    Template inner("inner", [](SceneObject& root) { root.AddComponent<Counter>(); });
    // -1 marks a spawner whose OnCreate never ran, distinct from a copy returned with 0 creates.
    // The size is fixed here because the spawners keep pointers to the elements.
    std::vector<int> seen(3, -1);
    std::vector<Counter*> others;
    Template outer("outer", [&](SceneObject& root) {
        for (int i = 0; i < 3; ++i) {
            SceneObject& step = root.GetScene().CreateObject("step", &root);
            auto& spawner = step.AddComponent<Spawner>();
            // Set after AddComponent, which works only because OnCreate is not called from inside
            // AddComponent while the template is being built.
            spawner.tpl = &inner;
            spawner.createsSeenAtReturn = &seen[static_cast<std::size_t>(i)];
            // Waits for its own creation beside the spawner; the nested Instantiate must neither
            // skip it nor create it a second time.
            others.push_back(&step.AddComponent<Counter>());
        }
    });
    outer.Instantiate(scene);
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 1}));
    for (Counter* c : others) {
        EXPECT_EQ(c->creates, 1);
        EXPECT_EQ(c->enables, 1);
    }
    std::vector<Counter*> all = scene.FindComponents<Counter>();
    // Three counters on the steps and one in each of the three inner copies.
    ASSERT_EQ(all.size(), 6u);
    for (Counter* c : all) EXPECT_EQ(c->creates, 1);
}

TEST(SceneLoop, InactiveObjectStartsWhenFirstActivated) {
    Scene scene;
    auto& o = scene.CreateObject("o");
    auto& counter = o.AddComponent<Counter>();
    // Done before assembly, so the object never counts as enabled. OnCreate still runs, while
    // OnEnable, OnStart and the frame calls wait for activation.
    o.SetActive(false);
    scene.FinishAssembly();
    scene.Tick(0.01f);
    EXPECT_EQ(counter.creates, 1);
    EXPECT_EQ(counter.starts, 0);
    EXPECT_EQ(counter.frames, 0);
    o.SetActive(true);
    scene.Tick(0.01f);
    EXPECT_EQ(counter.enables, 1);
    EXPECT_EQ(counter.starts, 1);
    EXPECT_EQ(counter.frames, 1);
}

TEST(SceneLoop, DeactivatingAParentDisablesTheSubtree) {
    Scene scene;
    auto& parent = scene.CreateObject("p");
    auto& child = scene.CreateObject("c", &parent);
    auto& counter = child.AddComponent<Counter>();
    scene.FinishAssembly();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    // The child's own flag stays set, which is how it comes back when the parent does.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_EQ(counter.disables, 1);
    parent.SetActive(true);
    // One enable from the assembly and one from this call; no tick is needed for either.
    EXPECT_EQ(counter.enables, 2);
}

TEST(SceneLoop, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    Scene scene;
    auto& n = scene.CreateObject("o").AddComponent<Nested>();
    scene.FinishAssembly();
    n.StartRoutine(n.OuterIE());
    // StartRoutine runs the outer routine at once, into the inner one and up to its first wait.
    EXPECT_EQ(n.trace, (std::vector<int>{1, 2}));
    scene.Tick(0.01f);
    // The outer routine resumes in the same tick in which the inner one ends; nesting costs no
    // extra frame.
    EXPECT_EQ(n.trace, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(scene.RoutineCount(), 0u);
}

TEST(SceneLoop, DelayedCallsWaitAtLeastOneFrame) {
    // Delays of zero or less fire in the first tick. For 1.4 s, the first frame reaches 1.35 s and
    // the second 1.45 s, so the call comes in the second. A count that stays at 1 afterwards shows
    // that it does not repeat.
    struct Case {
        float delay;
        std::vector<float> frames;   // frame times
        int callsAfterEach[3];
    } cases[] = {
        {0.0f, {0.01f, 0.01f}, {1, 1, 1}},
        {-1.0f, {0.01f, 0.01f}, {1, 1, 1}},
        {1.4f, {1.35f, 0.1f}, {0, 1, 1}},
    };
    for (const Case& c : cases) {
        Scene scene;
        auto& counter = scene.CreateObject("o").AddComponent<Counter>();
        scene.FinishAssembly();
        int calls = 0;
        counter.CallLater(c.delay, [&] { ++calls; });
        EXPECT_EQ(calls, 0) << "never inside the call";
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            scene.Tick(c.frames[i]);
            EXPECT_EQ(calls, c.callsAfterEach[i]) << "delay " << c.delay << " frame " << i;
        }
    }
}

// Callbacks hold handles; std::function keeps two words without a heap block.
static_assert(sizeof(Ref<Counter>) == 2 * sizeof(void*));

TEST(SceneLoop, RefEmptiesWhenItsObjectIsDestroyedAndSlotsAreReused) {
    Scene scene;
    auto& a = scene.CreateObject("a");
    auto& counter = a.AddComponent<Counter>();
    Ref<Counter> ref(&counter);
    const Ref<SceneObject> objectRef(&a);
    scene.FinishAssembly();
    EXPECT_EQ(ref.Get(), &counter);
    EXPECT_EQ(objectRef.Get(), &a);
    // Handles empty as soon as destruction is asked for, though the object itself lasts until the
    // tick ends.
    scene.Destroy(a);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objectRef);
    scene.Tick(0.01f);
    auto& b = scene.CreateObject("b");   // takes the freed slots with new generations
    b.AddComponent<Counter>();
    // Index 0 proves that the slot was reused. The old handles must still be empty, which rests on
    // the generation: the index alone would lead them to b.
    EXPECT_EQ(b.Id().index, 0u);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objectRef);
}

TEST(SceneLoop, RefEmptiesWhenItsComponentIsRemovedWhileTheObjectLives) {
    Scene scene;
    auto& a = scene.CreateObject("a");
    auto& first = a.AddComponent<Counter>();
    // Two components of one type on one object, so removal has to go by instance and not by type.
    auto& second = a.AddComponent<Counter>();
    const Ref<Counter> firstRef(&first);
    const Ref<Counter> secondRef(&second);
    // Refers to the same component through its base type and must empty along with the typed
    // handle.
    const Ref<Component> baseRef(&second);
    scene.FinishAssembly();
    a.RemoveComponent(second);
    EXPECT_EQ(firstRef.Get(), &first) << "the other component of the object stays";
    EXPECT_FALSE(secondRef) << "removed at once, freed at the end of the frame";
    EXPECT_FALSE(baseRef);
    scene.Tick(0.01f);
    auto& third = a.AddComponent<Counter>();   // may reuse the freed memory and slot
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Ref<Counter>(&third).Get(), &third);
    EXPECT_EQ(firstRef.Get(), &first);
}

// Asks, from its physics step, for a call after the step (twice, as two contacts would).
struct AfterStepAsker : Component {
    std::vector<std::string>* trace = nullptr;
    bool ask = false;
    void OnPhysicsStep(float) override {
        trace->push_back("step");
        // The flag is reset after asking, so with two steps in a tick only the first one asks.
        if (!ask) return;
        GetScene().CallAfterPhysicsStep(*this);
        GetScene().CallAfterPhysicsStep(*this);
        ask = false;
    }
    void OnFrame(float) override { trace->push_back("frame"); }
    void OnAfterPhysicsStep() override {
        // The longer text would appear if the call came while the step was still running, and
        // would fail the comparison.
        trace->push_back(GetScene().InPhysicsStep() ? "after (inside the step)" : "after");
    }
};

TEST(SceneLoop, CallAfterPhysicsStepRunsOnceBetweenTheStepAndTheNext) {
    Scene scene;
    std::vector<std::string> trace;
    auto& asker = scene.CreateObject("o").AddComponent<AfterStepAsker>();
    asker.trace = &trace;
    scene.FinishAssembly();
    asker.ask = true;
    scene.Tick(0.04f);   // two steps
    // Two requests give a single "after", and it comes before the second step instead of after the
    // whole tick.
    EXPECT_EQ(trace, (std::vector<std::string>{"step", "after", "step", "frame"}));

    // Outside a step there is nothing to wait for.
    trace.clear();
    // With no step running the call is made before this returns, as the trace shows without a
    // tick.
    scene.CallAfterPhysicsStep(asker);
    EXPECT_EQ(trace, (std::vector<std::string>{"after"}));
}

TEST(SceneLoop, DestroyingALaterObjectDuringTheFrameSkipsItsCall) {
    Scene scene;
    // Created before the victim, so its frame call comes first and can still prevent the victim's.
    auto& killer = scene.CreateObject("k").AddComponent<Killer>();
    auto& victim = scene.CreateObject("v");
    auto& counter = victim.AddComponent<Counter>();
    killer.victim = &victim;
    scene.FinishAssembly();
    int framesSeen = -1;
    struct Probe : Component {
        Counter* watched;
        int* out;
        // Takes its reading at the last moment the counter can be trusted to exist: both
        // components sit on the victim and go with it.
        void OnDisable() override { *out = watched->frames; }
    };
    auto& probe = victim.AddComponent<Probe>();
    probe.watched = &counter;
    probe.out = &framesSeen;
    scene.Tick(0.01f);
    // 0 instead of the initial -1 shows that OnDisable ran, and also that the victim got no frame
    // call before it.
    EXPECT_EQ(framesSeen, 0);
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

TEST(SceneGraph, WorldTransformFollowsTheParentAndReparentingKeepsIt) {
    Scene scene;
    auto& parent = scene.CreateObject("p");
    auto& child = scene.CreateObject("c", &parent);
    parent.SetLocalPosition({10, 0, 0});
    // A quarter turn about y carries the child's local +z to world +x, so it stands at 10 + 1 = 11
    // on x and 0 on z.
    parent.SetLocalRotation(math::Euler(0, 90, 0));
    child.SetLocalPosition({0, 0, 1});
    Vec3 world = child.Position();
    EXPECT_NEAR(world.x, 11.0f, 1e-5f);
    EXPECT_NEAR(world.z, 0.0f, 1e-5f);
    std::uint64_t before = child.WorldVersion();
    parent.SetLocalPosition({20, 0, 0});
    // Nothing was set on the child itself: its version has to change because its parent moved.
    EXPECT_NE(child.WorldVersion(), before);
    EXPECT_NEAR(child.Position().x, 21.0f, 1e-5f);
    // Its local values are rewritten to keep the world position at 21. As a root it is placed
    // after p, hence sibling index 1.
    child.SetParent(nullptr);
    EXPECT_NEAR(child.Position().x, 21.0f, 1e-5f);
    EXPECT_EQ(child.SiblingIndex(), 1);
}

// The physics world reads the moved list instead of every collider: a watched object must be
// on it after any change of its world transform, its own or an ancestor's, once per reading.
TEST(SceneGraph, WatchedObjectsThatMoveAreListedOnceUntilTaken) {
    Scene scene;
    SceneObject& root = scene.CreateObject("root");
    SceneObject& child = scene.CreateObject("child", &root);
    SceneObject& loose = scene.CreateObject("loose");
    SceneObject& gone = scene.CreateObject("gone");
    scene.FinishAssembly();
    child.WatchMoves(true);
    gone.WatchMoves(true);
    loose.WatchMoves(true);
    loose.WatchMoves(false);   // watched no more
    std::vector<SceneObject*> moved;
    // Watching alone is not a move, so the list starts out empty.
    scene.TakeMovedObjects(moved);
    EXPECT_TRUE(moved.empty());

    root.SetPosition(Vec3(1.0f, 0.0f, 0.0f));   // the child moves with it
    // The child has already moved with its root; this second change must not list it twice.
    child.SetLocalScale(Vec3(2.0f));
    loose.SetPosition(Vec3(3.0f));
    gone.SetPosition(Vec3(4.0f));
    scene.Destroy(gone);
    scene.TakeMovedObjects(moved);
    EXPECT_EQ(moved, (std::vector<SceneObject*>{&child, &gone})) << "marked for destruction, still there";
    // The vector still holds two entries from the last call; they are replaced, not added to.
    scene.TakeMovedObjects(moved);
    EXPECT_TRUE(moved.empty()) << "taken once";

    // Read, as the physics world reads what it takes; then moved twice before the next
    // reading, and after the deletion.
    EXPECT_FLOAT_EQ(child.Position().x, 1.0f);
    root.SetPosition(Vec3(5.0f, 0.0f, 0.0f));
    root.SetPosition(Vec3(6.0f, 0.0f, 0.0f));
    // Carries out the destruction of gone, so the next list must not contain a pointer to it.
    scene.Tick(0.0f);
    scene.TakeMovedObjects(moved);
    EXPECT_EQ(moved, (std::vector<SceneObject*>{&child}));
    EXPECT_FLOAT_EQ(child.Position().x, 6.0f);
    root.SetPosition(Vec3(7.0f, 0.0f, 0.0f));
    scene.TakeMovedObjects(moved);
    EXPECT_EQ(moved, (std::vector<SceneObject*>{&child})) << "read, then moved: listed again";
}

TEST(SceneGraph, SiblingOrderAndFindByPath) {
    Scene scene;
    auto& root = scene.CreateObject("root");
    auto& a = scene.CreateObject("a", &root);
    scene.CreateObject("b", &root);
    auto& deep = scene.CreateObject("deep", &a);
    deep.SetTag("Ground");
    // The path starts below the object searched, so root's own name is not part of it.
    EXPECT_EQ(root.Find("a/deep"), &deep);
    EXPECT_EQ(root.Find("missing"), nullptr);
    // a moves from place 0 to place 1, which brings b to the front.
    a.SetSiblingIndex(1);
    EXPECT_EQ(root.Child(0)->Name(), "b");
    EXPECT_EQ(scene.FindWithTag("Ground"), &deep);
    // deep is still active by its own flag, but a search skips whatever lies under an inactive
    // parent.
    a.SetActive(false);
    EXPECT_EQ(scene.FindWithTag("Ground"), nullptr);
}

// Tag searches go depth first with children in order, skip inactive subtrees, and the form
// that fills a vector gives what the returning one does, whatever the vector held before.
TEST(SceneGraph, TagSearchesWalkActiveObjectsInHierarchyOrder) {
    Scene scene;
    auto& first = scene.CreateObject("first");
    auto& second = scene.CreateObject("second");
    auto& a = scene.CreateObject("a", &first);
    auto& aChild = scene.CreateObject("aChild", &a);
    auto& b = scene.CreateObject("b", &first);
    auto& hidden = scene.CreateObject("hidden", &second);
    auto& hiddenChild = scene.CreateObject("hiddenChild", &hidden);
    auto& last = scene.CreateObject("last", &second);
    // Tagged in an order unlike the hierarchy's, and a was created after second, so neither
    // tagging nor creation order could pass for the expected one.
    for (SceneObject* o : {&second, &aChild, &b, &hiddenChild, &last, &a}) o->SetTag("Pad");
    hidden.SetActive(false);

    // The walk visits first, which has no tag, then a, aChild and b below it, then second and
    // last. hiddenChild is missing because its parent is inactive.
    const std::vector<SceneObject*> expected{&a, &aChild, &b, &second, &last};
    EXPECT_EQ(scene.FindObjectsWithTag("Pad"), expected);
    std::vector<SceneObject*> out{&hidden, &hidden};
    scene.FindObjectsWithTag("Pad", out);
    EXPECT_EQ(out, expected);
    // The single search returns the first object of that same walk.
    EXPECT_EQ(scene.FindWithTag("Pad"), &a);
    scene.FindObjectsWithTag("None", out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(scene.FindWithTag("None"), nullptr);

    hidden.SetActive(true);
    a.SetActive(false);
    // hidden has no tag of its own, so showing it adds only its child; hiding a removes both a and
    // aChild.
    EXPECT_EQ(scene.FindObjectsWithTag("Pad"), (std::vector<SceneObject*>{&b, &second, &hiddenChild, &last}));
    EXPECT_EQ(scene.FindWithTag("Pad"), &b);
}

}   // namespace
}   // namespace br
