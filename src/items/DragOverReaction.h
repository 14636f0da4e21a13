#pragma once
// What a carried item does while it is dragged over something: a juice glass over a drum fills
// with the drum's juice. A component on the item implements it; the item calls it on each physics
// step of an overlap while it is the one being dragged (`entering`), and when the overlap ends.

namespace clover {

class GameObject;
class GroundDetect;

class DragOverReaction {
  public:
    virtual ~DragOverReaction() = default;
    virtual void DraggedOver(GroundDetect& item, GameObject& other, bool entering) = 0;
    // The work that DraggedOver starts, by its index (the item's JuiceLayerWorking operation).
    virtual void Work(GroundDetect& item, int index) = 0;
};

}  // namespace clover
