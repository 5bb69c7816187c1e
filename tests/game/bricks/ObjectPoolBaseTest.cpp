/*
 * Exercises a pool of scene components: copies are made on demand, hidden and stored on release,
 * handed out again, capped in number and made ahead of time. The fixture gives the pool its two
 * callbacks, one that instantiates a template and one that destroys an object, and records both,
 * so a test can tell a reused copy from a new one. A destroyed object stays readable until the
 * next scene tick, which is why tests tick before they count children. The tests outside the
 * fixture build their own scene or pool for a missing Init, a missing parent, a template without
 * the component and a pool that dies before its element.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "game/bricks/ObjectPoolBase.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace br {
namespace {

// Two separate counters, because a prewarmed copy has to be created without being enabled.
struct Token : PooledObject<Token> {
    int creates = 0, enables = 0;
    void OnCreate() override { ++creates; }
    void OnEnable() override { ++enables; }
    void ReturnToPool() { Release(*this); }
};

// A pool of Token objects under a "pool" object, counting what the hooks did.
struct PoolFixture : ::testing::Test {
    // Members are built in this order and destroyed in reverse: poolParent's initialiser needs the
    // scene, and the pool goes before the scene its elements live in.
    Scene scene;
    SceneObject& poolParent = scene.CreateObject("pool");
    ObjectPoolBase<Token> pool;
    std::vector<SceneObject*> destroyed;
    int instantiated = 0;

    void SetUp() override {
        scene.FinishAssembly();
        Template tokenTemplate("Token", [](SceneObject& root) { root.AddComponent<Token>(); });
        // Both callbacks capture the fixture, which owns the pool and so is there for as long as
        // the pool can call them.
        pool.Init(
            tokenTemplate, &poolParent,
            [this](const Template& prefab, SceneObject* parent) {
                ++instantiated;
                return prefab.Instantiate(scene, parent).GetComponent<Token>();
            },
            [this](SceneObject& object) {
                // The order of this list matters: the cap test compares it with the elements that
                // found the store full.
                destroyed.push_back(&object);
                scene.Destroy(object);
            });
    }
};

TEST_F(PoolFixture, InitCreatesNothingAndTheFirstGetMakesACopyUnderTheParent) {
    EXPECT_EQ(instantiated, 0);
    EXPECT_EQ(poolParent.ChildCount(), 0u);
    Token* t = pool.GetNewObject();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(instantiated, 1);
    EXPECT_EQ(t->Object().Parent(), &poolParent);
    EXPECT_TRUE(t->Object().ActiveSelf());
}

TEST_F(PoolFixture, ReleasedElementIsHiddenReparentedAndHandedOutAgain) {
    SceneObject& elsewhere = scene.CreateObject("elsewhere");
    Token* t = pool.GetNewObject();
    // Moved away first, so that the parent check below proves the release put it back, not that it
    // never left.
    t->Object().SetParent(&elsewhere);
    t->ReturnToPool();
    EXPECT_FALSE(t->Object().ActiveSelf());
    EXPECT_EQ(t->Object().Parent(), &poolParent);
    EXPECT_TRUE(t->InPool());
    EXPECT_EQ(pool.CountInactive(), 1u);

    Token* again = pool.GetNewObject();
    EXPECT_EQ(again, t);
    EXPECT_TRUE(again->Object().ActiveSelf());
    EXPECT_FALSE(again->InPool());
    // Still one, so the second get was served from the store.
    EXPECT_EQ(instantiated, 1);
}

TEST_F(PoolFixture, DoubleReleaseIsRefusedSoTheElementIsNotHandedOutTwice) {
    LogCapture log;
    Token* t = pool.GetNewObject();
    t->ReturnToPool();
    // The element is already stored, so this call only logs. Stored a second time, it would come
    // out as both first and second below.
    t->ReturnToPool();
    EXPECT_EQ(pool.CountInactive(), 1u);
    EXPECT_TRUE(log.Contains("released twice"));

    Token* first = pool.GetNewObject();
    Token* second = pool.GetNewObject();
    EXPECT_EQ(first, t);
    EXPECT_NE(second, t);
    // One copy from the start of the test and one for second, which found the store empty after
    // first had taken its only entry.
    EXPECT_EQ(instantiated, 2);
}

TEST_F(PoolFixture, StoreKeepsAtMostTenThousandAndDestroysTheRest) {
    constexpr std::size_t kMax = ObjectPoolBase<Token>::kMaxSize;
    std::vector<Token*> out;
    out.reserve(kMax + 2);
    // All copies must be out at the same time; one released early would be reused and the store
    // would never fill.
    for (std::size_t i = 0; i < kMax + 2; ++i) out.push_back(pool.GetNewObject());
    // Released in the order they were made, so indexes 0 to kMax - 1 fill the store and the last
    // two, kMax and kMax + 1, find it full.
    for (Token* t : out) t->ReturnToPool();

    EXPECT_EQ(pool.CountInactive(), kMax);
    ASSERT_EQ(destroyed.size(), 2u);
    EXPECT_EQ(destroyed[0], &out[kMax]->Object());
    EXPECT_EQ(destroyed[1], &out[kMax + 1]->Object());
    EXPECT_FALSE(destroyed[0]->ActiveSelf());

    scene.Tick(1.0f / 60);   // the two destroyed copies go; the stored ones stay usable
    EXPECT_EQ(poolParent.ChildCount(), kMax);
    Token* reused = pool.GetNewObject();
    // The store is last in, first out: the last element that still fitted, index kMax - 1, is the
    // first to come back.
    EXPECT_EQ(reused, out[kMax - 1]);
    EXPECT_EQ(instantiated, static_cast<int>(kMax + 2));
}

TEST_F(PoolFixture, ElementDestroyedWhileStoredIsSkipped) {
    Token* a = pool.GetNewObject();
    Token* b = pool.GetNewObject();
    a->ReturnToPool();
    b->ReturnToPool();
    // b was released last and would be handed out next, so destroying it leaves a dead entry in
    // front of a. The pool has to pass over it.
    scene.Destroy(b->Object());
    scene.Tick(1.0f / 60);

    Token* got = pool.GetNewObject();
    EXPECT_EQ(got, a);
    Token* fresh = pool.GetNewObject();
    EXPECT_NE(fresh, nullptr);
    // a, b and fresh: once a is taken, nothing usable is left in the store.
    EXPECT_EQ(instantiated, 3);
}

// Prewarmed copies must not be enabled on the way into the store: an enabled collider joins
// the physics world and leaves it again, which changes the world a race then runs in.
TEST_F(PoolFixture, PrewarmedElementsAreCreatedButFirstEnabledWhenHandedOut) {
    // The argument is the number that should be waiting, not a number to add: with three stored,
    // the later call for two makes nothing.
    pool.Prewarm(3);
    EXPECT_EQ(instantiated, 3);
    EXPECT_EQ(pool.CountInactive(), 3u);
    pool.Prewarm(2);   // enough wait already
    EXPECT_EQ(instantiated, 3);
    // Lets pending destructions finish, so the child count covers only what lasts.
    scene.Tick(1.0f / 60);
    EXPECT_EQ(poolParent.ChildCount(), 3u) << "only the stored copies stay under the parent";

    std::vector<Token*> out;
    for (int i = 0; i < 3; ++i) {
        Token* t = pool.GetNewObject();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->creates, 1);
        EXPECT_EQ(t->enables, 1) << "enabled once, when handed out";
        EXPECT_TRUE(t->Object().ActiveInHierarchy());
        EXPECT_EQ(t->Object().Parent(), &poolParent);
        out.push_back(t);
    }
    EXPECT_EQ(instantiated, 3);
    EXPECT_NE(out[0], out[1]);
    EXPECT_NE(out[1], out[2]);
    EXPECT_NE(pool.GetNewObject(), nullptr);
    EXPECT_EQ(instantiated, 4) << "the store ran dry";
}

TEST_F(PoolFixture, PrewarmPreparesEachNewCopyWhileItIsHidden) {
    // Leaves one used copy waiting, so Prewarm(3) has to make only two, and only those two reach
    // the callback.
    Token* out = pool.GetNewObject();
    out->ReturnToPool();
    std::vector<Token*> prepared;
    pool.Prewarm(3, [&prepared](Token& t) {
        // The callback runs before the copy's first OnEnable, so whatever it sets is in place by
        // the time the copy is enabled.
        EXPECT_FALSE(t.Object().ActiveInHierarchy());
        EXPECT_EQ(t.enables, 0);
        prepared.push_back(&t);
    });
    ASSERT_EQ(prepared.size(), 2u) << "the copy already waiting is left alone";
    EXPECT_EQ(std::count(prepared.begin(), prepared.end(), out), 0);
}

TEST(ObjectPoolBase, PrewarmWithoutInitOrParentMakesNothing) {
    Scene scene;
    scene.FinishAssembly();
    ObjectPoolBase<Token> uninitialised;
    uninitialised.Prewarm(4);
    EXPECT_EQ(uninitialised.CountCreated(), 0u);
    ObjectPoolBase<Token> parentless;
    // The template and callbacks are all given here, so the null parent alone is what stops
    // Prewarm.
    parentless.Init(
        Template("Token", [](SceneObject& root) { root.AddComponent<Token>(); }), nullptr,
        [&scene](const Template& prefab, SceneObject* p) { return prefab.Instantiate(scene, p).GetComponent<Token>(); },
        [&scene](SceneObject& o) { scene.Destroy(o); });
    parentless.Prewarm(4);
    EXPECT_EQ(parentless.CountCreated(), 0u);
    // Counts the scene as well as the pool, which would also show an object left behind outside
    // the pool's own count.
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST(ObjectPoolBase, GetBeforeInitLogsAndGivesNothing) {
    LogCapture log;
    ObjectPoolBase<Token> pool;
    EXPECT_EQ(pool.GetNewObject(), nullptr);
    EXPECT_FALSE(log.Errors().empty());
}

TEST(ObjectPoolBase, TemplateWithoutThePooledComponentGivesNothing) {
    LogCapture log;
    Scene scene;
    scene.FinishAssembly();
    ObjectPoolBase<Token> pool;
    pool.Init(
        Template("Empty", [](SceneObject&) {}), nullptr,
        [&scene](const Template& prefab, SceneObject* parent) {
            // The object is made but has no Token, so this returns null. GetNewObject passes the
            // null on, and the log names the template.
            return prefab.Instantiate(scene, parent).GetComponent<Token>();
        },
        [&scene](SceneObject& o) { scene.Destroy(o); });
    EXPECT_EQ(pool.GetNewObject(), nullptr);
    EXPECT_TRUE(log.Contains("Empty"));
}

TEST(ObjectPoolBase, ElementReturnedAfterItsPoolIsGoneDoesNotReachThePool) {
    Scene scene;
    scene.FinishAssembly();
    SceneObject& parent = scene.CreateObject("pool");
    // On the heap so that it can be freed in mid-test while the scene and the token live on.
    auto pool = std::make_unique<ObjectPoolBase<Token>>();
    pool->Init(
        Template("Token", [](SceneObject& root) { root.AddComponent<Token>(); }), &parent,
        [&scene](const Template& prefab, SceneObject* p) { return prefab.Instantiate(scene, p).GetComponent<Token>(); },
        [&scene](SceneObject& o) { scene.Destroy(o); });
    Token* t = pool->GetNewObject();
    SceneObject& level = scene.CreateObject("level");
    // Away from the pool's parent, so that finding it still under the level shows the late release
    // moved nothing.
    t->Object().SetParent(&level);
    pool.reset();
    t->ReturnToPool();   // must not touch the freed pool (ASan)
    EXPECT_EQ(t->Object().Parent(), &level);
}

}   // namespace
}   // namespace br
