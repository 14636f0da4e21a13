#pragma once
// Marks the shop's bread machine and keeps its state. A wheat bag that goes in sets
// `isBreadAvailable`; the next bake turns it into a loaf and clears it. While `smoke` plays, the
// machine is baking.

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class BreadMaker : public Component {
  public:
    bool isBreadAvailable = false;
    Ref<ParticleSystem> smoke;

    static void Describe(TypeBuilder<BreadMaker>& b) {
        b.Field("isBreadAvailable", &BreadMaker::isBreadAvailable)
            .Field("smoke", &BreadMaker::smoke)
            .Keep("isBreadAvailable");  // wheat put in stays in the machine between visits
    }
};

}  // namespace clover
