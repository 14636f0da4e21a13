#pragma once
// An engine facility owned by a World (physics, tweens, input, audio, drawing …). The world calls
// it at fixed points of every frame; see World::Frame for the order.

namespace clover {

enum class FramePhase {
    Input,       // before anything else: pointer and keys for this frame
    Clicks,      // after the physics steps: presses on colliders and buttons
    Tweens,      // after updates, delayed calls and routines
    Animate,     // clip animations sample, particles advance
    Draw,        // the picture of this frame
    EndOfFrame,  // after end-of-frame routines, before deferred destroys
};

class Service {
  public:
    virtual ~Service() = default;
    virtual void OnPhase(FramePhase /*phase*/) {}
    // One physics step of Time::kFixedDeltaTime.
    virtual void FixedStep() {}
    // The scene is about to go (scene change or world teardown) and is still whole: every service
    // still works on it. Called on every service before any OnSceneUnloading.
    virtual void OnSceneLeaving() {}
    // The scene's objects are about to go (scene change or world teardown).
    virtual void OnSceneUnloading() {}
    // A scene was built and woken (Awake, OnEnable), before any Start and before its first frame.
    virtual void OnSceneLoaded() {}
};

}  // namespace clover
