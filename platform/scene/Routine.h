#pragma once
#include "platform/scene/Coroutine.h"
#include <cstddef>
#include <exception>
#include <utility>
#include <vector>

#include "platform/scene/RoutineFramePool.h"

namespace br {

// A timed routine: a coroutine the scene resumes once per frame, after the frame calls.
//   Routine LoadLevelIE() { co_await WaitSeconds{1.5f}; ...; co_await NextFrame{}; }
// A routine may co_await another Routine; the outer one continues when the inner finishes.
class Routine {
public:
    struct promise_type {
        float waitSeconds = -1.0f;   // >= 0: wait this much game time from the suspension
        bool waitFrame = false;
        coro::coroutine_handle<promise_type> child;   // innermost routine runs first
        coro::coroutine_handle<promise_type> parent;
        bool done = false;

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        // Frames come from the recycled pool: routines start per event during a race.
        static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { RoutineFramePool::Free(frame, size); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a routine nests it: the scheduler runs it until it finishes.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    void await_suspend(Handle outer) noexcept {
        outer.promise().child = _handle;
        _handle.promise().parent = outer;
        _handle.promise().waitFrame = false;
        _handle.promise().waitSeconds = -1.0f;
    }
    void await_resume() const noexcept {}

private:
    void Destroy() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }
    Handle _handle;
};

// Fills the frame pool with `count` frames of the routine `make()` returns, so that many of
// them can run at once later without a heap allocation. The routines made never run.
template <class Make> void ReserveRoutineFrames(std::size_t count, Make&& make) {
    if (count == 0) return;
    std::vector<Routine> held;
    held.reserve(count);
    for (std::size_t i = 0; i < count; ++i) held.push_back(make());
}

// Waits this many seconds of game time (scaled by the scene's time scale).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitSeconds = seconds > 0.0f ? seconds : 0.0f;
        h.promise().waitFrame = false;
    }
    void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitFrame = true;
        h.promise().waitSeconds = -1.0f;
    }
    void await_resume() const noexcept {}
};

}   // namespace br
