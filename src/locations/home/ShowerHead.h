#pragma once
// The bathroom's shower: a tap on it turns its water and the "Shower" sound on or off.

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class ShowerHead : public Component {
  public:
    Ref<ParticleSystem> water;

    static void Describe(TypeBuilder<ShowerHead>& b) {
        b.Field("water", &ShowerHead::water).Op("ShowerClicked", &ShowerHead::ShowerClicked);
    }

    void ShowerClicked();
};

}  // namespace clover
