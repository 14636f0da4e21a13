/*
 * Makes a two-axis move tween when the component starts, or on a PlayTween call if playOnce holds
 * the start back. Shape then adds delay, curve, loops and direction. A world without the tween
 * service leaves the object where it is.
 */
#include "widgets/VimbleMoveHelper.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace clover {

namespace {
// Held through the world's Shared store and not in a static, so two worlds in one process each
// begin with true.
struct MoveOnce {
    bool playTweenForOnce = true;
};
}  // namespace

void VimbleMoveHelper::Describe(TypeBuilder<VimbleMoveHelper>& b) {
    b.Field("EaseType", &VimbleMoveHelper::EaseType)
        .Field("loopType", &VimbleMoveHelper::loopType)
        .Field("toTransform", &VimbleMoveHelper::toTransform)
        .Field("EndPoint", &VimbleMoveHelper::EndPoint)
        .Field("time", &VimbleMoveHelper::time)
        .Field("delay", &VimbleMoveHelper::delay)
        .Field("playOnce", &VimbleMoveHelper::playOnce)
        .Field("islocal", &VimbleMoveHelper::islocal)
        .Op("PlayTween", &VimbleMoveHelper::PlayTween);
}

bool& VimbleMoveHelper::playTweenForOnce(World& world) {
    return world.Shared<MoveOnce>().playTweenForOnce;
}

void VimbleMoveHelper::Start() {
    if (!playOnce) PlayTween();
}

void VimbleMoveHelper::Update() {
    bool& once = playTweenForOnce(world());
    if (once) once = false;
}

void VimbleMoveHelper::PlayTween() {
    Tweens* tweens = world().GetService<Tweens>();
    if (!tweens) return;
    Vec2 end{EndPoint.x, EndPoint.y};
    TweenHandle t =
        islocal ? tweens->MoveLocal(transform(), end, time) : tweens->Move(transform(), end, time);
    Shape(t, toTransform == ToTransform::MoveFrom);
}

}  // namespace clover
