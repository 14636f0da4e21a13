/*
 * Turns a JSON sound recipe into a Recipe, or into one error that names the file, the field and
 * the problem. LoadRecipe reads the file and checks its name, ParseRecipe runs the parser, and
 * Parse works down from the top-level settings to layers, envelopes, filters and notes. Helpers
 * report a problem by throwing ParseFailure, which ParseRecipe turns into a RecipeError, so the
 * first fault ends the parse. Each JSON object is read through Fields, and after its known fields
 * have been read RejectUnknown refuses whatever is left.
 */
#include "Recipe.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace clover::sfx {

namespace {

using nlohmann::json;

// Carries the path of the offending field up from any depth of parsing. The file name is added
// where it is caught, so the helpers need not know it.
struct ParseFailure {
    std::string field;
    std::string message;
};

// Keeps quoted input short in messages: longer text is cut to 37 characters plus three dots, 40 in
// all.
std::string Shown(const json& value) {
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// The top-level object has an empty path, so its fields appear as "length" rather than ".length".
// Deeper ones read like "layers[0].gain".
std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

std::string Index(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// A stream prints limits without padding zeros: "20 to 12000", where std::to_string would give
// "20.000000".
std::string Range(double lo, double hi) {
    std::ostringstream out;
    out << lo << " to " << hi;
    return out.str();
}

// Both limits are allowed values. The finite check is needed because NaN compares false with
// either limit and would slip through.
double CheckedNumber(const json& value, const std::string& field, double lo, double hi,
                     const char* what) {
    if (!value.is_number()) {
        throw ParseFailure{field, std::string("expected ") + what + ", got " + Shown(value)};
    }
    const double v = value.get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) {
        throw ParseFailure{field, std::string("expected ") + what + " from " + Range(lo, hi) +
                                      ", got " + Shown(value)};
    }
    return v;
}

// Reads the fields of one JSON object and remembers which were read, so that a misspelt or
// misplaced field is reported rather than silently ignored.
class Fields {
  public:
    Fields(const json& object, std::string path) : object_(object), path_(std::move(path)) {
        if (!object_.is_object()) {
            throw ParseFailure{path_, "expected an object { ... }, got " + Shown(object_)};
        }
    }

    // The key is recorded even when it is absent, which marks it as known for this object. The
    // returned pointer refers into the parsed document and is null for a missing field.
    const json* Get(const std::string& key) {
        seen_.insert(key);
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    // Unlike Get, this does not record the key. A field that is merely tested here still counts as
    // unknown until something reads it.
    bool Has(const std::string& key) const { return object_.contains(key); }
    std::string Path(const std::string& key) const { return Join(path_, key); }
    const std::string& Path() const { return path_; }

    // The range applies to a value found in the recipe; the fallback is returned as it stands.
    double Number(const std::string& key, double fallback, double lo, double hi,
                  const char* what = "a number") {
        const json* v = Get(key);
        return v ? CheckedNumber(*v, Path(key), lo, hi, what) : fallback;
    }
    double RequiredNumber(const std::string& key, double lo, double hi,
                          const char* what = "a number") {
        const json* v = Get(key);
        if (!v) throw ParseFailure{Path(key), "is missing"};
        return CheckedNumber(*v, Path(key), lo, hi, what);
    }
    bool Bool(const std::string& key, bool fallback) {
        const json* v = Get(key);
        if (!v) return fallback;
        if (!v->is_boolean())
            throw ParseFailure{Path(key), "expected true or false, got " + Shown(*v)};
        return v->get<bool>();
    }
    // An empty fallback makes the field required, and its absence is then reported along with the
    // options. Matching is exact, including case.
    std::string Choice(const std::string& key, const std::vector<std::string>& options,
                       const std::string& fallback) {
        const json* v = Get(key);
        if (!v) {
            if (fallback.empty())
                throw ParseFailure{Path(key), "is missing; one of " + List(options)};
            return fallback;
        }
        if (v->is_string()) {
            for (const auto& option : options) {
                if (v->get<std::string>() == option) return option;
            }
        }
        throw ParseFailure{Path(key), "expected one of " + List(options) + ", got " + Shown(*v)};
    }
    // Free text for the recipe's author.
    void AllowNote(const std::string& key) {
        if (const json* v = Get(key); v && !v->is_string()) {
            throw ParseFailure{Path(key), "expected text, got " + Shown(*v)};
        }
    }

    // Call this last, once every optional field has had its Get; a field read later would be
    // refused as unknown. The context is appended to the message, so the author sees which type
    // does not take the field.
    void RejectUnknown(const std::string& context) const {
        for (const auto& [key, value] : object_.items()) {
            if (!seen_.count(key)) {
                throw ParseFailure{Path(key), "unknown field" + context};
            }
        }
    }

  private:
    static std::string List(const std::vector<std::string>& options) {
        std::string out;
        for (size_t i = 0; i < options.size(); ++i) out += (i ? ", \"" : "\"") + options[i] + "\"";
        return out;
    }

    // Held by reference, so the JSON object must outlive this reader.
    const json& object_;
    std::string path_;
    std::set<std::string> seen_;
};

// Numbers are MIDI notes, 69 being 440 Hz, and each step of 12 doubles the frequency: 57 gives 220
// Hz. Fractions are accepted, so 69.5 lies a quarter tone above 440 Hz.
double PitchValue(const json& value, const std::string& field) {
    if (value.is_string()) {
        if (auto f = NoteFrequency(value.get<std::string>())) return *f;
        throw ParseFailure{
            field, "expected a note name like \"C4\", \"F#5\" or \"Bb3\", got " + Shown(value)};
    }
    if (value.is_number()) {
        const double midi = CheckedNumber(value, field, 0, 127, "a MIDI note number");
        return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
    }
    throw ParseFailure{field, "expected a note name or a MIDI note number, got " + Shown(value)};
}

struct CurveRule {
    double lo;
    double hi;
    const char* what;
    bool frequency;  // accepts note names and glides exponentially
};

constexpr CurveRule kFrequencyRule{20.0, 12000.0, "a frequency in Hz", true};

// A plain number on a frequency curve is in hertz, not a MIDI note: 60 means 60 Hz here, but about
// 261.6 Hz in a note list.
double CurvePoint(const json& value, const std::string& field, const CurveRule& rule) {
    if (rule.frequency && value.is_string()) return PitchValue(value, field);
    return CheckedNumber(value, field, rule.lo, rule.hi, rule.what);
}

// Accepts a bare value as a constant or a list of pairs. [[0, 200], [0.5, 800]] sweeps from 200 to
// 800 over half a second.
Curve ParseCurve(const json& value, const std::string& field, const CurveRule& rule) {
    if (!value.is_array()) return Curve(CurvePoint(value, field, rule));
    if (value.empty()) throw ParseFailure{field, "expected at least one [time, value] point"};
    std::vector<std::pair<double, double>> points;
    for (size_t i = 0; i < value.size(); ++i) {
        const std::string at = Index(field, i);
        const json& p = value[i];
        if (!p.is_array() || p.size() != 2) {
            throw ParseFailure{at, "expected a [time, value] pair, got " + Shown(p)};
        }
        const double t = CheckedNumber(p[0], at + "[0]", 0.0, 600.0, "a time in seconds");
        // Equal times are let through and make a jump in the curve. Going backwards is refused
        // because Curve::At searches the points as a sorted list.
        if (!points.empty() && t < points.back().first) {
            throw ParseFailure{at + "[0]", "times must not go backwards (" + std::to_string(t) +
                                               " after " + std::to_string(points.back().first) +
                                               ")"};
        }
        points.push_back({t, CurvePoint(p[1], at + "[1]", rule)});
    }
    return Curve(std::move(points), rule.frequency);
}

Curve CurveField(Fields& f, const std::string& key, const CurveRule& rule, Curve fallback) {
    const json* v = f.Get(key);
    return v ? ParseCurve(*v, f.Path(key), rule) : fallback;
}

Envelope ParseEnvelope(const json& value, const std::string& path) {
    Fields f(value, path);
    f.AllowNote("about");
    Envelope e;
    // The type decides which fields are read below, and so which are legal: "sustain" on a "decay"
    // envelope is never read and ends up reported as unknown.
    const std::string type = f.Choice("type", {"adsr", "decay", "points"}, "adsr");
    if (type == "points") {
        e.kind = EnvelopeKind::Points;
        const json* points = f.Get("points");
        if (!points) throw ParseFailure{f.Path("points"), "is missing"};
        e.points = ParseCurve(*points, f.Path("points"), {0.0, 1.0, "a level", false});
    } else {
        e.attack = f.Number("attack", 0.005, 0.0, 10.0, "seconds");
        e.release = f.Number("release", 0.02, 0.0, 10.0, "seconds");
        if (type == "decay") {
            e.kind = EnvelopeKind::Decay;
            // Required here because a decaying envelope has no meaningful default time, whereas
            // the "adsr" type falls back to 0.
            e.decay = f.RequiredNumber("decay", 0.001, 30.0, "a time constant in seconds");
        } else {
            e.decay = f.Number("decay", 0.0, 0.0, 10.0, "seconds");
            e.sustain = f.Number("sustain", 1.0, 0.0, 1.0, "a level");
        }
    }
    f.RejectUnknown(" for a \"" + type + "\" envelope");
    return e;
}

struct Vowel {
    const char* name;
    double f[3];
};

// Rough formant frequencies of an open human vocal tract; "m" is a closed, humming mouth.
constexpr Vowel kVowels[] = {
    {"a", {730, 1090, 2440}}, {"e", {530, 1840, 2480}}, {"i", {300, 2200, 2900}},
    {"o", {570, 840, 2410}},  {"u", {320, 800, 2240}},  {"m", {250, 1100, 2300}},
};

// Returns a reference into the constant table, so it stays valid after the JSON is gone.
const Vowel& VowelValue(const json& value, const std::string& field) {
    if (value.is_string()) {
        for (const auto& v : kVowels) {
            if (value.get<std::string>() == v.name) return v;
        }
    }
    throw ParseFailure{
        field, "expected a vowel \"a\", \"e\", \"i\", \"o\", \"u\" or \"m\", got " + Shown(value)};
}

// Splits vowels into three curves, one per formant, sharing the same times. [[0, "a"], [1, "u"]]
// moves the first formant from 730 to 320 Hz, the second from 1090 to 800 and the third from 2440
// to 2240.
void ParseVowels(const json& value, const std::string& field, Filter& filter) {
    std::vector<std::pair<double, double>> tracks[3];
    auto add = [&](double t, const Vowel& v) {
        for (int k = 0; k < 3; ++k) tracks[k].push_back({t, v.f[k]});
    };
    if (!value.is_array()) {
        add(0.0, VowelValue(value, field));
    } else {
        if (value.empty()) throw ParseFailure{field, "expected at least one [time, vowel] point"};
        for (size_t i = 0; i < value.size(); ++i) {
            const std::string at = Index(field, i);
            const json& p = value[i];
            if (!p.is_array() || p.size() != 2) {
                throw ParseFailure{at, "expected a [time, vowel] pair, got " + Shown(p)};
            }
            const double t = CheckedNumber(p[0], at + "[0]", 0.0, 600.0, "a time in seconds");
            // The three tracks grow together, so checking the first covers the others.
            if (!tracks[0].empty() && t < tracks[0].back().first) {
                throw ParseFailure{at + "[0]", "times must not go backwards"};
            }
            add(t, VowelValue(p[1], at + "[1]"));
        }
    }
    // The glide is exponential, as for other frequencies: halfway between 730 and 320 it stands at
    // about 483 Hz, not 525.
    for (int k = 0; k < 3; ++k) filter.formant[k] = Curve(std::move(tracks[k]), true);
}

Filter ParseFilter(const json& value, const std::string& path) {
    Fields f(value, path);
    f.AllowNote("about");
    Filter filter;
    // The empty fallback makes the type required; a filter has no default kind.
    const std::string type = f.Choice(
        "type", {"lowpass", "highpass", "bandpass", "lowpass1", "highpass1", "formant"}, "");
    if (type == "formant") {
        filter.kind = FilterKind::Formant;
        const json* vowel = f.Get("vowel");
        if (!vowel) throw ParseFailure{f.Path("vowel"), "is missing"};
        ParseVowels(*vowel, f.Path("vowel"), filter);
        filter.formantScale = f.Number("scale", 1.0, 0.25, 4.0);
    } else {
        // Choice has already refused other names, so the last branch can only be "highpass1".
        filter.kind = type == "lowpass"    ? FilterKind::Lowpass
                      : type == "highpass" ? FilterKind::Highpass
                      : type == "bandpass" ? FilterKind::Bandpass
                      : type == "lowpass1" ? FilterKind::Lowpass1
                                           : FilterKind::Highpass1;
        const json* freq = f.Get("freq");
        if (!freq) throw ParseFailure{f.Path("freq"), "is missing"};
        filter.freq = ParseCurve(*freq, f.Path("freq"), kFrequencyRule);
        // The one-pole kinds do not use q. Leaving it unread for them makes RejectUnknown report
        // it instead of letting it have no effect.
        if (type == "lowpass" || type == "highpass" || type == "bandpass") {
            filter.q = f.Number("q", 0.707, 0.1, 30.0);
        }
    }
    f.RejectUnknown(" for a \"" + type + "\" filter");
    return filter;
}

std::vector<Partial> ParsePartials(const json& value, const std::string& field) {
    if (!value.is_array() || value.empty()) {
        throw ParseFailure{field,
                           "expected a list of [ratio, amplitude] or [ratio, amplitude, "
                           "decay] entries"};
    }
    std::vector<Partial> partials;
    for (size_t i = 0; i < value.size(); ++i) {
        const std::string at = Index(field, i);
        const json& p = value[i];
        if (!p.is_array() || p.size() < 2 || p.size() > 3) {
            throw ParseFailure{
                at, "expected [ratio, amplitude] or [ratio, amplitude, decay], got " + Shown(p)};
        }
        Partial partial;
        partial.ratio = CheckedNumber(p[0], at + "[0]", 0.1, 40.0, "a frequency ratio");
        partial.amp = CheckedNumber(p[1], at + "[1]", 0.0, 4.0, "an amplitude");
        // Without a third entry the partial keeps the default decay of its type.
        if (p.size() == 3) {
            partial.decay = CheckedNumber(p[2], at + "[2]", 0.001, 30.0, "a time constant");
        }
        partials.push_back(partial);
    }
    return partials;
}

void ParseRepeat(const json& value, const std::string& path, Repeat& repeat) {
    Fields f(value, path);
    // Reading the count first proves that it is present, numeric and in range, so the direct
    // lookup below is valid. The cast alone would turn 2.5 into 2, which is why the whole-number
    // check follows. A count written as 3.0 is refused too, since JSON stores it as a float.
    repeat.count = static_cast<int>(f.RequiredNumber("count", 1, 2000, "a count"));
    if (f.Has("count") && !value["count"].is_number_integer()) {
        throw ParseFailure{f.Path("count"),
                           "expected a whole number, got " + Shown(value["count"])};
    }
    repeat.interval = f.Number("interval", 0.0, 0.0, 60.0, "seconds");
    // A single play needs no spacing. With more, a zero interval would put all of them at the same
    // moment.
    if (repeat.count > 1 && repeat.interval <= 0.0) {
        throw ParseFailure{f.Path("interval"),
                           "is needed (in seconds, above 0) when count is above 1"};
    }
    repeat.pitchStep = f.Number("pitchStep", 0.0, -24.0, 24.0, "semitones");
    repeat.gainStep = f.Number("gainStep", 1.0, 0.0, 2.0, "a gain factor");
    if (const json* jitter = f.Get("jitter")) {
        // The jitter object has its own reader, so its unknown fields are reported under its own
        // path, for example "layers[0].repeat.jitter.tme".
        Fields j(*jitter, f.Path("jitter"));
        repeat.timeJitter = j.Number("time", 0.0, 0.0, 1.0, "seconds");
        repeat.pitchJitter = j.Number("pitch", 0.0, 0.0, 12.0, "semitones");
        repeat.gainJitter = j.Number("gain", 0.0, 0.0, 1.0, "a fraction");
        j.RejectUnknown("");
    }
    f.RejectUnknown("");
}

// Appends one note per pitch, each a copy of base with the same start, length and velocity. ["C4",
// "E4", "G4"] therefore adds three notes that sound together, and nested lists are flattened by
// the recursion.
void AddPitches(const json& value, const std::string& field, const Note& base,
                std::vector<Note>& notes) {
    if (value.is_array()) {
        if (value.empty()) throw ParseFailure{field, "expected at least one pitch in the chord"};
        for (size_t i = 0; i < value.size(); ++i)
            AddPitches(value[i], Index(field, i), base, notes);
        return;
    }
    Note note = base;
    note.freq = PitchValue(value, field);
    notes.push_back(note);
}

std::vector<Note> ParseSequence(const json& value, const std::string& path) {
    Fields f(value, path);
    const double bpm = f.RequiredNumber("bpm", 20.0, 400.0, "beats per minute");
    // Seconds per beat. At 120 bpm it is 0.5, so the entry [4, 2, "C4"] starts at 2 s and lasts 1
    // s.
    const double beat = 60.0 / bpm;
    const json* list = f.Get("notes");
    if (!list) throw ParseFailure{f.Path("notes"), "is missing"};
    if (!list->is_array() || list->empty()) {
        throw ParseFailure{f.Path("notes"), "expected a list of [beat, beats, pitch] notes"};
    }
    std::vector<Note> notes;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string at = Index(f.Path("notes"), i);
        const json& n = (*list)[i];
        if (!n.is_array() || n.size() < 3 || n.size() > 4) {
            throw ParseFailure{at,
                               "expected [beat, beats, pitch] or [beat, beats, pitch, velocity], "
                               "got " +
                                   Shown(n)};
        }
        Note note;
        note.start = CheckedNumber(n[0], at + "[0]", 0.0, 10000.0, "a beat") * beat;
        note.length = CheckedNumber(n[1], at + "[1]", 0.01, 1000.0, "a number of beats") * beat;
        // A note without a fourth entry keeps the default velocity of its type.
        if (n.size() == 4) note.velocity = CheckedNumber(n[3], at + "[3]", 0.0, 2.0, "a velocity");
        AddPitches(n[2], at + "[2]", note, notes);
    }
    f.RejectUnknown("");
    return notes;
}

// Reads recipe.loop and recipe.length for its checks, so both must be set before layers are
// parsed. Fields are read according to the layer type, which means a tone's "wave" on a noise
// layer is refused as unknown.
Layer ParseLayer(const json& value, const std::string& path, const Recipe& recipe) {
    Fields f(value, path);
    f.AllowNote("about");
    Layer layer;
    const std::string type = f.Choice("type", {"tone", "noise", "crackle"}, "");
    layer.kind = type == "tone"    ? LayerKind::Tone
                 : type == "noise" ? LayerKind::Noise
                                   : LayerKind::Crackle;

    layer.start = f.Number("start", 0.0, 0.0, 600.0, "seconds");
    // A one-shot layer starting at the end could never be heard. Loops are exempt from this check.
    if (!recipe.loop && layer.start >= recipe.length) {
        throw ParseFailure{f.Path("start"), "starts at or after the end of the sound (length " +
                                                std::to_string(recipe.length) + " s)"};
    }
    // Tested first so that a missing field leaves duration unset rather than 0. The check for a
    // continuous layer further down depends on that difference.
    if (f.Has("duration")) layer.duration = f.Number("duration", 0.0, 0.002, 600.0, "seconds");
    layer.gain = f.Number("gain", 1.0, 0.0, 4.0, "a linear gain");
    if (const json* e = f.Get("envelope")) layer.envelope = ParseEnvelope(*e, f.Path("envelope"));

    if (layer.kind == LayerKind::Tone) {
        const std::string wave = f.Choice("wave", {"sine", "triangle", "square", "saw"}, "sine");
        layer.wave = wave == "sine"       ? Wave::Sine
                     : wave == "triangle" ? Wave::Triangle
                     : wave == "square"   ? Wave::Square
                                          : Wave::Saw;
        layer.freq = CurveField(f, "freq", kFrequencyRule, Curve(440.0));
        // Bend is in semitones and may be zero or negative, so its curve uses straight segments
        // and takes no note names.
        layer.bend = CurveField(f, "bend", {-48.0, 48.0, "semitones", false}, Curve(0.0));
        if (const json* p = f.Get("partials"))
            layer.partials = ParsePartials(*p, f.Path("partials"));
        layer.maxHarmonic = f.Number("maxHarmonic", 5000.0, 200.0, 16000.0, "a frequency in Hz");
        layer.drive = f.Number("drive", 0.0, 0.0, 20.0);
        if (const json* v = f.Get("vibrato")) {
            Fields vib(*v, f.Path("vibrato"));
            layer.vibrato.rate = vib.RequiredNumber("rate", 0.0, 40.0, "Hz");
            layer.vibrato.depth = vib.RequiredNumber("depth", 0.0, 12.0, "semitones");
            layer.vibrato.delay = vib.Number("delay", 0.0, 0.0, 60.0, "seconds");
            vib.RejectUnknown("");
        }
    } else {
        const std::string color = f.Choice("color", {"white", "pink", "brown"}, "white");
        layer.color = color == "white"  ? NoiseColor::White
                      : color == "pink" ? NoiseColor::Pink
                                        : NoiseColor::Brown;
        if (layer.kind == LayerKind::Crackle) {
            layer.rate = f.RequiredNumber("rate", 0.1, 2000.0, "pops per second");
            layer.grain = f.Number("grain", 0.004, 0.0005, 0.5, "a time constant in seconds");
        }
    }

    if (const json* list = f.Get("filters")) {
        if (!list->is_array()) throw ParseFailure{f.Path("filters"), "expected a list of filters"};
        for (size_t i = 0; i < list->size(); ++i) {
            // Filters keep the order of the list.
            layer.filters.push_back(ParseFilter((*list)[i], Index(f.Path("filters"), i)));
        }
    }
    if (const json* t = f.Get("tremolo")) {
        Fields trem(*t, f.Path("tremolo"));
        layer.tremolo.rate = trem.RequiredNumber("rate", 0.0, 60.0, "Hz");
        layer.tremolo.depth = trem.RequiredNumber("depth", 0.0, 1.0, "a fraction");
        trem.RejectUnknown("");
    }
    if (const json* r = f.Get("repeat")) ParseRepeat(*r, f.Path("repeat"), layer.repeat);
    if (const json* s = f.Get("sequence")) {
        if (layer.kind != LayerKind::Tone) {
            throw ParseFailure{f.Path("sequence"), "only tone layers play notes"};
        }
        // freq has already been read above, with 440 Hz as its default, so its presence has to be
        // tested separately. A pitch given here would compete with those of the notes.
        if (f.Has("freq")) {
            throw ParseFailure{f.Path("freq"),
                               "a layer with a sequence takes its pitches from the "
                               "notes; remove freq"};
        }
        layer.notes = ParseSequence(*s, f.Path("sequence"));
    }

    // True for a layer that fills the whole loop: no start offset, duration, repeats or notes.
    // With a count of 2, or a start of 0.5 s, the layer has edges of its own and may carry an
    // envelope.
    const bool continuous = recipe.loop && !layer.duration && layer.repeat.count == 1 &&
                            layer.notes.empty() && layer.start == 0.0;
    if (continuous && layer.envelope) {
        throw ParseFailure{f.Path("envelope"),
                           "a layer that runs through the whole loop is faded by the loop itself; "
                           "give it a duration, repeats or notes, or remove the envelope"};
    }
    f.RejectUnknown(" for a " + type + " layer");
    return layer;
}

// The order matters: loop selects the range of length, length limits the fades and the crossfade,
// and the layers are checked against both.
Recipe Parse(const json& doc, const std::string& name) {
    Fields f(doc, "");
    f.AllowNote("about");
    Recipe recipe;
    recipe.name = name;
    recipe.loop = f.Bool("loop", false);
    recipe.length = recipe.loop ? f.RequiredNumber("length", 0.2, 300.0, "seconds")
                                : f.RequiredNumber("length", 0.05, 12.0, "seconds");
    // Fields of the other kind are tested explicitly to explain why they do not apply; otherwise
    // they would be reported merely as unknown.
    if (recipe.loop && (f.Has("fadeIn") || f.Has("fadeOut"))) {
        throw ParseFailure{f.Has("fadeIn") ? "fadeIn" : "fadeOut",
                           "is for sounds that do not loop; a loop has no ends to fade"};
    }
    if (!recipe.loop && f.Has("crossfade")) {
        throw ParseFailure{"crossfade", "is only for loops (set \"loop\": true)"};
    }
    if (recipe.loop) {
        recipe.crossfade = f.Number("crossfade", 0.25, 0.01, recipe.length / 2, "seconds");
    } else {
        // Each given fade may take at most half the sound, so the two cannot overlap: a 1 s sound
        // allows up to 0.5 s at either end.
        recipe.fadeIn = f.Number("fadeIn", 0.003, 0.001, recipe.length / 2, "seconds");
        recipe.fadeOut = f.Number("fadeOut", 0.015, 0.002, recipe.length / 2, "seconds");
    }
    recipe.peakDb = f.Number("peak", -6.0, -40.0, -3.0, "a peak level in dBFS");
    recipe.lowpass = f.Number("lowpass", 8000.0, 500.0, 16000.0, "a frequency in Hz");
    recipe.highpass = f.Number("highpass", 40.0, 10.0, 2000.0, "a frequency in Hz");
    if (const json* seed = f.Get("seed")) {
        // Non-negative whole numbers in JSON text are stored as unsigned, so -1 and 1.5 both fail
        // the first test. The upper limit is the largest 32-bit value.
        if (!seed->is_number_unsigned() || seed->get<uint64_t>() > 0xffffffffull) {
            throw ParseFailure{"seed",
                               "expected a whole number from 0 to 4294967295, got " + Shown(*seed)};
        }
        recipe.seed = seed->get<uint64_t>();
    }

    const json* layers = f.Get("layers");
    if (!layers) throw ParseFailure{"layers", "is missing"};
    if (!layers->is_array() || layers->empty()) {
        throw ParseFailure{"layers", "expected a list of at least one layer"};
    }
    for (size_t i = 0; i < layers->size(); ++i) {
        recipe.layers.push_back(ParseLayer((*layers)[i], Index("layers", i), recipe));
    }
    f.RejectUnknown("");
    return recipe;
}

}  // namespace

// A problem with the file as a whole has no field, and that part is then left out: "a.json: cannot
// be opened" against "a.json: layers[0].gain: is missing".
std::string RecipeError::Describe() const {
    return field.empty() ? file + ": " + message : file + ": " + field + ": " + message;
}

// Converts a name to a MIDI number and then to hertz. For "Bb3", B is 11, the flat makes it 10,
// and 12 * (3 + 1) + 10 = 58, about 233.1 Hz. Anything that is not a note name gives nullopt.
std::optional<double> NoteFrequency(const std::string& note) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    // The shortest name is like "C4" and the longest like "C#-1".
    if (note.size() < 2 || note.size() > 4) return std::nullopt;
    const char letter = note[0];
    // Letters must be upper case, which leaves a lower-case "b" free to mean a flat.
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    // The index moves on only when an accidental is present, so the rest of the text is the octave
    // either way.
    if (note[i] == '#' || note[i] == 'b') semitone += note[i++] == '#' ? 1 : -1;
    const std::string octaveText = note.substr(i);
    // This and the loop below leave std::stoi just digits with an optional leading minus. It would
    // throw on an empty text or a lone "-".
    if (octaveText.empty() || octaveText == "-") return std::nullopt;
    for (size_t k = 0; k < octaveText.size(); ++k) {
        const char c = octaveText[k];
        if (!(c >= '0' && c <= '9') && !(k == 0 && c == '-')) return std::nullopt;
    }
    const int octave = std::stoi(octaveText);
    if (octave < -1 || octave > 9) return std::nullopt;
    // Octave -1 begins at MIDI 0. An accidental may cross the octave border: "Cb4" is 60 - 1 = 59,
    // the same pitch as "B3".
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Exactly one half of the result is set, the recipe or the error. ParseFailure is the one
// exception type converted here; others pass through to the caller.
RecipeResult ParseRecipe(const nlohmann::json& doc, const std::string& name,
                         const std::string& file) {
    try {
        return {Parse(doc, name), std::nullopt};
    } catch (const ParseFailure& failure) {
        return {std::nullopt, RecipeError{file, failure.field, failure.message}};
    }
}

RecipeResult LoadRecipe(const std::filesystem::path& file) {
    const std::string shown = file.string();
    std::ifstream in(file);
    // Problems found before parsing starts concern the whole file, so the field is left empty.
    if (!in) return {std::nullopt, RecipeError{shown, "", "cannot be opened"}};
    json doc;
    try {
        doc = json::parse(in);
    } catch (const json::parse_error& e) {
        return {std::nullopt,
                RecipeError{shown, "", std::string("is not valid JSON: ") + e.what()}};
    }
    // The sound's name comes from the file name without its extension: "Duck.json" becomes "Duck".
    const std::string name = file.stem().string();
    if (name.empty()) return {std::nullopt, RecipeError{shown, "", "has no sound name"}};
    for (char c : name) {
        // Explicit ranges accept plain ASCII whatever the locale. A dot is refused too, so
        // "door.v2.json", whose stem is "door.v2", is not accepted.
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) {
            return {std::nullopt, RecipeError{shown, "",
                                              "the file name must be the sound's name: letters, "
                                              "digits, '_' or '-' only"}};
        }
    }
    return ParseRecipe(doc, name, shown);
}

}  // namespace clover::sfx
