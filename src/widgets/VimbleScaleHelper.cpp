/*
 * Makes a two-axis scale tween at start and again on each PlayTween call, then lets Shape add
 * delay, curve, loops and direction. Without a tween service nothing happens.
 */
#include "widgets/VimbleScaleHelper.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace clover {

void VimbleScaleHelper::Describe(TypeBuilder<VimbleScaleHelper>& b) {
    b.Field("EaseType", &VimbleScaleHelper::EaseType)
        .Field("loopType", &VimbleScaleHelper::loopType)
        .Field("toTransform", &VimbleScaleHelper::toTransform)
        .Field("EndPoint", &VimbleScaleHelper::EndPoint)
        .Field("time", &VimbleScaleHelper::time)
        .Field("delay", &VimbleScaleHelper::delay)
        .Op("PlayTween", &VimbleScaleHelper::PlayTween);
}

void VimbleScaleHelper::Start() {
    PlayTween();
}

void VimbleScaleHelper::PlayTween() {
    Tweens* tweens = world().GetService<Tweens>();
    if (!tweens) return;
    // EndPoint.z is dropped here: with ScaleTo, (2, 3, 5) scales to 2 by 3.
    TweenHandle t = tweens->Scale(transform(), Vec2{EndPoint.x, EndPoint.y}, time);
    Shape(t, toTransform == ToTransform::ScaleFrom);
}

}  // namespace clover
