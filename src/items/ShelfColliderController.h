#pragma once
// A shelf spot: takes one falling item at a time as its child. Solid while free, a trigger while
// busy, so other items fall through. A spot that belongs to the packing machine also runs the
// machine (its parent carries the machine's clip animation; the parent's children 1 and 2 carry its
// particle effects).

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class ShelfColliderController : public Component {
  public:
    bool isBusy = false;
    Ref<ParticleSystem> magicParticle;  // played when a tool is made on the spot

    static void Describe(TypeBuilder<ShelfColliderController>& b) {
        b.Field("isBusy", &ShelfColliderController::isBusy)
            .Field("magicParticle", &ShelfColliderController::magicParticle)
            .Op("PackingMachineWorking", &ShelfColliderController::PackingMachineWorking)
            .Op("CompleteAnimation", &ShelfColliderController::CompleteAnimation)
            .Keep("isBusy");
    }

    void Awake() override;
    // Runs the packing machine for 2 s.
    void PackingMachineWorking();
    void CompleteAnimation();

  private:
    void PlayMachineParticles(bool play);
};

}  // namespace clover
