#pragma once
// What the pointer reaches before the colliders: the UI's buttons and scroll views. The UI module
// installs these with Input::SetTargets; the Input service calls them in the Clicks phase, in the
// order things happened this frame. Positions are in world units. Any of them may be empty.

#include <functional>

#include "engine/core/Math.h"

namespace clover {

struct PointerTargets {
    // The primary pointer went down. True: the UI took the press and the colliders get nothing.
    std::function<bool(Vec2 world)> down;
    // The primary pointer moved while held (once per frame, at its latest place).
    std::function<void(Vec2 world)> move;
    // The primary pointer went up, whether or not the UI took the press.
    std::function<void(Vec2 world)> up;
};

}  // namespace clover
