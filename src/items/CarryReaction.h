#pragma once
// What an item's own parts do when a child picks it up and lets it go: a watering can stops
// pouring, a seed bag's seeds stop falling, a character stands up, a dress unfolds while carried
// and folds again when dropped. A component on the item implements it; the drag-and-drop
// controller calls every one the item has, in component order: `PickUpStarts` as the pick-up
// begins, before the item leaves its place; `PickedUp` once it hangs from the pointer as a
// trigger; `Dropped` as it is let go (not for an item kept inside its own area).

namespace clover {

class DragAndDropBrimlo;

class CarryReaction {
  public:
    virtual ~CarryReaction() = default;
    virtual void PickUpStarts(DragAndDropBrimlo& /*drag*/) {}
    virtual void PickedUp(DragAndDropBrimlo& /*drag*/) {}
    virtual void Dropped(DragAndDropBrimlo& /*drag*/) {}
};

}  // namespace clover
