/*
 * Checks how coroutine frames are taken from and given back to the pool, using routines run by a
 * live scene. World assembles a scene with one Runner and ticks it; the Runner's counting and
 * nested routines note the address of their own frame on entry, and a result when they end. Tests
 * then compare addresses for reuse or distinctness and read the pool's counters. Those counters
 * are reached through static calls and do not start at zero for each World, so changes in them are
 * measured against a reading taken earlier in the same test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/scene/RoutineFramePool.h"
#include "platform/scene/Scene.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// The last test calls the sanitizer's runtime directly, so it can be built only when this is set.
#define BR_TEST_ASAN 1
#endif

namespace br {
namespace {

// Tells the routine where its own frame lives, without suspending.
struct FrameAddress {
    void** out;
    // Must be false: with true the routine would skip await_suspend, the one place that receives
    // the handle.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const noexcept {
        *out = h.address();
        // Returning false resumes the routine at once, so the address is written before its next
        // statement and no tick passes.
        return false;
    }
    void await_resume() const noexcept {}
};

struct Runner : Component {
    std::vector<void*> frames;   // one per routine run, in start order
    // Pushed as each routine's last act, so the order of the entries is the order in which
    // routines finished.
    std::vector<int> results;

    // Its locals must start afresh in a recycled frame.
    Routine CountIE(int frames_) {
        void* self = nullptr;
        co_await FrameAddress{&self};
        frames.push_back(self);
        // For n frames the sum ends at n(n+1)/2: 3 gives 1 + 2 + 3 = 6, and a value left from an
        // earlier run would change it.
        int sum = 0;
        for (int i = 0; i < frames_; ++i) {
            sum += i + 1;
            co_await NextFrame{};
        }
        results.push_back(sum);
    }
    Routine InnerIE(int id) {
        void* self = nullptr;
        co_await FrameAddress{&self};
        frames.push_back(self);
        co_await NextFrame{};
        results.push_back(id);
    }
    // Starting this runs straight on into InnerIE(1) up to its NextFrame, so frames fills in the
    // order outer, first inner, second inner.
    Routine OuterIE() {
        void* self = nullptr;
        co_await FrameAddress{&self};
        frames.push_back(self);
        co_await InnerIE(1);
        co_await InnerIE(2);
        results.push_back(0);
    }
    Routine BigIE() {
        // Alone twice the largest size class, and used on both sides of a co_await, so it has to
        // live in the coroutine frame and not on the stack.
        volatile char buffer[RoutineFramePool::kLargestClass * 2] = {};
        buffer[0] = 7;
        co_await NextFrame{};
        // Gives 7 + 1 = 8, from the first byte to the last, so both ends of the frame must have
        // survived the wait.
        buffer[sizeof(buffer) - 1] = static_cast<char>(buffer[0] + 1);
        results.push_back(buffer[sizeof(buffer) - 1]);
    }
};

struct World {
    Scene scene;
    Runner* runner = nullptr;
    World() {
        runner = &scene.CreateObject("Runner").AddComponent<Runner>();
        scene.FinishAssembly();
        // A tick of no length gets the runner created, enabled and started before a test takes its
        // first reading.
        scene.Tick(0.0f);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(1.0f / 60.0f);
    }
};

TEST(RoutineFramePool, AFinishedRoutinesFrameIsReusedWithFreshLocals) {
    World w;
    const RoutineFramePool::Stats before = RoutineFramePool::GetStats();
    for (int run = 0; run < 3; ++run) {
        w.runner->StartRoutine(w.runner->CountIE(3));
        // CountIE(3) ends in the third tick; the other two are slack.
        w.Frames(5);
        EXPECT_EQ(RoutineFramePool::GetStats().inUse, before.inUse) << "run " << run;
    }
    ASSERT_EQ(w.runner->frames.size(), 3u);
    EXPECT_EQ(w.runner->frames[1], w.runner->frames[0]);
    EXPECT_EQ(w.runner->frames[2], w.runner->frames[0]);
    EXPECT_EQ(w.runner->results, (std::vector<int>{6, 6, 6}));
    // At most the first run took a block from the heap.
    EXPECT_LE(RoutineFramePool::GetStats().fromHeap, before.fromHeap + 1);
}

TEST(RoutineFramePool, RoutinesRunningTogetherNeverShareAFrame) {
    World w;
    // The waits are 2, 3, 4 and 5 frames, so the routines finish in start order and the sums come
    // out as 3, 6, 10, 15.
    for (int i = 0; i < 4; ++i) w.runner->StartRoutine(w.runner->CountIE(2 + i));
    w.Frames(8);
    ASSERT_EQ(w.runner->frames.size(), 4u);
    for (std::size_t a = 0; a < 4; ++a)
        for (std::size_t b = a + 1; b < 4; ++b) EXPECT_NE(w.runner->frames[a], w.runner->frames[b]);
    EXPECT_EQ(w.runner->results, (std::vector<int>{3, 6, 10, 15}));
}

TEST(RoutineFramePool, NestedRoutinesKeepTheOuterFrameWhileInnerOnesComeAndGo) {
    World w;
    const std::size_t inUse = RoutineFramePool::GetStats().inUse;
    w.runner->StartRoutine(w.runner->OuterIE());
    EXPECT_EQ(RoutineFramePool::GetStats().inUse, inUse + 2);   // the outer and its first inner
    w.Frames(6);
    EXPECT_EQ(w.runner->results, (std::vector<int>{1, 2, 0}));
    ASSERT_EQ(w.runner->frames.size(), 3u);
    EXPECT_NE(w.runner->frames[1], w.runner->frames[0]);
    // The first inner routine ended before the second began: its block served again.
    EXPECT_EQ(w.runner->frames[2], w.runner->frames[1]);
    EXPECT_EQ(RoutineFramePool::GetStats().inUse, inUse);
}

TEST(RoutineFramePool, FramesOfStoppedRoutinesReturnHowEverTheyStop) {
    struct Case {
        const char* name;
        void (*stop)(World&);
    };
    const Case cases[] = {
        {"object destroyed", [](World& w) { w.scene.Destroy(w.runner->Object()); }},
        {"object deactivated", [](World& w) { w.runner->Object().SetActive(false); }},
        {"routines stopped", [](World& w) { w.runner->StopAllRoutines(); }},
    };
    for (const Case& c : cases) {
        // Read before any World of this case exists, so it serves as the baseline for both blocks
        // below.
        const std::size_t inUse = RoutineFramePool::GetStats().inUse;
        {
            World w;
            w.runner->StartRoutine(w.runner->OuterIE());
            // A hundred waits outlast the few ticks here: only the stop, or the scene's end, can
            // return this frame.
            w.runner->StartRoutine(w.runner->CountIE(100));
            w.Frames(1);   // the outer routine waits in its second inner one
            EXPECT_EQ(RoutineFramePool::GetStats().inUse, inUse + 3) << c.name;
            c.stop(w);
            // Destruction is carried out at the end of a frame, so the counter is read only after
            // one more tick, for all three ways of stopping.
            w.Frames(1);
            EXPECT_EQ(RoutineFramePool::GetStats().inUse, inUse) << c.name;
        }
        // A scene torn down with its routines waiting gives their frames back too.
        {
            World w;
            w.runner->StartRoutine(w.runner->CountIE(100));
            w.Frames(1);
        }
        EXPECT_EQ(RoutineFramePool::GetStats().inUse, inUse) << c.name;
    }
}

TEST(RoutineFramePool, ReservedFramesServeThatManyRoutinesRunningAtOnce) {
    World w;
    // The argument differs from the runs below, but the frame's size belongs to the coroutine
    // function and not to its argument, so the reserved blocks fit.
    ReserveRoutineFrames(6, [&w] { return w.runner->CountIE(1); });
    const RoutineFramePool::Stats reserved = RoutineFramePool::GetStats();
    // Not an exact count, since earlier tests may have left blocks of their own in the pool.
    EXPECT_GE(reserved.cached, 6u);
    for (int i = 0; i < 6; ++i) w.runner->StartRoutine(w.runner->CountIE(3));
    EXPECT_EQ(RoutineFramePool::GetStats().fromHeap, reserved.fromHeap);
    // One tick would have finished a CountIE(1) and pushed its 1, while the CountIE(3) runs are
    // still waiting.
    w.Frames(1);
    EXPECT_TRUE(w.runner->results.empty()) << "the reserved routines never ran";
    w.Frames(4);
    EXPECT_EQ(w.runner->results, std::vector<int>(6, 6));
}

TEST(RoutineFramePool, AFrameAboveTheLargestClassComesFromTheHeap) {
    World w;
    const RoutineFramePool::Stats before = RoutineFramePool::GetStats();
    w.runner->StartRoutine(w.runner->BigIE());
    w.Frames(2);
    EXPECT_EQ(w.runner->results, (std::vector<int>{8}));
    // All three counters are expected back where they began: such a frame is neither kept for
    // reuse nor counted in fromHeap.
    const RoutineFramePool::Stats after = RoutineFramePool::GetStats();
    EXPECT_EQ(after.cached, before.cached);
    EXPECT_EQ(after.fromHeap, before.fromHeap);
    EXPECT_EQ(after.inUse, before.inUse);
}

#ifdef BR_TEST_ASAN
// A handle kept past its routine's end must still be caught, not quietly reach the next
// routine's frame.
TEST(RoutineFramePool, AWaitingBlockIsPoisoned) {
    World w;
    w.runner->StartRoutine(w.runner->CountIE(1));
    w.Frames(2);
    ASSERT_EQ(w.runner->frames.size(), 1u);
    EXPECT_TRUE(__asan_address_is_poisoned(w.runner->frames[0]));
    // The same coroutine needs the same size, so it takes the waiting block again, which must then
    // be readable.
    w.runner->StartRoutine(w.runner->CountIE(1));
    EXPECT_FALSE(__asan_address_is_poisoned(w.runner->frames[0]));
    w.Frames(2);
}
#endif

}   // namespace
}   // namespace br
