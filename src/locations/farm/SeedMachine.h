#pragma once
// The seed machine: a seed bag let go over it tips in and loads it with its kind of seed
// (`mySeedIndex`, -1 while empty); the loaded machine then sows every plant bed it enters. Loading
// takes 4.5 s: 0.5 s to tip the bag, 4 s of pouring; the bag whose pouring ends last decides the
// kind, and the bag then drops back to the ground. Neither sowing nor loading uses anything up.

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class DragAndDropBrimlo;

class SeedMachine : public Component {
  public:
    int mySeedIndex = -1;
    Ref<ParticleSystem> mySeedParticles;  // played by a bed the machine sows
    Ref<DragAndDropBrimlo> tempDrag;

    static constexpr float kPourSeconds = 4;

    static void Describe(TypeBuilder<SeedMachine>& b);

    void Awake() override;
    // Only a bag let go while it already overlaps the machine is taken.
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerStay2D(Collider2D& other) override;
};

}  // namespace clover
