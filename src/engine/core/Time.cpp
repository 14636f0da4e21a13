/*
 * Turns each frame's real duration into clamped unscaled time and scaled game time, and adds both
 * to running totals.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace clover {

void Time::BeginFrame(float realDelta) {
    unscaledDeltaTime_ = std::clamp(realDelta, 0.0f, kMaximumDeltaTime);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += deltaTime_;
    realTime_ += unscaledDeltaTime_;
    ++frameCount_;
}

}  // namespace clover
