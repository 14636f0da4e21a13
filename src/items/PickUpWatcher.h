#pragma once
// A place that hears of every pick-up in its scene, after the item's own reactions (the barn
// notes that the milk bottle has left its spot). A component of the place's scene implements it;
// the drag-and-drop controller finds every one in the scene at each pick-up.

namespace clover {

class DragAndDropBrimlo;
class GameObject;

class PickUpWatcher {
  public:
    virtual ~PickUpWatcher() = default;
    // `drag.draggedObjectParentReferance` is where the item was taken from.
    virtual void ItemPickedUp(DragAndDropBrimlo& drag, GameObject& item) = 0;
};

}  // namespace clover
