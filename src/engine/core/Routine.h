#pragma once
// Timed routines as C++20 coroutines:
//
//   Routine Blink() { for (;;) { co_await WaitSeconds{1.5f}; ... } }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first co_await; the RoutineScheduler resumes it when its wait is
// over. Awaitables: WaitSeconds (scaled game time), WaitRealSeconds (ignores the time scale),
// NextFrame, EndOfFrame.

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Coroutine.h"

namespace clover {

enum class WaitKind { None, Scaled, Real, NextFrame, EndOfFrame };

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        float seconds = 0;

        Routine get_return_object() {
            return Routine(coroutine_handle<promise_type>::from_promise(*this));
        }
        suspend_always initial_suspend() noexcept { return {}; }
        suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Routines are game code run on the frame loop, which never lets an exception through.
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_{};
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = kind;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

struct WaitSeconds {
    float seconds;
    detail::WaitAwaiter operator co_await() const { return {WaitKind::Scaled, seconds}; }
};
struct WaitRealSeconds {
    float seconds;
    detail::WaitAwaiter operator co_await() const { return {WaitKind::Real, seconds}; }
};
struct NextFrame {
    detail::WaitAwaiter operator co_await() const { return {WaitKind::NextFrame, 0}; }
};
struct EndOfFrame {
    detail::WaitAwaiter operator co_await() const { return {WaitKind::EndOfFrame, 0}; }
};

}  // namespace clover
