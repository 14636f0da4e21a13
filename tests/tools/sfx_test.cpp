// The sound synthesiser: its WAV files, the game's recipes, loops and recipe errors.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Recipe.h"
#include "Synth.h"
#include "Wav.h"

namespace fs = std::filesystem;
using namespace clover::sfx;

namespace {

// Assembles a little-endian value. The top byte is cast to uint32_t first because a byte promotes
// to int, and 0x80 or more shifted left by 24 would not fit in one. There is no bounds check, so
// callers must know that at + 3 is inside the buffer.
uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Read16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
// Always takes four bytes, so a padded tag such as "fmt " has to be compared with its trailing
// space.
std::string Tag(const std::vector<uint8_t>& b, size_t at) {
    return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
}

// For fixtures that are meant to be valid. A recipe error is recorded as a non-fatal failure and
// an empty Recipe is returned, so the calling test carries on; text that is not JSON at all makes
// json::parse throw instead.
Recipe MustParse(const std::string& text) {
    RecipeResult r = ParseRecipe(nlohmann::json::parse(text), "Fixture", "Fixture.json");
    if (r.error) ADD_FAILURE() << r.error->Describe();
    return r.recipe.value_or(Recipe{});
}

// A loop plays its last sample and then its first. Around that seam the sound must move no more
// sharply than it does anywhere else in the loop, or the loop clicks. (A loop whose loudest hit
// sits right on the seam would need a looser test, so the tick and knock loops hit just after it.)
bool SeamIsSmooth(const std::vector<float>& x) {
    constexpr size_t kWindow = 32;
    const size_t n = x.size();
    // The modulo makes step(n - 1) the jump from the last sample back to the first, which is the
    // seam itself.
    auto step = [&](size_t i) { return std::abs(x[(i + 1) % n] - x[i]); };
    float seam = 0.0f, rest = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        // Each step counts towards one of two maxima: the 32 at either end go to `seam`, the
        // others to `rest`. With 64 samples or fewer everything lands in `seam` and `rest` stays
        // 0, so only near-silence would pass. An empty vector passes too, so callers that care
        // must check for that themselves.
        float& worst = (i < kWindow || i >= n - kWindow) ? seam : rest;
        worst = std::max(worst, step(i));
    }
    // Allows a quarter more than the sharpest step elsewhere, plus two 16-bit sample steps so that
    // very quiet loops are not failed over rounding. With rest = 0.04 the seam may move by just
    // over 0.05.
    return seam <= 1.25f * rest + 2.0f / 32767.0f;
}

std::vector<fs::path> AllRecipes() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(CLOVER_SOUND_RECIPE_DIR)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory iteration order is unspecified; sorting gives the same order of checks and failure
    // messages on every machine.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

TEST(SfxWav, HeaderDescribesSixteenBitMonoPcm) {
    const std::vector<uint8_t> b = EncodeWav({0.0f, 1.0f, -1.0f, 2.0f});
    // Fatal on purpose: the readers below index up to byte 51 without checking. Four samples of
    // two bytes follow the 44-byte header.
    ASSERT_EQ(b.size(), 44u + 8u);
    EXPECT_EQ(Tag(b, 0), "RIFF");
    // The RIFF size leaves out the tag and the size field itself: 52 bytes in the file minus 8 is
    // 44.
    EXPECT_EQ(Read32(b, 4), 36u + 8u);
    EXPECT_EQ(Tag(b, 8), "WAVE");
    EXPECT_EQ(Tag(b, 12), "fmt ");
    EXPECT_EQ(Read32(b, 16), 16u);
    EXPECT_EQ(Read16(b, 20), 1u);  // PCM
    EXPECT_EQ(Read16(b, 22), 1u);  // mono
    EXPECT_EQ(Read32(b, 24), 44100u);
    // Bytes per second: 44100 samples of 2 bytes each. The next field, 2, is the size of one
    // sample frame.
    EXPECT_EQ(Read32(b, 28), 88200u);
    EXPECT_EQ(Read16(b, 32), 2u);
    EXPECT_EQ(Read16(b, 34), 16u);
    EXPECT_EQ(Tag(b, 36), "data");
    EXPECT_EQ(Read32(b, 40), 8u);
    EXPECT_EQ(static_cast<int16_t>(Read16(b, 44)), 0);
    EXPECT_EQ(static_cast<int16_t>(Read16(b, 46)), 32767);
    // Scaling is symmetric: -1.0 maps to -32767, not to the lowest 16-bit value, -32768.
    EXPECT_EQ(static_cast<int16_t>(Read16(b, 48)), -32767);
    EXPECT_EQ(static_cast<int16_t>(Read16(b, 50)), 32767) << "out-of-range samples are clamped";
}

TEST(SfxRecipes, EveryNamedSoundTheMusicAndTheHornsHaveARecipe) {
    const std::set<std::string> wanted = {
        "BackingMachine", "BakingMachinButton", "BathroomDoorClose", "BathroomDoorOpen", "Bee",
        "Belt", "Bin", "BusArrival", "BusCallBtn", "Cart", "ChickenReaction", "Clicked", "Clock",
        "Cow", "Drink", "DrinkFlow", "DrinkPouring", "Duck", "Eating", "EggToChick", "ExahustFan",
        "Fail", "FireBurining", "FridgeClose", "FridgeOpen", "HammerHit", "Happy", "InMachine",
        "ItemDrop", "LayingEgg", "MouseAppears", "MouseDisappear", "Piano", "Piggy", "PlayBtn",
        "Pony", "PropellerWings", "Seed", "Sheep", "Shower", "ShutterGate", "Switch", "TV",
        "Tractor", "Trimmer", "Water", "Well", "Music", "MilkPress", "Weighing", "Knock", "Rustle",
        "Splash", "Boing", "SunChime", "Tweet", "Crow", "Mole", "Leaves", "CloudPuff", "Extractor",
        "StoveKnob", "Bubbles", "FishZip", "DoorBell", "Meow",
        // played on the crab's, the cars' and the tractor's own audio sources
        "Crab", "CarHorn", "TractorHorn"};
    std::set<std::string> found;
    for (const fs::path& file : AllRecipes()) found.insert(file.stem().string());
    // The two sets are compared in both directions, so adding or renaming a sound means changing
    // its recipe file and this list together. The match is on the exact file stem, odd spellings
    // included.
    for (const std::string& name : wanted)
        EXPECT_TRUE(found.count(name)) << "no recipe for " << name;
    for (const std::string& name : found)
        EXPECT_TRUE(wanted.count(name)) << "stray recipe " << name;
}

// Soft for small ears: below -3 dBFS, no click at either end of a one-shot, loops seamless.
TEST(SfxRecipes, EverySoundIsQuietEnoughAndClickFree) {
    // -3 dB as a linear amplitude: 10^(-0.15), about 0.708 of full scale.
    const float limit = std::pow(10.0f, -3.0f / 20.0f);
    for (const fs::path& file : AllRecipes()) {
        SCOPED_TRACE(file.filename().string());
        const RecipeResult loaded = LoadRecipe(file);
        // The ASSERTs end the whole test at the first recipe that fails to load or render, leaving
        // later files unchecked; the EXPECTs below let the loop go on to the next file.
        ASSERT_FALSE(loaded.error) << loaded.error->Describe();
        const RenderResult r = Render(*loaded.recipe);
        ASSERT_TRUE(r.error.empty()) << r.error;
        ASSERT_FALSE(r.samples.empty());
        float peak = 0.0f;
        for (float s : r.samples) peak = std::max(peak, std::abs(s));
        EXPECT_LE(peak, limit);
        // A loop may begin and end at any level as long as the two meet. A one-shot starts from
        // and returns to silence, so its outer samples must stay under 0.001, about 33 steps of a
        // 16-bit sample.
        if (loaded.recipe->loop) {
            EXPECT_TRUE(SeamIsSmooth(r.samples)) << "loop clicks at its seam";
        } else {
            EXPECT_LT(std::abs(r.samples.front()), 1e-3f);
            EXPECT_LT(std::abs(r.samples.back()), 1e-3f);
        }
    }
}

// The music plays under twenty minutes of play: a long piece, soft, and its loop closes without a
// seam: no click, and no jump in loudness from its last seconds to its first.
TEST(SfxRecipes, TheMusicIsALongSoftPieceThatLoopsWithoutASeam) {
    const RecipeResult loaded = LoadRecipe(fs::path(CLOVER_SOUND_RECIPE_DIR) / "Music.json");
    ASSERT_FALSE(loaded.error) << loaded.error->Describe();
    ASSERT_TRUE(loaded.recipe->loop);
    EXPECT_GE(loaded.recipe->length, 120.0) << "two minutes or more";
    const RenderResult r = Render(*loaded.recipe);
    ASSERT_TRUE(r.error.empty()) << r.error;
    float peak = 0.0f;
    for (float s : r.samples) peak = std::max(peak, std::abs(s));
    // -9 dB is about 0.355 of full scale, half the limit that applies to the other sounds.
    EXPECT_LE(peak, std::pow(10.0f, -9.0f / 20.0f)) << "soft enough to play under everything";
    EXPECT_TRUE(SeamIsSmooth(r.samples));
    // Root mean square over `count` samples, a measure of loudness rather than of peaks. The range
    // must lie inside the samples.
    auto rms = [&](size_t from, size_t count) {
        double sum = 0.0;
        for (size_t i = from; i < from + count; ++i) sum += r.samples[i] * r.samples[i];
        return std::sqrt(sum / static_cast<double>(count));
    };
    const size_t span = 4 * kSampleRate;
    // Compares the last four seconds with the first four. They must be within a factor of two of
    // each other, about 6 dB: with a start of 0.1, the end has to lie between 0.05 and 0.2.
    // SeamIsSmooth cannot see this, since a slow fade has no sharp step.
    const double end = rms(r.samples.size() - span, span), start = rms(0, span);
    EXPECT_GT(end, start / 2) << "the last seconds are not a fade-out";
    EXPECT_LT(end, start * 2) << "the start does not burst in";
}

// The packing machine's sound when it has finished ("Fail", the name the sound list has always
// given it) in a game where nothing can go wrong: short, soft, and stepping up like a "done", never
// sinking like a "not this time".
TEST(SfxRecipes, ThePackingMachinesDoneIsShortSoftAndRising) {
    const RecipeResult loaded = LoadRecipe(fs::path(CLOVER_SOUND_RECIPE_DIR) / "Fail.json");
    ASSERT_FALSE(loaded.error) << loaded.error->Describe();
    EXPECT_LE(loaded.recipe->length, 0.8);
    EXPECT_LE(loaded.recipe->peakDb, -9.0);
    const RenderResult r = Render(*loaded.recipe);
    ASSERT_TRUE(r.error.empty()) << r.error;
    const std::vector<float>& x = r.samples;
    float peak = 0.0f;
    for (float v : x) peak = std::max(peak, std::abs(v));
    // Its pitch in the first and in the last 60 ms heard at a third of its peak or more, from
    // the upward zero crossings.
    size_t first = 0, last = x.size() - 1;
    while (first < x.size() && std::abs(x[first]) < peak / 3) ++first;
    while (last > first && std::abs(x[last]) < peak / 3) --last;
    // 60 ms, or 2646 samples at 44100 Hz. The multiplication comes first, as 6 / 100 alone would
    // be 0 in integers.
    const size_t span = kSampleRate * 6 / 100;
    // Keeps the two measured windows from overlapping, and `last - span` from wrapping below zero.
    ASSERT_GT(last, first + 2 * span);
    auto pitch = [&](size_t from) {
        int ups = 0;
        // Adds 1 for each step from below zero to zero or above, which happens once per cycle of a
        // simple tone. 30 crossings in 0.06 s give 500 Hz; one crossing more or less shifts the
        // result by about 17 Hz.
        for (size_t i = from + 1; i < from + span; ++i) ups += x[i - 1] < 0 && x[i] >= 0;
        return ups / (static_cast<double>(span) / kSampleRate);
    };
    // The 10% margin is a little less than a whole tone (about 12%): a start at 500 Hz needs an
    // end above 550 Hz.
    EXPECT_GT(pitch(last - span), 1.1 * pitch(first)) << "it ends higher than it starts";
}

// At 113.7 Hz, half a second holds 56.85 cycles, so simply cutting the tone there would leave a
// jump. Each layer must come out with exactly 0.5 × 44100 = 22050 samples and still close
// smoothly.
TEST(SfxSynth, LoopsMeetSmoothlyAtTheSeam) {
    // A hum whose pitch does not fit the loop a whole number of times, and a noise bed.
    for (const char* layer : {R"({"type": "tone", "freq": 113.7})",
                              R"({"type": "tone", "wave": "saw", "freq": [[0, 97], [0.3, 131]]})",
                              R"({"type": "noise", "color": "brown"})"}) {
        SCOPED_TRACE(layer);
        const RenderResult r = Render(
            MustParse(std::string(R"({"length": 0.5, "loop": true, "layers": [)") + layer + "]}"));
        ASSERT_TRUE(r.error.empty()) << r.error;
        ASSERT_EQ(r.samples.size(), 22050u);
        EXPECT_TRUE(SeamIsSmooth(r.samples));
    }
    // The check itself notices a cut in the middle of a cycle.
    std::vector<float> cut(1000);
    // 1000 samples at 0.0157 radians each make about two and a half cycles. The wave starts near
    // 0.42 and stops near -0.41, a jump of 0.83 where neighbouring samples differ by at most
    // 0.008.
    for (size_t i = 0; i < cut.size(); ++i) cut[i] = 0.5f * std::sin(0.0157f * i + 1.0f);
    EXPECT_FALSE(SeamIsSmooth(cut));
}

TEST(SfxSynth, WhatRingsPastALoopsEndSoundsAtItsStart) {
    const RenderResult r = Render(MustParse(R"({"length": 0.5, "loop": true, "layers": [
        {"type": "tone", "freq": 880, "start": 0.45, "duration": 0.2,
         "envelope": {"attack": 0.01, "release": 0.05}}]})"));
    ASSERT_TRUE(r.error.empty()) << r.error;
    // Measures 2000 samples, about 45 ms, from a time in seconds. That is some 40 cycles of the
    // 880 Hz note, so a partial cycle at the edge hardly matters.
    auto rms = [&](double from) {
        const size_t at = static_cast<size_t>(from * kSampleRate);
        double sum = 0.0;
        for (size_t i = at; i < at + 2000; ++i) sum += r.samples[i] * r.samples[i];
        return std::sqrt(sum / 2000);
    };
    EXPECT_GT(rms(0.05), 0.3);  // the note's tail, 0.5 to 0.65 s, wrapped to the start
    // Between the wrapped tail and the note's start at 0.45 s the loop must be silent, so the tail
    // is carried over and not smeared across the whole loop.
    EXPECT_LT(rms(0.25), 1e-3);
}

// Both layers are random in character, so the seed alone has to determine them. Samples are
// compared for exact equality, which also means one Render call may not influence the next.
TEST(SfxSynth, RendersAreReproducible) {
    const Recipe recipe = MustParse(R"({"length": 0.3, "seed": 7,
        "layers": [{"type": "noise", "color": "pink"}, {"type": "crackle", "rate": 50}]})");
    Recipe other = recipe;
    other.seed = 8;
    EXPECT_EQ(Render(recipe).samples, Render(recipe).samples);
    EXPECT_NE(Render(recipe).samples, Render(other).samples);
}

// Equal temperament around A4 = 440 Hz: C4 lies nine semitones lower, 440 × 2^(-9/12) = 261.626.
// F#5 is nine above and Bb3 eleven below.
TEST(SfxRecipe, NoteNames) {
    EXPECT_DOUBLE_EQ(*NoteFrequency("A4"), 440.0);
    EXPECT_NEAR(*NoteFrequency("C4"), 261.626, 1e-3);
    EXPECT_NEAR(*NoteFrequency("F#5"), 739.989, 1e-3);
    EXPECT_NEAR(*NoteFrequency("Bb3"), 233.082, 1e-3);
    // In turn: a letter outside A to G, no octave, a lower-case letter, a sharp with no octave, a
    // two-digit octave, and a trailing character.
    for (const char* bad : {"H4", "C", "c4", "C#", "C10", "A4x"}) {
        EXPECT_FALSE(NoteFrequency(bad)) << bad;
    }
}

TEST(SfxRecipe, BadRecipesNameTheField) {
    struct Case {
        const char* json;
        const char* field;
        const char* message;
    };
    // Each row is well-formed JSON with a recipe mistake, the exact path expected for it and a
    // fragment of the message. Paths index into arrays: in freq [[0.5, 200], [0.2, 300]] the
    // second point's time, 0.2, comes before 0.5, so the error sits at freq[1][0].
    const Case cases[] = {
        {R"({"length": 1})", "layers", "is missing"},
        {R"({"layers": [{"type": "tone"}]})", "length", "is missing"},
        {R"({"length": 1, "peak": -1, "layers": [{"type": "tone"}]})", "peak", "-40 to -3"},
        {R"({"length": 1, "layers": [{"type": "tone", "freq": "H4"}]})", "layers[0].freq",
         "note name"},
        {R"({"length": 1, "layers": [{"type": "tone", "freq": [[0.5, 200], [0.2, 300]]}]})",
         "layers[0].freq[1][0]", "backwards"},
        {R"({"length": 1, "layers": [{"type": "tone", "envelope": {"atack": 0.1}}]})",
         "layers[0].envelope.atack", "unknown field"},
        {R"({"length": 1, "layers": [{"type": "noise", "wave": "saw"}]})", "layers[0].wave",
         "unknown field for a noise layer"},
        {R"({"length": 1, "layers": [{"type": "buzz"}]})", "layers[0].type", "\"tone\""},
        {R"({"length": 1, "layers": [{"type": "tone", "repeat": {"count": 3}}]})",
         "layers[0].repeat.interval", "is needed"},
        {R"({"length": 1, "loop": true, "layers": [{"type": "noise", "envelope": {}}]})",
         "layers[0].envelope", "faded by the loop"},
        {R"({"length": 1, "layers": [{"type": "tone", "sequence": {"bpm": 90, "notes": [[0, 1]]}}]})",
         "layers[0].sequence.notes[0]", "[beat, beats, pitch]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const RecipeResult r = ParseRecipe(nlohmann::json::parse(c.json), "Bad", "Bad.json");
        ASSERT_TRUE(r.error);
        EXPECT_EQ(r.error->field, c.field);
        EXPECT_NE(r.error->message.find(c.message), std::string::npos) << r.error->message;
        // rfind with position 0 can only match at the very start, so this checks that the
        // description begins with the file name and the field.
        EXPECT_EQ(r.error->Describe().rfind(std::string("Bad.json: ") + c.field + ": ", 0), 0u);
    }
}

TEST(SfxProgram, BadRecipeIsReportedAndSkippedWithStatusTwo) {
    const fs::path dir = fs::temp_directory_path() / "clover-sfx-test";
    // Starts from an empty directory, so a Good.wav left by an interrupted run cannot satisfy the
    // checks below.
    fs::remove_all(dir);
    fs::create_directories(dir / "out");
    // The temporary stream closes at the end of the statement, so the recipe is fully written
    // before the program reads it.
    std::ofstream(dir / "Good.json") << R"({"length": 0.2, "layers": [{"type": "tone"}]})";
    std::ofstream(dir / "Broken.json")
        << R"({"length": 0.2, "layers": [{"type": "tone", "gain": "loud"}]})";

    // The command goes through a shell: paths are quoted in case they contain spaces, and stderr
    // is redirected to a file the test can read back.
    const std::string command = std::string("\"") + CLOVER_SFX_PROGRAM + "\" --out \"" +
                                (dir / "out").string() + "\" \"" + (dir / "Good.json").string() +
                                "\" \"" + (dir / "Broken.json").string() + "\" 2> \"" +
                                (dir / "stderr.txt").string() + "\"";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code. It must first be known that the
    // program exited normally, and only then does WEXITSTATUS hold its code.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);

    std::stringstream err;
    err << std::ifstream(dir / "stderr.txt").rdbuf();
    EXPECT_NE(err.str().find("Broken.json: layers[0].gain: expected a linear gain"),
              std::string::npos)
        << err.str();
    EXPECT_TRUE(fs::exists(dir / "out" / "Good.wav"));
    EXPECT_FALSE(fs::exists(dir / "out" / "Broken.wav"));
    // Exactly one entry: the failed recipe leaves no partial file under another name either.
    // stderr.txt sits one level up, so it is not counted.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator{}), 1);
    fs::remove_all(dir);
}
