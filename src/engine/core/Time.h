#pragma once
// Game time for one world. The world advances it once per frame with the real frame duration
// (capped at 1/3 s); the app measures that duration, tests pass a fixed one.

#include <cstdint>

namespace clover {

class Time {
  public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    // Scaled seconds of this frame; 0.02 inside a physics step.
    float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Scaled seconds since the world started.
    double time() const { return time_; }
    // Real seconds since the world started, whatever the time scale.
    double realtimeSinceStartup() const { return realTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    void BeginFrame(float realDelta);
    void SetInFixedStep(bool on) { inFixedStep_ = on; }

  private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double realTime_ = 0;
    float timeScale_ = 1;
    int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace clover
