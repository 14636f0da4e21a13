#pragma once
// A belt that carries the items resting on it into a packing machine at its end (the barn's). The
// place's controller implements it; an item riding the belt finds it in the scene each frame.

namespace clover {

class GameObject;

class ItemBelt {
  public:
    virtual ~ItemBelt() = default;
    virtual bool BeltRunning() const = 0;
    // `item` rode off the end of the belt; it has been switched off.
    virtual void TakePackedItem(GameObject& item) = 0;
};

}  // namespace clover
