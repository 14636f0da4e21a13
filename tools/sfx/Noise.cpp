/*
 * Produces repeatable pseudo-random numbers and shapes them into white, pink or brown noise. Each
 * Noise owns its generator and takes one white value per sample; the pink and brown cases also
 * carry filter state from sample to sample, so the output depends on the seed and the number of
 * calls before it.
 */
#include "Noise.h"

namespace clover::sfx {

namespace {

uint64_t SplitMix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace

Rng::Rng(uint64_t seed) : state_(SplitMix(seed)) {
    // The shifts and xors turn a zero state into zero again, so the generator would return 0
    // forever.
    if (state_ == 0) state_ = 0x2545f4914f6cdd1dull;
}

uint64_t Rng::Next() {
    // xorshift64*
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545f4914f6cdd1dull;
}

double Rng::Uniform() {
    // The top 53 bits fit a double exactly. Scaling by 2^-53 puts the largest value just below 1.
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

// b is hashed before it meets a, so swapping the arguments gives a different seed in general.
uint64_t Rng::Mix(uint64_t a, uint64_t b) {
    return SplitMix(a ^ SplitMix(b + 0x632be59bd9b4e019ull));
}

Noise::Noise(NoiseColor color, uint64_t seed) : color_(color), rng_(seed) {}

double Noise::Next() {
    const double white = rng_.Signed();
    switch (color_) {
        case NoiseColor::White:
            return white;
        case NoiseColor::Pink: {
            // Paul Kellet's filter bank: close to -3 dB per octave across the audible band.
            double* b = pink_;
            b[0] = 0.99886 * b[0] + white * 0.0555179;
            b[1] = 0.99332 * b[1] + white * 0.0750759;
            b[2] = 0.96900 * b[2] + white * 0.1538520;
            b[3] = 0.86650 * b[3] + white * 0.3104856;
            b[4] = 0.55000 * b[4] + white * 0.5329522;
            b[5] = -0.7616 * b[5] - white * 0.0168980;
            // b[6] is added before it is updated below, so it contributes the previous sample's
            // white value.
            const double pink = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + white * 0.5362;
            b[6] = white * 0.115926;
            return pink * 0.2;
        }
        case NoiseColor::Brown:
            // Leaky so that it cannot wander off into a DC offset.
            brown_ = (brown_ + 0.02 * white) / 1.02;
            return brown_ * 3.5;
    }
    return white;
}

}  // namespace clover::sfx
