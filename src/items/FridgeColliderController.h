#pragma once
// A fridge shelf spot: takes one fridge item at a time as its child; free again as soon as it has
// no child, however the item left.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class FridgeColliderController : public Component {
  public:
    bool isBusy = false;

    static void Describe(TypeBuilder<FridgeColliderController>& b) {
        b.Field("isBusy", &FridgeColliderController::isBusy).Keep("isBusy");
    }

    void Awake() override;
    void Update() override;
};

}  // namespace clover
