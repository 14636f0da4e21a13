#pragma once
// A seed bag: which plant its seeds grow into (an index into the yard's `grownflowers`) and the
// seeds falling from it. Data only; plant beds and the seed machine read it, and picking the bag up
// stops its seeds.

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "items/CarryReaction.h"

namespace clover {

class SeedManager : public Component, public CarryReaction {
  public:
    int mySeedIndex = 0;
    Ref<ParticleSystem> mySeedParticles;

    static void Describe(TypeBuilder<SeedManager>& b) {
        b.Field("mySeedIndex", &SeedManager::mySeedIndex)
            .Field("mySeedParticles", &SeedManager::mySeedParticles);
    }

    void PickUpStarts(DragAndDropBrimlo&) override {
        if (ParticleSystem* seeds = mySeedParticles.Get()) seeds->Stop();
    }
};

}  // namespace clover
