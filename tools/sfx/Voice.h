#pragma once
// One sounding of a layer: a single note, repeat or the whole layer, rendered on its own so that
// its envelope, filters and noise start fresh.

#include <cstdint>
#include <optional>
#include <vector>

#include "Noise.h"
#include "Recipe.h"

namespace clover::sfx {

struct VoiceParams {
    double duration = 0.0;           // seconds, release included
    double gate = 0.0;               // seconds until the release begins
    std::optional<double> noteFreq;  // replaces the layer's own frequency curve
    double pitch = 1.0;              // frequency factor
    double gain = 1.0;
    uint64_t seed = 0;
    // A continuous voice runs through a whole loop of `period` seconds plus `crossfade`; its
    // ends fade into each other once the loop is wrapped, and its curves and rates repeat.
    bool continuous = false;
    double period = 0.0;
    double crossfade = 0.0;
};

class Voice {
  public:
    Voice(const Layer& layer, const VoiceParams& params);
    std::vector<double> Render();

  private:
    double Source(double t, double dt);
    double Tone(double t, double dt);
    double InstantFreq(double t) const;
    void FitToLoop();
    double Level(double t) const;
    double EnvelopeLevel(double t) const;
    double Wrapped(double t) const;
    double Snapped(double rate) const;

    const Layer& layer_;
    VoiceParams params_;
    // A continuous tone is nudged so that it and each partial make whole cycles in one loop.
    double fitFactor_ = 1.0;
    std::vector<double> partialRatio_;
    double phase_ = 0.0;
    std::vector<double> partialPhase_;
    std::vector<double> partialFade_;      // each partial's own decay so far
    std::vector<double> partialFadeStep_;  // per sample
    Noise noise_;
    double crackle_ = 0.0;
};

}  // namespace clover::sfx
