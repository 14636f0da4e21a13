#pragma once
// A hammer at work: dropped on a log or brick lying on a shelf spot, it hangs on the piece (a child
// of the piece, which is the spot's first child), its clip plays and the spot's collider is off
// until the clip's last event splits the log or makes the tool (LogCutting, ToolMaking).
//
// A child who picks up the hammer, or the piece from under it, before that ends the work there: the
// clip and "HammerHit" stop, the piece stays whole, the hammer is a loose item again and the spot's
// collider comes back on, so that the piece can be put back and worked again.

namespace clover {

class GameObject;
class GroundDetect;
class Transform;

class HammerWork {
  public:
    // Called as `picked` is picked up, while it is still where it lay.
    static void StopOnPickUp(GameObject& picked);
    // The hammer working `piece` now, when `piece` lies first on a shelf spot; null otherwise.
    static GroundDetect* HammerOn(Transform& piece);
};

}  // namespace clover
