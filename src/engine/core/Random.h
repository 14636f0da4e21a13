#pragma once
// Uniform random numbers from a seedable source; one per world so runs can be replayed.

#include <cstdint>
#include <random>

namespace clover {

class Random {
  public:
    explicit Random(uint64_t seed = 12345) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }

    // In [0, 1].
    float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_); }
    // In [lo, hi] for floats.
    float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }
    // In [lo, hi) for integers; lo when the range is empty.
    int Range(int lo, int hi) {
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi - 1)(engine_);
    }

  private:
    std::mt19937_64 engine_;
};

}  // namespace clover
