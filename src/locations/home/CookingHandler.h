#pragma once
// Marks a stove spot: a pan dropped on it while it is free goes onto it (the item body does the
// move). It has no settings.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class CookingHandler : public Component {
  public:
    static void Describe(TypeBuilder<CookingHandler>&) {}

    // The pan has come to stand on this spot; a lit stove shows its food.
    void PanArrived(GameObject& pan);
};

}  // namespace clover
