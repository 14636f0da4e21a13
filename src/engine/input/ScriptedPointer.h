#pragma once
// A pointer driven by code: tests and the headless runner's script (press X Y / move X Y /
// release, in world units or screen pixels, fingers, the back key). Each call queues one event;
// the Input service takes them at the start of the next frame.

#include <cstdint>
#include <vector>

#include "engine/input/PointerSource.h"

namespace clover {

class ScriptedPointer : public PointerSource {
  public:
    // The mouse, in world units.
    void Press(Vec2 world);
    void Move(Vec2 world);
    void Release(Vec2 world);
    // Where the pointer last was.
    void Release();
    // The mouse, in screen pixels.
    void PressScreen(Vec2 pixels);
    void MoveScreen(Vec2 pixels);
    void ReleaseScreen(Vec2 pixels);
    // Fingers, in screen pixels.
    void FingerDown(int64_t finger, Vec2 pixels);
    void FingerMove(int64_t finger, Vec2 pixels);
    void FingerUp(int64_t finger, Vec2 pixels);
    void Back();
    void Push(const PointerEvent& e);

    void Poll(std::vector<PointerEvent>& out) override;

  private:
    void Mouse(PointerEvent::Type type, Vec2 at, bool inWorld);

    std::vector<PointerEvent> queue_;
    Vec2 last_{};
    bool lastInWorld_ = true;
};

}  // namespace clover
