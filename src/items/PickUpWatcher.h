#pragma once
// A place that hears of every pick-up in its scene, after the item's own reactions (the barn
// notes that the milk bottle has left its spot). A component of the place's scene implements it;
// the drag-and-drop controller finds every one in the scene at each pick-up.

namespace clover {

class GameObject;

class PickUpWatcher {
  public:
    virtual ~PickUpWatcher() = default;
    virtual void ItemPickedUp(GameObject& item) = 0;
};

}  // namespace clover
