#pragma once
// What the three ready-made motions (move, rotate, scale) share: the curve, the loop type, the
// duration of one pass and the start delay, and how one tween is shaped from them. Looping motions
// run for as long as the object exists.

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenHandle.h"

namespace clover {

class VimbleMotion : public Component {
  public:
    Ease EaseType = Ease::Linear;
    LoopType loopType = LoopType::None;
    float time = 1;   // seconds per pass
    float delay = 0;  // seconds before the tween starts

  protected:
    // Applies delay, curve, loop type and the "from" form to a freshly made tween.
    TweenHandle Shape(TweenHandle tween, bool from) const;
};

}  // namespace clover
