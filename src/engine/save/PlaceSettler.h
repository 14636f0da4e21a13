#pragma once
// Brings a place that is being left to where it would come to rest, so that what it keeps is the
// child's work and never an action's middle (a button or collider switched off for a moment, a
// machine half way through, a bag tipped over a bed).
//
// Settle runs, in rounds until nothing more happens (at most kRounds): every component's Settle
// (its routines, delayed calls and Update-driven work finished at once), then every tween of the
// place that ends, run to its end with its callbacks. It changes the live place, so it is called
// only when the place is about to go: on leaving it and when the game closes, never while the
// child is still in it. Objects that survive scene changes are left alone.

namespace clover {

class World;

class PlaceSettler {
  public:
    static constexpr int kRounds = 8;

    // Returns the rounds in which something was still under way.
    static int Settle(World& world);
};

}  // namespace clover
