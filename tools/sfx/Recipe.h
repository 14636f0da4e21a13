#pragma once
// A sound recipe: the layers that make one named sound, read from assets/sounds/NAME.json.
// Times are seconds, frequencies Hz, pitch offsets semitones, gains linear unless a field says dB.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Curve.h"

namespace clover::sfx {

inline constexpr int kSampleRate = 44100;

enum class LayerKind { Tone, Noise, Crackle };
enum class Wave { Sine, Triangle, Square, Saw };
enum class NoiseColor { White, Pink, Brown };
enum class EnvelopeKind { Adsr, Decay, Points };
enum class FilterKind { Lowpass, Highpass, Bandpass, Lowpass1, Highpass1, Formant };

struct Envelope {
    EnvelopeKind kind = EnvelopeKind::Adsr;
    double attack = 0.005;
    double decay = 0.0;  // ADSR: fall time to sustain; Decay: time constant of the fall
    double sustain = 1.0;
    double release = 0.02;
    Curve points{1.0};  // Points: gain over the voice's time
};

struct Filter {
    FilterKind kind = FilterKind::Lowpass;
    Curve freq{1000.0};
    double q = 0.707;
    // Formant: the three formant frequencies over time, and a factor that moves them all
    // (above 1 for a smaller animal's mouth).
    Curve formant[3];
    double formantScale = 1.0;
};

struct Partial {
    double ratio = 1.0;
    double amp = 1.0;
    double decay = 0.0;  // time constant of this partial's own fade; 0 keeps it steady
};

struct Vibrato {
    double rate = 0.0;
    double depth = 0.0;  // semitones
    double delay = 0.0;
};

struct Tremolo {
    double rate = 0.0;
    double depth = 0.0;  // 0..1: how far the level dips at the trough
};

struct Repeat {
    int count = 1;
    double interval = 0.0;
    double pitchStep = 0.0;  // semitones added per repeat
    double gainStep = 1.0;   // gain multiplied per repeat
    double timeJitter = 0.0;
    double pitchJitter = 0.0;
    double gainJitter = 0.0;
};

struct Note {
    double start = 0.0;   // seconds from the layer's start
    double length = 0.0;  // seconds the key is held; the release rings on after it
    double freq = 440.0;
    double velocity = 1.0;
};

struct Layer {
    LayerKind kind = LayerKind::Tone;
    double start = 0.0;
    std::optional<double> duration;  // whole voice including its release
    double gain = 1.0;
    std::optional<Envelope> envelope;

    Wave wave = Wave::Sine;
    Curve freq{440.0};
    Curve bend{0.0};  // semitones
    std::vector<Partial> partials;
    double maxHarmonic = 5000.0;  // harmonics fade out below this frequency
    double drive = 0.0;           // soft saturation amount
    Vibrato vibrato;

    NoiseColor color = NoiseColor::White;
    double rate = 0.0;   // crackle: pops per second
    double grain = 0.0;  // crackle: time constant of each pop

    std::vector<Filter> filters;
    Tremolo tremolo;
    Repeat repeat;
    std::vector<Note> notes;  // a sequence of notes played by this layer's voice
};

struct Recipe {
    std::string name;
    double length = 1.0;
    bool loop = false;
    double crossfade = 0.25;
    double peakDb = -6.0;  // the finished sound is scaled so its highest sample sits here
    double lowpass = 8000.0;
    double highpass = 40.0;
    double fadeIn = 0.003;
    double fadeOut = 0.015;
    uint64_t seed = 1;
    std::vector<Layer> layers;
};

// A recipe that could not be read: `field` is the path inside the file (e.g. layers[2].freq).
struct RecipeError {
    std::string file;
    std::string field;
    std::string message;
    std::string Describe() const;
};

struct RecipeResult {
    std::optional<Recipe> recipe;
    std::optional<RecipeError> error;
};

// The sound's name is the file's stem.
RecipeResult LoadRecipe(const std::filesystem::path& file);
RecipeResult ParseRecipe(const nlohmann::json& doc, const std::string& name,
                         const std::string& file);

// "A4" = 440 Hz; accepts C..B with # or b and an octave from -1 to 9. Empty when malformed.
std::optional<double> NoteFrequency(const std::string& note);

}  // namespace clover::sfx
