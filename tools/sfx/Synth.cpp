/*
 * Turns a recipe into finished samples in one pass. Each layer is expanded into timed voices,
 * whose samples are added into one double-precision mix; the mix is then filtered, faded unless it
 * loops, and scaled to the requested peak. Scaling comes last because filters and fades change the
 * peak. Seeds derive from the recipe's seed, the layer's index and the voice's position, so
 * reordering layers changes their random detail.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Filter.h"
#include "Noise.h"
#include "Voice.h"

namespace clover::sfx {

namespace {

// `start` is in seconds from the start of the sound; time jitter can push it below zero.
struct ScheduledVoice {
    double start = 0.0;
    VoiceParams params;
};

// A Points envelope gets no release because its curve already describes the ending. A layer
// without an envelope uses the default 0.02 s.
double ReleaseOf(const Layer& layer) {
    if (!layer.envelope) return Envelope{}.release;
    return layer.envelope->kind == EnvelopeKind::Points ? 0.0 : layer.envelope->release;
}

std::vector<ScheduledVoice> Schedule(const Recipe& recipe, const Layer& layer, size_t index) {
    const uint64_t layerSeed = Rng::Mix(recipe.seed, index);
    Rng jitter(Rng::Mix(layerSeed, 0xfeed));
    const Repeat& rep = layer.repeat;
    const double release = ReleaseOf(layer);
    const bool points = layer.envelope && layer.envelope->kind == EnvelopeKind::Points;

    std::vector<ScheduledVoice> voices;
    auto add = [&](ScheduledVoice v) {
        v.params.seed = Rng::Mix(layerSeed, voices.size() + 1);
        voices.push_back(v);
    };

    // Only a plain layer that fills the whole loop qualifies; a duration, repeats, notes or a late
    // start each need separately placed voices.
    const bool continuous = recipe.loop && !layer.duration && rep.count == 1 &&
                            layer.notes.empty() && layer.start == 0.0;
    if (continuous) {
        ScheduledVoice v;
        v.params.continuous = true;
        v.params.period = recipe.length;
        v.params.crossfade = recipe.crossfade;
        // Gate equals duration, so no release falls inside the voice. A 2 s loop with a 0.25 s
        // crossfade asks for 2.25 s.
        v.params.duration = v.params.gate = recipe.length + recipe.crossfade;
        add(v);
        return voices;
    }

    for (int r = 0; r < rep.count; ++r) {
        // Jitter is drawn in a fixed order (time, pitch, gain) even when its amount is zero, so
        // changing one amount leaves the other draws alone.
        const double offset = layer.start + r * rep.interval + rep.timeJitter * jitter.Signed();
        const double semis = r * rep.pitchStep + rep.pitchJitter * jitter.Signed();
        const double gain = std::pow(rep.gainStep, r) * (1.0 - rep.gainJitter * jitter.Uniform());
        const double pitch = std::pow(2.0, semis / 12.0);
        if (!layer.notes.empty()) {
            for (const Note& note : layer.notes) {
                ScheduledVoice v;
                v.start = offset + note.start;
                v.params.noteFreq = note.freq;
                v.params.pitch = pitch;
                v.params.gain = gain * note.velocity;
                v.params.gate = note.length;
                // With a Points envelope the note's length sets only the gate, not how long the
                // voice lasts.
                v.params.duration = points
                                        ? layer.duration.value_or(layer.envelope->points.LastTime())
                                        : note.length + release;
                add(v);
            }
            continue;
        }
        ScheduledVoice v;
        v.start = offset;
        v.params.pitch = pitch;
        v.params.gain = gain;
        // An explicit duration wins, then the curve's end, then the repeat interval, then the time
        // left. A one-shot of 1 s with a layer starting at 0.4 gets 0.6 s.
        double duration = 0.0;
        if (layer.duration) {
            duration = *layer.duration;
        } else if (points) {
            duration = layer.envelope->points.LastTime();
        } else if (rep.count > 1) {
            duration = rep.interval;
        } else {
            duration = recipe.loop ? recipe.length : recipe.length - layer.start;
        }
        // The floor also covers a layer starting past the end, where the time left is negative.
        v.params.duration = std::max(duration, 0.002);
        // Duration includes the release: 0.5 s with a 0.02 s release holds for 0.48 s. A release
        // longer than the voice leaves a gate of zero.
        v.params.gate = std::max(0.0, v.params.duration - release);
        add(v);
    }
    return voices;
}

// The whole sound goes through a gentle high-pass (no DC, no rumble) and a fourth-order
// Butterworth low-pass, so nothing shrill reaches small ears.
class MasterFilter {
  public:
    explicit MasterFilter(const Recipe& recipe)
        : hpCoeff_(1.0 - std::exp(-2.0 * std::numbers::pi * recipe.highpass / kSampleRate)) {
        // These two Q values make the cascaded second-order sections a fourth-order Butterworth.
        lp_[0].SetLowpass(recipe.lowpass, 0.5412);
        lp_[1].SetLowpass(recipe.lowpass, 1.3066);
    }
    double Process(double x) {
        // The state tracks the slow part of the signal, and subtracting it leaves the highs. It
        // carries over between calls, so samples must arrive in order.
        hpState_ += hpCoeff_ * (x - hpState_);
        return lp_[1].Process(lp_[0].Process(x - hpState_));
    }

  private:
    double hpCoeff_;
    double hpState_ = 0.0;
    Biquad lp_[2];
};

}  // namespace

RenderResult Render(const Recipe& recipe) {
    const size_t n = static_cast<size_t>(std::llround(recipe.length * kSampleRate));
    std::vector<double> mix(n, 0.0);
    const long long loopLength = static_cast<long long>(n);

    for (size_t li = 0; li < recipe.layers.size(); ++li) {
        const Layer& layer = recipe.layers[li];
        for (const ScheduledVoice& v : Schedule(recipe, layer, li)) {
            const std::vector<double> samples = Voice(layer, v.params).Render();
            long long at = std::llround(v.start * kSampleRate);
            for (double s : samples) {
                // C++ `%` keeps the sign, hence the second addition: with 44100 samples, position
                // -3 lands on 44097.
                if (recipe.loop) {
                    // A loop is a circle: whatever rings past the end sounds again at the start.
                    mix[static_cast<size_t>(((at % loopLength) + loopLength) % loopLength)] += s;
                } else if (at >= 0 && at < loopLength) {
                    mix[static_cast<size_t>(at)] += s;
                }
                // Advances past dropped samples too, so a voice starting before zero keeps its
                // timing.
                ++at;
            }
        }
    }

    MasterFilter master(recipe);
    if (recipe.loop) {
        // One lap to settle the filters' memory, so the kept lap ends where it begins.
        for (double s : mix) master.Process(s);
    }
    for (double& s : mix) s = master.Process(s);

    // Loops skip the fades, which would leave a dip at the seam.
    if (!recipe.loop) {
        const double fadeIn = recipe.fadeIn * kSampleRate, fadeOut = recipe.fadeOut * kSampleRate;
        for (size_t i = 0; i < n; ++i) {
            const double fromStart = static_cast<double>(i) / fadeIn;
            const double toEnd = static_cast<double>(n - 1 - i) / fadeOut;
            // The smaller ramp wins where short fades overlap. The cosine then eases it: 0 stays
            // 0, 0.5 gives 0.5, 1 gives 1.
            const double x = std::min({1.0, fromStart, toEnd});
            mix[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * x);
        }
    }

    double peak = 0.0;
    for (double s : mix) peak = std::max(peak, std::abs(s));
    RenderResult result;
    // Stops before the division by `peak` below.
    if (peak < 1e-9) {
        result.error = "the recipe renders silence (every layer is silent or outside the sound)";
        return result;
    }
    // At -6 dB the target is about 0.501, so a mix peaking at 2.0 is scaled by about 0.25.
    const double scale = std::pow(10.0, recipe.peakDb / 20.0) / peak;
    result.samples.reserve(n);
    for (double s : mix) result.samples.push_back(static_cast<float>(s * scale));
    return result;
}

}  // namespace clover::sfx
