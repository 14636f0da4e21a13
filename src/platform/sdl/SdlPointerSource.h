#pragma once
// The window's mouse, touch screen and back key as pointer events for the Input service. The
// left mouse button and each finger become Down / Move / Up in the output's pixels; Escape and the
// Android back key become Back. SDL's own copies — mouse events made from touches (which ==
// SDL_TOUCH_MOUSEID) and touches made from the mouse (SDL_MOUSE_TOUCHID) — are fed as `mirrored`,
// so the Input service drops them and one touch never counts twice.

#include <SDL_events.h>

#include <cstdint>
#include <map>
#include <vector>

#include "engine/input/PointerSource.h"

namespace clover {

class SdlPointerSource : public PointerSource {
  public:
    // One SDL event; any other kind is ignored. `pixelsPerPoint`: output pixels per window
    // coordinate (above 1 on high-DPI screens); `pixelSize`: the output in pixels.
    void Feed(const SDL_Event& e, Vec2 pixelsPerPoint, Vec2 pixelSize);
    // Lets go of the mouse and every finger still down (the window lost focus).
    void ReleaseAll();

    void Poll(std::vector<PointerEvent>& out) override;

  private:
    void Push(PointerEvent::Type type, PointerDevice device, int64_t finger, Vec2 at,
              bool mirrored);

    std::vector<PointerEvent> queue_;
    bool mouseDown_ = false;
    Vec2 mouseAt_{};
    std::map<int64_t, Vec2> fingers_;
};

}  // namespace clover
