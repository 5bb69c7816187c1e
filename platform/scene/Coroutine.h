#pragma once
// Coroutine names in `br::coro`: the standard header where the library has it, the
// experimental one of older libc++ (Emscripten's) otherwise. Both name the same types.
#if __has_include(<coroutine>)
#include <coroutine>
namespace br::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}   // namespace br::coro
#elif __has_include(<experimental/coroutine>)
// clang 14 warns at each coroutine that these names are deprecated; the web build turns that
// warning off, as this libc++ has no others.
#include <experimental/coroutine>
namespace br::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}   // namespace br::coro
#else
#error "no coroutine header in this standard library"
#endif
