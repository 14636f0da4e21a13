/*
 * Spins a bus's wheels while a flag is set. RotateTyre sets or clears it, Update applies the turn
 * scaled by frame time, and AnimationCompleted clears it and hides the bus.
 */
#include "locations/town/RotateBusTyres.h"

#include <cmath>

#include "engine/core/World.h"

namespace clover {

void RotateBusTyres::Describe(TypeBuilder<RotateBusTyres>& b) {
    b.Field("tyres", &RotateBusTyres::tyres)
        .Property<bool>(
            "canRotate", [](const RotateBusTyres& r) { return r.canRotate_; },
            [](RotateBusTyres& r, bool v) { r.canRotate_ = v; })
        .Op("RotateTyre", &RotateBusTyres::RotateTyre)
        .Op("AnimationCompleted", &RotateBusTyres::AnimationCompleted);
}

void RotateBusTyres::Update() {
    if (!canRotate_) return;
    const float step = kDegreesPerSecond * world().time().deltaTime();
    for (const Ref<GameObject>& tyre : tyres)
        if (GameObject* w = tyre.Get()) {
            Transform& t = w->transform();
            // fmod keeps the sign, so -358 with a step of -4 becomes -2.
            t.SetLocalRotationZ(std::fmod(t.localRotationZ() + step, 360.0f));
        }
}

void RotateBusTyres::RotateTyre(int status) {
    canRotate_ = status == 1;
}

void RotateBusTyres::AnimationCompleted() {
    // Cleared before hiding, so a bus shown again starts with still wheels.
    canRotate_ = false;
    gameObject().SetActive(false);
}

}  // namespace clover
