#pragma once
// Where the pointer comes from: the platform (SDL mouse and touch), a script, a test. The Input
// service polls its source once per frame, in the Input phase.
//
// An SDL source maps SDL_MOUSEBUTTONDOWN/UP of the left button and SDL_MOUSEMOTION to Mouse
// events, SDL_FINGERDOWN/MOTION/UP to Finger events (finger = fingerId, position = the
// normalised x, y times the window size), and SDLK_AC_BACK / Escape to Back. SDL also turns each
// touch into a mouse event (which == SDL_TOUCH_MOUSEID) and may turn mouse input into touches;
// such copies are fed with `mirrored` set (or not fed), so one touch never counts twice.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace clover {

enum class PointerDevice : uint8_t { Mouse, Finger };

struct PointerEvent {
    enum class Type : uint8_t { Down, Move, Up, Back };
    Type type = Type::Move;
    PointerDevice device = PointerDevice::Mouse;
    int64_t finger = 0;  // which finger, for Finger events
    // Screen pixels (origin top left, y down), or world units when `inWorld`.
    Vec2 position{};
    bool inWorld = false;
    // A copy the platform made of another event; dropped.
    bool mirrored = false;
};

class PointerSource {
  public:
    virtual ~PointerSource() = default;
    // Appends the events since the last call, oldest first.
    virtual void Poll(std::vector<PointerEvent>& out) = 0;
};

}  // namespace clover
