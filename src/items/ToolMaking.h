#pragma once
// The end of a hammer's work on a brick lying on a shop shelf spot: the brick turns into the shop's
// tool, which then stands on the spot (the spot stays busy, and picking the tool up frees it); the
// magic particles play, "Happy" sounds, and the hammer drops back. The hammer's clip animation
// calls this through its item body's `AnimationCompleted_MakeTool` at the end of the clip.
//
// Layout at the call: the hammer H is a child of the brick P, and P is the first child of the
// shelf spot S (the item body set this up when the hammer arrived and disabled S's collider). A
// child may have pulled the hammer or the brick away while the clip played: then no tool is made,
// the hammer still drops back, and every spot left with its collider off is switched on again.

namespace clover {

class GroundDetect;

class ToolMaking {
  public:
    static void MakeTool(GroundDetect& hammer);
};

}  // namespace clover
