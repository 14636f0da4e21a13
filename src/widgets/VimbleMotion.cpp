/*
 * Applies the shared motion settings to a tween; without a loop type it runs once.
 */
#include "widgets/VimbleMotion.h"

namespace clover {

TweenHandle VimbleMotion::Shape(TweenHandle tween, bool from) const {
    tween.SetDelay(delay).SetEase(EaseType);
    if (loopType != LoopType::None) tween.SetLoops(-1, loopType);
    if (from) tween.From();
    return tween;
}

}  // namespace clover
