#pragma once
// What a place adds to the reactions of an item just let go over something: the bread machine
// takes a wheat bag, a stove takes a pan, the spot under the farm's tap takes the watering can. A
// component implements it on the object the item overlaps, or on the item itself; on each physics
// step while the item is the one just dropped, it tries the reactions of both (the other object's
// first, in component order) at the stage each names among its own rules: the bin, then the
// hammer and the packing box, then the belt.

namespace clover {

class Collider2D;
class GroundDetect;

class DropReaction {
  public:
    enum class Stage { AfterBin, AfterPackingBox, AfterBelt };

    virtual ~DropReaction() = default;
    virtual Stage stage() const = 0;
    // `item` lies over `other`'s object; one of the two carries this reaction.
    virtual void ReactToDrop(GroundDetect& item, Collider2D& other) = 0;
};

}  // namespace clover
