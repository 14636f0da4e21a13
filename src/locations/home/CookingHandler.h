#pragma once
// Marks a stove spot: a pan dropped on it while it is free goes onto it, and shows its food there
// if the stove is lit. It has no settings.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "items/DropReaction.h"

namespace clover {

class CookingHandler : public Component, public DropReaction {
  public:
    static void Describe(TypeBuilder<CookingHandler>&) {}

    // The pan has come to stand on this spot; a lit stove shows its food.
    void PanArrived(GameObject& pan);

    Stage stage() const override { return Stage::AfterBelt; }
    void ReactToDrop(GroundDetect& item, Collider2D& other) override;
};

}  // namespace clover
