#pragma once
// A no-ground zone: a rectangle between two corner markers where characters may not come to rest
// (a piece of furniture drawn in the background). The corners are read afresh at every test, so a
// zone may move with its objects.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class NotGround : public Component {
  public:
    Ref<GameObject> upperBound;  // upper right corner
    Ref<GameObject> lowerBound;  // lower left corner

    static void Describe(TypeBuilder<NotGround>& b) {
        b.Field("upperBound", &NotGround::upperBound).Field("lowerBound", &NotGround::lowerBound);
    }
};

}  // namespace clover
