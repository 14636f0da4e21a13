#pragma once
// Marks the shop's bread machine and keeps its state. A wheat bag dropped on it goes in and sets
// `isBreadAvailable`; the next bake turns it into a loaf and clears it. While `smoke` plays, the
// machine is baking.

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "items/DropReaction.h"

namespace clover {

class BreadMaker : public Component, public DropReaction {
  public:
    bool isBreadAvailable = false;
    Ref<ParticleSystem> smoke;

    static void Describe(TypeBuilder<BreadMaker>& b) {
        b.Field("isBreadAvailable", &BreadMaker::isBreadAvailable)
            .Field("smoke", &BreadMaker::smoke)
            .Keep("isBreadAvailable");  // wheat put in stays in the machine between visits
    }

    Stage stage() const override { return Stage::AfterBin; }
    void ReactToDrop(GroundDetect& item, Collider2D& other) override;
};

}  // namespace clover
