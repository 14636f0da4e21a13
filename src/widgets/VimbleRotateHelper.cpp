/*
 * Makes a local rotation tween as soon as the component starts and again on each PlayTween call,
 * then passes it to Shape for delay, curve, loops and direction.
 */
#include "widgets/VimbleRotateHelper.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace clover {

void VimbleRotateHelper::Describe(TypeBuilder<VimbleRotateHelper>& b) {
    b.Field("EaseType", &VimbleRotateHelper::EaseType)
        .Field("loopType", &VimbleRotateHelper::loopType)
        .Field("toTransform", &VimbleRotateHelper::toTransform)
        .Field("EndingRotation", &VimbleRotateHelper::EndingRotation)
        .Field("time", &VimbleRotateHelper::time)
        .Field("delay", &VimbleRotateHelper::delay)
        .Op("PlayTween", &VimbleRotateHelper::PlayTween);
}

void VimbleRotateHelper::Start() {
    PlayTween();
}

void VimbleRotateHelper::PlayTween() {
    Tweens* tweens = world().GetService<Tweens>();
    if (!tweens) return;
    // SetFullTurn keeps the plain angle difference, so going from 0 to 720 degrees makes two
    // turns.
    TweenHandle t = tweens->RotateLocal(transform(), EndingRotation, time).SetFullTurn();
    Shape(t, toTransform == ToTransform::RotateFrom);
}

}  // namespace clover
