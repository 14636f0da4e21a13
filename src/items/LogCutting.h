#pragma once
// The end of a hammer's work on a log lying on a chopping shelf spot: the log splits into the two
// halves of the yard's `logPrefabs`, which jump apart (223 units left and right, 150 down, in
// 0.5 s) and then fall to the ground; the hammer drops back at once. The hammer's clip animation
// calls this through its item body's `AnimationCompleted_CutLogInHalf` at the end of the clip.
//
// Layout at the call: the hammer H is a child of the log P, and P is the first child of the shelf
// spot S (the item body set this up when the hammer arrived and disabled S's collider). S is free
// again at once, but its collider stays off until the halves have landed their jumps; the uncut
// log is destroyed then.

namespace clover {

class GroundDetect;

class LogCutting {
  public:
    static void CutLogInHalf(GroundDetect& hammer);
};

}  // namespace clover
