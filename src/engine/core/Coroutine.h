#pragma once
// The standard coroutine types the routines are built on, as clover::coroutine_handle and
// clover::suspend_always: from <coroutine>, or from <experimental/coroutine> in a standard library
// that has only that (the libc++ of the compiler that builds the game for the browser).

#if __has_include(<coroutine>)
#include <coroutine>
namespace clover {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace clover
#else
#include <experimental/coroutine>
namespace clover {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace clover
#endif
