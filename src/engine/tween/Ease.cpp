/*
 * Maps a progress t to an eased value without keeping any state. ApplyEase settles the ends first,
 * so the formulas see only 0 < t < 1 and u = 1 - t. Out forms are mostly the in form mirrored as 1
 * - f(u), and in-out forms run a half-size in curve up to 0.5 and its mirror after it.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace clover {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Overshoot of the back curves (about 10 %), and the larger one of the in-out form.
constexpr float kBack = 1.70158f;
// Each half of the in-out curve is scaled by 1/2, so kBack would overshoot by only about 5 %
// there; the larger value brings it back to about 10 %.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabola pieces that meet at 1, with low points of 0.75, 0.9375 and 0.984375 between the
// touches. For t = 0.5 the second applies: t becomes about -0.0455 and the result is about 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Pow2(float x) {
    return std::exp2(x);
}
float Cube(float x) {
    return x * x * x;
}
float Quart(float x) {
    return x * x * x * x;
}
float Quint(float x) {
    return x * x * x * x * x;
}

}  // namespace

float ApplyEase(Ease ease, float t) {
    if (!(t > 0)) return 0;  // also NaN
    // Punch ends where it began, at 0. Fixed ends also spare the expo curves a jump: InExpo's
    // formula would give 2^-10, about 0.001, at t = 0.
    if (t >= 1) return ease == Ease::Punch ? 0.0f : 1.0f;
    const float u = 1 - t;
    switch (ease) {
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - u * u;
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - (4 * u * u) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - u * u * u;
        case Ease::InOutCubic:
            // At t = 0.25 this gives 4 / 64 = 0.0625 and at 0.75 it gives 1 - 0.125 / 2 = 0.9375,
            // equally far from the other end.
            return t < 0.5f ? 4 * t * t * t : 1 - Cube(2 * u) / 2;
        case Ease::InQuart:
            return Quart(t);
        case Ease::OutQuart:
            return 1 - Quart(u);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * Quart(t) : 1 - Quart(2 * u) / 2;
        case Ease::InQuint:
            return Quint(t);
        case Ease::OutQuint:
            return 1 - Quint(u);
        case Ease::InOutQuint:
            return t < 0.5f ? 16 * Quint(t) : 1 - Quint(2 * u) / 2;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return (1 - std::cos(kPi * t)) / 2;
        case Ease::InExpo:
            return Pow2(10 * t - 10);
        case Ease::OutExpo:
            return 1 - Pow2(-10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? Pow2(20 * t - 10) / 2 : (2 - Pow2(10 - 20 * t)) / 2;
        case Ease::InCirc:
            // The early returns keep t inside 0..1, so the root never gets a negative argument.
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - u * u);
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - 4 * u * u) + 1) / 2;
        case Ease::Linear:
            return t;
        case Ease::Spring:
            // Overshoots, swings back and settles on the end value.
            return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(u, 2.2f) + t) *
                   (1 + 1.2f * u);
        case Ease::InBounce:
            return 1 - OutBounce(u);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        case Ease::InBack:
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack:
            return 1 + (kBack + 1) * -Cube(u) + kBack * u * u;
        case Ease::InOutBack:
            return t < 0.5f ? (4 * t * t * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                            : (4 * u * u * ((kBackInOut + 1) * -2 * u + kBackInOut) + 2) / 2;
        case Ease::InElastic:
            return -Pow2(10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
        case Ease::OutElastic:
            return Pow2(-10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
        case Ease::InOutElastic: {
            // The phase makes s = -1 at t = 0.5, so both halves give 0.5 there and join without a
            // step.
            const float s = std::sin((20 * t - 11.125f) * (2 * kPi / 4.5f));
            return t < 0.5f ? -Pow2(20 * t - 10) * s / 2 : Pow2(10 - 20 * t) * s / 2 + 1;
        }
        case Ease::Punch:
            // Two swings, the first towards the end value, fading out by the end.
            return std::sin(4 * kPi * t) * u * u;
    }
    // Reached only by a value that has no case above, which then runs linearly.
    return t;
}

}  // namespace clover
