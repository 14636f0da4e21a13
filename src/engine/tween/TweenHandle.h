#pragma once
// A running or waiting tween, as returned by the Tweens service. Settings are read when the tween
// starts (after its delay), so they may be chained right after creating it:
//
//   tweens.MoveLocal(t, {0, 0}, 0.5f).SetDelay(0.2f).SetEase(Ease::OutBack).OnComplete([] { … });
//
// Copyable and cheap; a handle whose tween has ended (completed, killed, or its target destroyed)
// does nothing. Valid as long as the world that made it.

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace clover {

class Tweens;

class TweenHandle {
  public:
    TweenHandle() = default;

    // Seconds of scaled time before the tween starts; its start value is read then.
    TweenHandle SetDelay(float seconds) const;
    TweenHandle SetEase(Ease ease) const;
    // passes: how many passes in all (1 = no repeat), or -1 for endless (never completes).
    TweenHandle SetLoops(int passes, LoopType type = LoopType::Loop) const;
    // The "from" form: at its start the target jumps to the end value and tweens back to the value
    // it had.
    TweenHandle From() const;
    // The duration given at creation is a speed instead (units or degrees per second); the duration
    // follows from the distance when the tween starts.
    TweenHandle SetSpeedBased() const;
    // A rotation runs through the plain difference of the angles instead of the shortest way:
    // 0° → 360° is one whole turn, 10° → 350° turns 340° backwards.
    TweenHandle SetFullTurn() const;
    // The place keeps what this tween is for (a regrowth, a slow timer) and starts it again on the
    // next visit: leaving the place does not run it to its end (Tweens::Settle passes it by).
    TweenHandle LastsAcrossVisits() const;
    // The pointer Tweens::Kill finds this tween by (default: the tween's target).
    TweenHandle SetKey(const void* key) const;
    // Once, when the delay is over and the start value has been taken.
    TweenHandle OnStart(std::function<void()> callback) const;
    // When the last pass ends (never for endless loops, killed tweens or destroyed targets).
    TweenHandle OnComplete(std::function<void()> callback) const;

    // Stops the tween where it stands, without completing it and without callbacks.
    void Kill() const;
    // Waiting for its delay or running.
    bool IsActive() const;
    // Past its delay.
    bool IsStarted() const;
    explicit operator bool() const { return IsActive(); }

  private:
    friend class Tweens;
    TweenHandle(Tweens* owner, uint32_t slot, uint32_t generation)
        : owner_(owner), slot_(slot), generation_(generation) {}

    Tweens* owner_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace clover
