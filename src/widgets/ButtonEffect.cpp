/*
 * Tilts a button, then leaves the swinging to Tweens.
 */
#include "widgets/ButtonEffect.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace clover {

namespace {
constexpr float kTiltDegrees = 5;
constexpr float kSwingDegreesPerSecond = 45;
}  // namespace

void ButtonEffect::Start() {
    transform().SetLocalRotationZ(transform().localRotationZ() + kTiltDegrees);
    // From 5 to -5 degrees is 10 degrees, about 0.22 seconds each way.
    if (Tweens* tweens = world().GetService<Tweens>())
        tweens->SwingLocalZ(transform(), -kTiltDegrees, kSwingDegreesPerSecond);
}

}  // namespace clover
