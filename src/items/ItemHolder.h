#pragma once
// A spot that holds one item for someone (a character's hand, mask, hat or glasses holder): the
// item names the spot that holds it (GroundDetect::pickedBy), and picking the item up again frees
// the spot. The characters' holder spots are the ones the game has.

#include "engine/core/Component.h"

namespace clover {

class ItemHolder : public Component {
  public:
    bool isPickingItem = false;  // holds an item
};

}  // namespace clover
