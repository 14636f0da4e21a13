#pragma once
// What an item does with what it overlaps. Just dropped (the drag-and-drop controller's
// `recenetDropObject`), on each physics step of an overlap and in this order: a bin takes it (it
// shrinks away and comes home); the place's reactions after the bin; a hammer on a log or brick
// lying on a shelf spot starts working it (without its clip nothing after this runs); goods on the
// packing machine's busy spot slide into its box; the place's reactions after the packing box; the
// belt takes it; the place's last reactions (see DropReaction). While dragged, the item's own
// DragOverReactions hear of each overlap and of its end.

namespace clover {

class Collider2D;
class GameObject;
class GroundDetect;

class DropRules {
  public:
    static void Overlap(GroundDetect& item, Collider2D& other);
    static void OverlapEnded(GroundDetect& item, Collider2D& other);

  private:
    static void DropIntoBin(GroundDetect& item, Collider2D& other);
    // False when the rest of the step must not run.
    static bool HammerOnShelfSpot(GroundDetect& item, Collider2D& other);
    static void IntoPackingBox(GroundDetect& item, GameObject& spot);
    static void DraggedOver(GroundDetect& item, GameObject& other, bool entering);
};

}  // namespace clover
