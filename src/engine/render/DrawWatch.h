#pragma once
// Knows whether the picture of a world would differ from the last one drawn, so that a window can
// skip drawing and presenting frames in which nothing a child could see changed.
//
// It signs what the drawing reads, in drawing order: for every active object that draws something
// itself or below it, its identity and its transform's version (a later change of any ancestor
// shows as that ancestor's version, a new parent or sibling order as a new sequence), the drawn
// fields of its shown images and texts, a particle system with live particles (always changed),
// the main camera's place, size and background, the ad card and banners on show, and the output's
// size. What draws nothing (hidden pictures, empty helpers) may change unseen.
// Components never report anything; a tween or clip changes what it touches and so is seen.
//
//   DrawWatch watch;
//   if (watch.Changed(world, width, height)) { draw; present; }

#include <cstdint>

namespace clover {

class World;

class DrawWatch {
  public:
    // True (and remembered as drawn) when the picture for an output `width`×`height` pixels
    // would differ from the last one this returned true for, or after Invalidate.
    bool Changed(const World& world, int width, int height);
    // The next Changed returns true (a window exposed or resized, an input event).
    void Invalidate() { invalid_ = true; }

    // The signature of the picture now: equal signatures draw equal pictures.
    static uint64_t Signature(const World& world, int width, int height);

  private:
    uint64_t last_ = 0;
    bool invalid_ = true;
};

}  // namespace clover
