#pragma once
// Seeded random numbers and coloured noise. The generator is written out here rather than taken
// from <random> so that the same recipe gives the same bytes on every compiler and library.

#include <cstdint>

#include "Recipe.h"

namespace clover::sfx {

class Rng {
  public:
    explicit Rng(uint64_t seed);
    uint64_t Next();
    // In [0, 1).
    double Uniform();
    // In [-1, 1).
    double Signed() { return 2.0 * Uniform() - 1.0; }

    static uint64_t Mix(uint64_t a, uint64_t b);

  private:
    uint64_t state_;
};

class Noise {
  public:
    Noise(NoiseColor color, uint64_t seed);
    // Roughly within [-1, 1] for every colour.
    double Next();
    Rng& Random() { return rng_; }

  private:
    NoiseColor color_;
    Rng rng_;
    double pink_[7] = {};
    double brown_ = 0.0;
};

}  // namespace clover::sfx
