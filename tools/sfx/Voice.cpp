/*
 * Renders one layer sounding into raw samples. The constructor sets up the state of each partial
 * and, for a looping tone, retunes it to the loop; Render then walks the samples, passing each
 * source value through the filters before level and tremolo scale it. Phases, partial fades,
 * crackle and noise carry over from sample to sample and are not reset, so a second Render would
 * continue mid-sound. The Layer is held by reference and must outlive the Voice.
 */
#include "Voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Filter.h"

namespace clover::sfx {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDeclick = 0.0015;  // seconds of ramp at each end of every voice

// Harmonics fade out smoothly as they near the layer's brightness limit, so a sweeping pitch
// never switches a harmonic on or off with a click.
double HarmonicWeight(double freq, double limit) {
    // With a limit of 10000 Hz the knee is 6000: 5000 keeps weight 1, 8000 gives x = 0.5 and
    // weight 0.5, and 10000 gives 0.
    if (freq >= limit) return 0.0;
    const double knee = 0.6 * limit;
    if (freq <= knee) return 1.0;
    const double x = (freq - knee) / (limit - knee);
    const double c = std::cos(0.5 * std::numbers::pi * x);
    return c * c;
}

// A squared fall from 1 to 0, so halfway through a release the level is already 0.25. The clamp
// holds it at 0 past the end.
double Release(double x) {
    const double r = 1.0 - std::clamp(x, 0.0, 1.0);
    return r * r;
}

}  // namespace

Voice::Voice(const Layer& layer, const VoiceParams& params)
    : layer_(layer), params_(params), noise_(layer.color, params.seed) {
    partialPhase_.assign(layer_.partials.size(), 0.0);
    for (const Partial& p : layer_.partials) {
        partialRatio_.push_back(p.ratio);
        partialFade_.push_back(1.0);
        // The decay is a time constant: applying this factor once per sample leaves 1/e of the
        // amplitude after p.decay seconds. Zero means the partial does not decay.
        partialFadeStep_.push_back(p.decay > 0.0 ? std::exp(-1.0 / (p.decay * kSampleRate)) : 1.0);
    }
    // Must come last, because it rewrites the ratios filled in above.
    if (params_.continuous && layer_.kind == LayerKind::Tone) FitToLoop();
}

// Counts the cycles in one period by trapezoid integration of the frequency, then scales to the
// nearest whole number, at least one. With 220.4 cycles fitFactor_ becomes 220 / 220.4, and a
// partial at ratio 2.003 gets round(440.66) = 441 cycles, so its ratio becomes 441 / 220. Without
// this the tail would be out of step with the head.
void Voice::FitToLoop() {
    constexpr double kStep = 0.0005;
    double cycles = 0.0;
    for (double t = 0.0; t < params_.period; t += kStep) {
        const double h = std::min(kStep, params_.period - t);
        cycles += 0.5 * h * (InstantFreq(t) + InstantFreq(t + h));
    }
    if (cycles <= 0.0) return;
    const double whole = std::max(1.0, std::round(cycles));
    fitFactor_ = whole / cycles;
    for (double& ratio : partialRatio_) ratio = std::max(1.0, std::round(ratio * whole)) / whole;
}

double Voice::InstantFreq(double t) const {
    const double tc = Wrapped(t);
    double freq = params_.noteFreq ? *params_.noteFreq : layer_.freq.At(tc);
    double semis = layer_.bend.At(tc);
    const Vibrato& vib = layer_.vibrato;
    if (vib.rate > 0.0 && vib.depth > 0.0 && t > vib.delay) {
        const double since = t - vib.delay;
        const double swell = std::min(1.0, since / 0.15);
        semis += vib.depth * swell * std::sin(kTwoPi * Snapped(vib.rate) * since);
    }
    freq *= params_.pitch;
    // Bend and vibrato add up in semitones, so 12 of them double the frequency.
    return semis == 0.0 ? freq : freq * std::pow(2.0, semis / 12.0);
}

double Voice::Wrapped(double t) const {
    return params_.continuous && params_.period > 0.0 ? std::fmod(t, params_.period) : t;
}

double Voice::Snapped(double rate) const {
    if (!params_.continuous || params_.period <= 0.0 || rate <= 0.0) return rate;
    return std::max(1.0, std::round(rate * params_.period)) / params_.period;
}

double Voice::Tone(double t, double dt) {
    const double freq = InstantFreq(t) * fitFactor_;
    const double limit = std::min(layer_.maxHarmonic, 0.45 * kSampleRate);

    double value = 0.0;
    if (!layer_.partials.empty()) {
        double total = 0.0;
        for (size_t i = 0; i < layer_.partials.size(); ++i) {
            const Partial& p = layer_.partials[i];
            const double amp =
                p.amp * partialFade_[i] * HarmonicWeight(freq * partialRatio_[i], limit);
            value += amp * std::sin(partialPhase_[i]);
            // The total uses undecayed amplitudes, so fading partials make the tone quieter
            // instead of being scaled back up.
            total += p.amp;
            partialFade_[i] *= partialFadeStep_[i];
            // Each partial keeps its own phase: phase_ times a fractional ratio would jump
            // whenever phase_ wraps.
            partialPhase_[i] += kTwoPi * freq * partialRatio_[i] * dt;
            if (partialPhase_[i] >= kTwoPi) partialPhase_[i] = std::fmod(partialPhase_[i], kTwoPi);
        }
        value /= std::max(total, 1e-9);
    } else if (layer_.wave == Wave::Sine) {
        value = std::sin(phase_);
    } else {
        // Band-limited by summing harmonics; sin(k x) comes from the Chebyshev recurrence.
        const double s1 = std::sin(phase_), c2 = 2.0 * std::cos(phase_);
        double prev = 0.0, cur = s1;
        const bool oddOnly = layer_.wave != Wave::Saw;
        for (int k = 1; k * freq < limit; ++k) {
            if (!oddOnly || (k & 1)) {
                const double w = HarmonicWeight(k * freq, limit);
                double amp = 1.0 / k;
                // Triangle harmonics alternate in sign and fall with the square: k = 1, 3, 5 give
                // 1, -1/9, 1/25.
                if (layer_.wave == Wave::Triangle) amp = ((k / 2) % 2 ? -1.0 : 1.0) / (k * k);
                value += w * amp * cur;
            }
            // sin((k+1)x) = 2 cos(x) sin(kx) - sin((k-1)x). This must also run for skipped even
            // harmonics, since each step needs the two before it.
            const double next = c2 * cur - prev;
            prev = cur;
            cur = next;
        }
        value *= layer_.wave == Wave::Saw      ? 2.0 / std::numbers::pi
                 : layer_.wave == Wave::Square ? 4.0 / std::numbers::pi
                                               : 8.0 / (std::numbers::pi * std::numbers::pi);
    }
    phase_ += kTwoPi * freq * dt;
    if (phase_ >= kTwoPi) phase_ = std::fmod(phase_, kTwoPi);
    // Dividing by tanh(drive) keeps full scale at full scale: with drive 2, an input of 1 stays 1
    // while 0.5 rises to about 0.79.
    if (layer_.drive > 0.0) value = std::tanh(layer_.drive * value) / std::tanh(layer_.drive);
    return value;
}

double Voice::Source(double t, double dt) {
    switch (layer_.kind) {
        case LayerKind::Tone:
            return Tone(t, dt);
        case LayerKind::Noise:
            return noise_.Next();
        case LayerKind::Crackle: {
            // Pops arrive at random (on average `rate` a second), each a burst of noise that dies
            // away with the grain's time constant.
            if (noise_.Random().Uniform() < layer_.rate * dt) {
                crackle_ += 0.3 + 0.7 * noise_.Random().Uniform();
            }
            const double value = noise_.Next() * crackle_;
            crackle_ *= std::exp(-dt / layer_.grain);
            return value;
        }
    }
    return 0.0;
}

double Voice::EnvelopeLevel(double t) const {
    if (!layer_.envelope) {
        // A plain gate: the default attack and release.
        const Envelope plain;
        const double attack = std::min(1.0, t / plain.attack);
        return t < params_.gate ? attack : attack * Release((t - params_.gate) / plain.release);
    }
    const Envelope& e = *layer_.envelope;
    auto held = [&](double x) {
        const double attack = e.attack > 0.0 ? std::min(1.0, x / e.attack) : 1.0;
        const double after = std::max(0.0, x - e.attack);
        if (e.kind == EnvelopeKind::Decay) return attack * std::exp(-after / e.decay);
        if (after < e.decay) return attack * (1.0 - (1.0 - e.sustain) * after / e.decay);
        return attack * e.sustain;
    };
    switch (e.kind) {
        case EnvelopeKind::Points:
            return e.points.At(t);
        case EnvelopeKind::Adsr:
        case EnvelopeKind::Decay:
            if (t < params_.gate) return held(t);
            // The release scales the level reached at the gate: if a 0.1 second attack is cut at
            // 0.05, the fade starts from 0.5 without a jump.
            return e.release > 0.0 ? held(params_.gate) * Release((t - params_.gate) / e.release)
                                   : 0.0;
    }
    return 1.0;
}

double Voice::Level(double t) const {
    if (params_.continuous) {
        // The tail [period, period + crossfade] lands on the head once wrapped: tones are in step
        // with themselves there and fade linearly; noise is not, so it keeps its power instead.
        const double x = params_.crossfade;
        const bool linear = layer_.kind == LayerKind::Tone;
        // At mid-fade the linear gains 0.5 and 0.5 add up to 1, while the sine gains of about
        // 0.707 have squares that add up to 1.
        auto fade = [&](double u) { return linear ? u : std::sin(0.5 * std::numbers::pi * u); };
        if (t < x) return fade(t / x);
        if (t > params_.period) return fade(1.0 - (t - params_.period) / x);
        return 1.0;
    }
    double level = EnvelopeLevel(t);
    // The smallest ramp wins, so a voice of 2 milliseconds peaks at about two thirds of its level.
    level *= std::min({1.0, t / kDeclick, (params_.duration - t) / kDeclick});
    return std::max(0.0, level);
}

std::vector<double> Voice::Render() {
    const size_t count = static_cast<size_t>(std::llround(params_.duration * kSampleRate));
    std::vector<double> out(count);
    std::vector<FilterStage> stages;
    const double curvePeriod = params_.continuous ? params_.period : 0.0;
    for (const Filter& f : layer_.filters) stages.emplace_back(f, curvePeriod);

    const double dt = 1.0 / kSampleRate;
    const Tremolo& trem = layer_.tremolo;
    const double tremRate = Snapped(trem.rate);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) * dt;
        double x = Source(t, dt);
        for (FilterStage& stage : stages) x = stage.Process(x, t);
        double level = Level(t) * params_.gain * layer_.gain;
        if (trem.depth > 0.0 && tremRate > 0.0) {
            // Swings between 1 and 1 - depth, starting at 1.
            level *= 1.0 - trem.depth * 0.5 * (1.0 - std::cos(kTwoPi * tremRate * t));
        }
        out[i] = x * level;
    }
    return out;
}

}  // namespace clover::sfx
