/*
 * Filters a voice one sample at a time with coefficients that follow the recipe's frequency
 * curves. FilterStage::Process recomputes them through Refresh at intervals, then runs the sample
 * through one biquad, a one-pole filter or three parallel biquads for formants. Filter memory is
 * kept across refreshes, so a moving frequency does not restart the filter, and samples must be
 * passed in order.
 */
#include "Filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace clover::sfx {

namespace {

constexpr int kRefreshSamples = 16;
// Bandwidths (Hz) of the three formants and their levels relative to the first.
constexpr double kFormantWidth[3] = {90.0, 110.0, 160.0};
// Process uses these as weights when it sums the three bands, so higher formants come out quieter.
constexpr double kFormantLevel[3] = {1.0, 0.55, 0.3};

// The upper limit stays below half the sample rate, which keeps the angle w under pi and its sine
// positive. The lower limit keeps the frequency above zero.
double ClampFreq(double f) {
    return std::clamp(f, 10.0, 0.45 * kSampleRate);
}

}  // namespace

// Dividing by a0 here lets Process leave it out. z1_ and z2_ are not touched.
void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::SetLowpass(double freq, double q) {
    const double w = 2.0 * std::numbers::pi * ClampFreq(freq) / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetHighpass(double freq, double q) {
    const double w = 2.0 * std::numbers::pi * ClampFreq(freq) / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetBandpass(double freq, double q) {
    const double w = 2.0 * std::numbers::pi * ClampFreq(freq) / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
    Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

double Biquad::Process(double x) {
    // Transposed direct form II.
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
}

// The filter is held by reference and must outlive the stage.
FilterStage::FilterStage(const Filter& filter, double period) : filter_(filter), period_(period) {}

void FilterStage::Refresh(double seconds) {
    // With a period of 2 s, time 5 s reads the curves at 1 s.
    const double t = period_ > 0.0 ? std::fmod(seconds, period_) : seconds;
    switch (filter_.kind) {
        case FilterKind::Lowpass:
            biquad_[0].SetLowpass(filter_.freq.At(t), filter_.q);
            break;
        case FilterKind::Highpass:
            biquad_[0].SetHighpass(filter_.freq.At(t), filter_.q);
            break;
        case FilterKind::Bandpass:
            biquad_[0].SetBandpass(filter_.freq.At(t), filter_.q);
            break;
        case FilterKind::Lowpass1:
        case FilterKind::Highpass1:
            onePoleCoeff_ = 1.0 - std::exp(-2.0 * std::numbers::pi * ClampFreq(filter_.freq.At(t)) /
                                           kSampleRate);
            break;
        case FilterKind::Formant:
            for (int k = 0; k < 3; ++k) {
                const double f = filter_.formant[k].At(t) * filter_.formantScale;
                // Q is centre over width. The scale is in both, so "a" has 730 / 90, about 8.1,
                // for its first formant at any scale, and the bands widen as they move up.
                biquad_[k].SetBandpass(f, f / (kFormantWidth[k] * filter_.formantScale));
            }
            break;
    }
}

double FilterStage::Process(double x, double seconds) {
    // Starts at 0, so the first sample sets the coefficients before they are used. After that a
    // refresh comes on every 16th call.
    if (countdown_-- <= 0) {
        Refresh(seconds);
        countdown_ = kRefreshSamples - 1;
    }
    switch (filter_.kind) {
        case FilterKind::Lowpass:
        case FilterKind::Highpass:
        case FilterKind::Bandpass:
            return biquad_[0].Process(x);
        case FilterKind::Lowpass1:
            onePoleState_ += onePoleCoeff_ * (x - onePoleState_);
            return onePoleState_;
        case FilterKind::Highpass1:
            onePoleState_ += onePoleCoeff_ * (x - onePoleState_);
            // The high-pass output is what the low-pass leaves over.
            return x - onePoleState_;
        case FilterKind::Formant: {
            double y = 0.0;
            for (int k = 0; k < 3; ++k) y += kFormantLevel[k] * biquad_[k].Process(x);
            return y;
        }
    }
    return x;
}

}  // namespace clover::sfx
