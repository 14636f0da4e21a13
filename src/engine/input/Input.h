#pragma once
// The pointer and the back key of one world, read once per frame in the Input phase from a
// PointerSource. The primary pointer is the left mouse button or the first finger down; with
// multi-touch off only one pointer counts at a time and every other finger is ignored until it
// lifts. With it on, more fingers are tracked and, when the primary lifts, the oldest remaining
// one takes over without a release.
//
// In the Clicks phase (after the physics steps) each press goes first to the UI's targets; a press
// the UI does not take is a click on the topmost collider under it: OnMouseDown on every enabled
// component of that collider's object. Releases and moves go to the UI's targets.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"
#include "engine/input/PointerSource.h"
#include "engine/input/PointerTargets.h"

namespace clover {

class Camera;
class World;

class Input : public Service {
  public:
    explicit Input(World& world);

    // The events' origin, owned here (nullptr: no pointer at all).
    PointerSource* SetSource(std::unique_ptr<PointerSource> source);
    template <class S, class... A>
    S& UseSource(A&&... args) {
        auto s = std::make_unique<S>(std::forward<A>(args)...);
        S& ref = *s;
        SetSource(std::move(s));
        return ref;
    }
    PointerSource* source() const { return source_.get(); }
    void SetTargets(PointerTargets targets) { targets_ = std::move(targets); }
    // Sees each press, move and back key before the game does (`screen` in pixels); true consumes
    // it, so nothing under a full-screen ad can be touched. The release of a pointer that went down
    // before the capture began always reaches the game, so nothing stays held under the ad.
    using Capture = std::function<bool(const PointerEvent& e, Vec2 screen)>;
    void SetCapture(Capture capture) { capture_ = std::move(capture); }

    // The primary pointer is down.
    bool held() const { return !down_.empty(); }
    // It went down / up during this frame (both when a tap fits in one frame).
    bool wentDown() const { return wentDown_; }
    bool wentUp() const { return wentUp_; }
    // Screen pixels, origin top left, y down: where the primary pointer is or was last.
    Vec2 screenPosition() const { return position_; }
    // The same through the scene's main camera, in world units.
    Vec2 worldPosition() const { return ScreenToWorld(position_); }
    bool backWentDown() const { return backWentDown_; }
    // Pointers counted as down now.
    int pointerCount() const { return static_cast<int>(down_.size()); }
    // The press held now went down on a control: a UI button, or a collider whose object has a
    // component that takes taps. That press is the control's to the end: what the tap changed
    // under it (a door swung open) is not grabbed by the same finger.
    bool pressOnControl() const { return held() && pressOnControl_; }

    bool multiTouch() const { return multiTouch_; }
    void SetMultiTouch(bool on);
    // Pixels; the platform keeps it current (1920 × 1080 to start with).
    Vec2 screenSize() const { return screenSize_; }
    void SetScreenSize(Vec2 pixels);

    // Through Camera::Main, or a camera at the origin with the default size when there is none.
    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec2 world) const;

    void OnPhase(FramePhase phase) override;

  private:
    struct Pointer {
        PointerDevice device;
        int64_t finger;
        Vec2 screen;
    };
    struct Step {
        enum class Kind : uint8_t { Down, Move, Up } kind;
        Vec2 screen;
    };

    void Apply(const PointerEvent& e);
    std::vector<Pointer>::iterator FindPointer(const PointerEvent& e);
    void Clicks();
    // True when a component of the hit object takes taps.
    bool ColliderClick(Vec2 world);
    Camera* MainCamera() const;

    World& world_;
    std::unique_ptr<PointerSource> source_;
    PointerTargets targets_;
    Capture capture_;
    std::vector<PointerEvent> events_;
    std::vector<Pointer> down_;  // oldest first; the front one is the primary
    std::vector<Step> steps_;    // this frame's presses, moves and releases of the primary
    Vec2 position_{};
    Vec2 screenSize_{1920, 1080};
    bool wentDown_ = false;
    bool wentUp_ = false;
    bool backWentDown_ = false;
    bool pressOnControl_ = false;
    bool multiTouch_ = true;
    mutable Ref<Camera> camera_;
};

}  // namespace clover
