#pragma once
// An item on the barn's conveyor belt: dropped over the belt it settles on the belt's line once
// per stay, then rides along (two local units a frame at 60 frames a second) while the place's
// belt runs, and off the end into the packing machine (see ItemBelt).

namespace clover {

class GameObject;
class GroundDetect;

class BeltRide {
  public:
    // Onto `belt` when it is the belt and the item is not already settling there.
    static void RideOnto(GroundDetect& item, GameObject& belt);
    // The item's overlap with `other` ended: over the belt again, it settles again.
    static void Left(GroundDetect& item, GameObject& other);
    // Each frame: one step along the running belt.
    static void Step(GroundDetect& item);
};

}  // namespace clover
