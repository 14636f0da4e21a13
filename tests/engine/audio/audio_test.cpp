/*
 * Checks sound playback at two levels. The fixture tests write small WAV files to a temporary
 * folder and drive the simulated backend by hand, moving its clock with Advance, so no test waits
 * in real time. The AudioSource tests load a two-object scene into a TestWorld, act on the
 * components and then compare three views of the result: what the source says, what the backend
 * has playing, and the list of requests kept by AudioSystem. World time moves only through Frames
 * and Seconds, so the order of those calls and the play calls decides the expected times.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "TestWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SimulatedAudio.h"
#include "engine/core/Assets.h"

namespace clover {
namespace {

namespace fs = std::filesystem;

// Writes the low byte first, as WAV headers need, whatever the byte order of the machine:
// 0x12345678 goes out as 78 56 34 12.
void Put32(std::ofstream& o, uint32_t v) {
    for (int i = 0; i < 4; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::ofstream& o, uint16_t v) {
    o.put(static_cast<char>(v & 0xff));
    o.put(static_cast<char>(v >> 8));
}

// A 16-bit PCM WAV of `seconds` silence; `extraChunk` puts an odd-sized chunk before the data.
void WriteWav(const fs::path& file, double seconds, int rate = 8000, int channels = 1,
              bool extraChunk = false) {
    fs::create_directories(file.parent_path());
    std::ofstream o(file, std::ios::binary);
    // The cast drops a part sample before channels and sample width are multiplied in, so the data
    // ends on a whole frame. 1.25 s at 22050 Hz is 27562.5, cut to 27562 frames, times 2 channels
    // and 2 bytes gives 110248.
    uint32_t data = static_cast<uint32_t>(seconds * rate) * channels * 2;
    o.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes of WAVE, 24 of the fmt chunk, 8 of the
    // data header, then the samples. The extra chunk adds its 8-byte header and 6 bytes of padded
    // body.
    Put32(o, 36 + data + (extraChunk ? 8 + 6 : 0));
    o.write("WAVEfmt ", 8);
    Put32(o, 16);
    Put16(o, 1);
    Put16(o, static_cast<uint16_t>(channels));
    Put32(o, rate);
    Put32(o, rate * channels * 2);
    Put16(o, static_cast<uint16_t>(channels * 2));
    Put16(o, 16);
    if (extraChunk) {
        o.write("LIST", 4);
        // The size says 5 while 6 bytes follow, since RIFF leaves the pad byte out of the count. A
        // reader that skips just 5 looks for the next chunk one byte early and misses the data.
        Put32(o, 5);
        o.write("abcde\0", 6);  // padded to an even size
    }
    o.write("data", 4);
    Put32(o, data);
    for (uint32_t i = 0; i < data; ++i) o.put(0);
}

class SimulatedAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder;
        // the removal below clears what an aborted run with the same id left.
        root_ = fs::temp_directory_path() / ("clover_audio_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        WriteWav(root_ / "built" / "Half.wav", 0.5);
        WriteWav(root_ / "built" / "Tenth.wav", 0.1);
        // This clip has a recipe but no built WAV, so it loads without a length of its own.
        fs::create_directories(root_ / "sounds");
        std::ofstream(root_ / "sounds" / "Recipe.json") << "{}";
        assets_ = std::make_unique<Assets>(root_, root_ / "built");
        audio_ = std::make_unique<SimulatedAudio>(*assets_);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
    // Declared before audio_, so that it is destroyed after the backend that was built from it.
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<SimulatedAudio> audio_;
};

TEST_F(SimulatedAudioTest, LengthComesFromTheWavHeader) {
    struct Case {
        const char* name;
        double seconds;
        int rate, channels;
        bool extra;
    } cases[] = {{"mono", 0.5, 8000, 1, false},
                 {"stereo", 1.25, 22050, 2, false},
                 {"chunk before the data", 0.75, 11025, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path f = root_ / "t.wav";
        // The same file is written again for each case; opening it for output cuts off the longer
        // content of an earlier one.
        WriteWav(f, c.seconds, c.rate, c.channels, c.extra);
        auto len = SimulatedAudio::WavLength(f.string());
        ASSERT_TRUE(len);
        // Cutting to whole samples loses less than one sample: 27562 / 22050 is about 1.24998 s,
        // within 1/22050 of 1.25.
        EXPECT_NEAR(*len, c.seconds, 1.0 / c.rate);  // whole samples
    }
    // The RIFF and WAVE marks are in place but no chunk follows, so the marks alone must not yield
    // a length.
    std::ofstream(root_ / "bad.wav") << "RIFF....WAVEjunk";
    EXPECT_FALSE(SimulatedAudio::WavLength((root_ / "bad.wav").string()));
    EXPECT_FALSE(SimulatedAudio::WavLength((root_ / "none.wav").string()));

    std::string error;
    EXPECT_TRUE(audio_->Load({"Recipe"}, error));  // only a recipe: the default length
    EXPECT_EQ(audio_->ClipLength({"Recipe"}), SimulatedAudio::kDefaultClipLength);
    // A failed Load names the clip in its error, yet ClipLength still answers with the default
    // instead of failing.
    EXPECT_FALSE(audio_->Load({"Missing"}, error));
    EXPECT_NE(error.find("Missing"), std::string::npos);
    EXPECT_EQ(audio_->ClipLength({"Missing"}), SimulatedAudio::kDefaultClipLength);
}

TEST_F(SimulatedAudioTest, ClipPlaysForItsLengthLoopUntilStoppedOneShotsOverlap) {
    int a = audio_->ReserveChannel(), b = audio_->ReserveChannel();
    audio_->Play(a, {"Half"}, 1, false);
    // The clip lasts 0.5 s: at 0.49 it must still sound, and at 0.99 after the next step it must
    // have ended.
    audio_->Advance(0.49);
    EXPECT_TRUE(audio_->IsPlaying(a));
    audio_->Advance(0.5);
    EXPECT_FALSE(audio_->IsPlaying(a));

    audio_->Play(a, {"Half"}, 1, true);
    // A one-shot on the channel that already loops a clip adds a voice and does not replace the
    // loop, so three clips sound at once.
    audio_->PlayOneShot(a, {"Tenth"}, 1);
    audio_->PlayOneShot(b, {"Tenth"}, 1);
    EXPECT_EQ(audio_->Playing(), (std::vector<std::string>{"Half", "Tenth", "Tenth"}));
    // Past the 0.1 s of the one-shots and also past the first end of the 0.5 s loop, which must be
    // the only one left.
    audio_->Advance(0.65);
    EXPECT_EQ(audio_->Playing(), (std::vector<std::string>{"Half"}));
    audio_->Advance(20);
    EXPECT_TRUE(audio_->IsPlaying(a));
    audio_->PlayOneShot(a, {"Half"}, 1);
    audio_->Stop(a);  // ends the loop and the source's own one-shot
    EXPECT_FALSE(audio_->IsPlaying(a));
    EXPECT_TRUE(audio_->Playing().empty());
}

// A looping music source that plays on creation, and an effect source that waits.
const char* kScene = R"({"objects": [
  {"name": "Music", "components": [{"type": "AudioSource", "clip": "Bee", "loop": true}]},
  {"name": "Fx", "components": [{"type": "AudioSource", "clip": "Bin", "playOnAwake": false}]}]})";

// Follows two sources through one run, then checks the request list as a whole at the end.
// Requests count calls, not sound: the repeats of the loop and the natural end of a clip add no
// entry.
TEST(AudioSource, PlaysOverlapsEndsAfterItsLengthAndRecordsEveryRequest) {
    test::TestWorld w(kScene);
    AudioSystem& audio = *w->GetService<AudioSystem>();
    // A cast to a reference throws if the world runs on another backend, so the test cannot go on
    // with a wrong object.
    auto& sim = dynamic_cast<SimulatedAudio&>(audio.backend());
    AudioSource& music = *w.Obj("Music").GetComponent<AudioSource>();
    AudioSource& fx = *w.Obj("Fx").GetComponent<AudioSource>();
    const double binLength = sim.ClipLength({"Bin"});
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(fx.isPlaying());

    w.Frames(6);
    fx.Play();
    fx.PlayOneShot({"Bee"});  // over the playing clip
    EXPECT_TRUE(fx.isPlaying());
    auto playing = sim.Playing();
    // One Bee is the looping music and the other the one-shot from Fx.
    EXPECT_EQ(std::count(playing.begin(), playing.end(), "Bee"), 2);
    EXPECT_EQ(std::count(playing.begin(), playing.end(), "Bin"), 1);

    // Waits for the longer of the two clips that Fx started, plus a margin, so both its clip and
    // its one-shot are over.
    w.Seconds(static_cast<float>(std::max(binLength, sim.ClipLength({"Bee"}))) + 0.05f);
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_TRUE(music.isPlaying());  // a loop keeps playing
    w.Seconds(5);
    EXPECT_TRUE(music.isPlaying());
    music.Stop();
    w.Frames(1);
    EXPECT_FALSE(music.isPlaying());
    // The clip of Fx ended long ago, but the call is still recorded, as the fifth request.
    fx.Stop();

    const auto& r = audio.requests();
    ASSERT_EQ(r.size(), 5u);
    const std::pair<const char*, const char*> expected[] = {{"Play", "Bee"},
                                                            {"Play", "Bin"},
                                                            {"PlaySingleShot", "Bee"},
                                                            {"Stop", "Bee"},
                                                            {"Stop", "Bin"}};
    for (size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].kind, expected[i].first) << i;
        EXPECT_EQ(r[i].name, expected[i].second) << i;
    }
    // The music was requested when the scene was created, before any frame ran.
    EXPECT_EQ(r[0].time, 0);
    // Six frames at 60 a second put the clock at 0.1 s when Fx was played.
    EXPECT_NEAR(r[1].time, 6.0 / 60, 1e-6);
    // No frame ran between the two calls, so the times are equal to the last bit.
    EXPECT_EQ(r[2].time, r[1].time);
    // The wait for the clips comes on top of the 5 s, so the gap must be greater than 5.
    EXPECT_GT(r[3].time, r[2].time + 5);
    EXPECT_EQ(w.Errors(), 0);
}

TEST(AudioSource, DeactivatingStopsItAndPlayingWhileInactiveIsAnErrorLine) {
    test::TestWorld w(kScene);
    AudioSystem& audio = *w->GetService<AudioSystem>();
    w.Obj("Music").SetActive(false);
    EXPECT_EQ(audio.CountRequests("Stop", "Bee"), 1);
    EXPECT_FALSE(w.Obj("Music").GetComponent<AudioSource>()->isPlaying());
    w.Obj("Music").GetComponent<AudioSource>()->Play();
    EXPECT_TRUE(w.Logged("AudioSource on \"Music\": cannot play \"Bee\" while disabled"));
    w.Obj("Music").SetActive(true);  // plays on creation again, like a fresh start
    // Creation and reactivation make two; the Play refused while inactive is not counted as a
    // request.
    EXPECT_EQ(audio.CountRequests("Play", "Bee"), 2);
}

// The window's mixer replaces the silent backend after the first scene started its music: what was
// playing goes on, from the start of its clip, on the new backend.
TEST(AudioSource, ANewBackendTakesOverWhatPlays) {
    test::TestWorld w(kScene);
    AudioSystem& audio = *w->GetService<AudioSystem>();
    AudioSource& music = *w.Obj("Music").GetComponent<AudioSource>();
    AudioSource& fx = *w.Obj("Fx").GetComponent<AudioSource>();
    ASSERT_TRUE(music.isPlaying());
    // The swap happens in the middle of a scene, with no frame run before the checks, so the music
    // has to move over within this call.
    audio.SetBackend(std::make_unique<SimulatedAudio>(w->assets()));
    EXPECT_TRUE(music.isPlaying()) << "the music goes on";
    EXPECT_FALSE(fx.isPlaying()) << "what was silent stays silent";
    // Fetched after the swap so that it refers to the new backend.
    auto& sim = dynamic_cast<SimulatedAudio&>(audio.backend());
    EXPECT_EQ(sim.Playing(), std::vector<std::string>{"Bee"});
    w.Seconds(3);
    EXPECT_TRUE(music.isPlaying());
}

}  // namespace
}  // namespace clover
