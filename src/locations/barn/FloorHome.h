#pragma once
// Homes on the floor for what the barn makes: the loose wool and the eggs the hens lay start on
// the sheep's back or in a nest, but where the bin sends them back is the floor straight under
// that place, among the loose items. A nest holds one egg, and the hen may have laid the next one
// by the time an egg comes back.

namespace clover {

class GroundDetect;

// From now on the item's home is the floor (the middle of the ground band's height) straight
// under where it is now, under the drag-and-drop controller's ItemParent. Nothing changes when the
// scene has no ItemParent or no ground area.
void HomeOnTheFloor(GroundDetect& item);

}  // namespace clover
