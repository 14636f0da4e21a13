// The SDL2_mixer backend on SDL's silent "dummy" sound device: channels per source, one-shots on
// the pool, what counts as playing, and clips that cannot be played. The dummy device mixes at
// the real rate on its own thread, so what a test sees must not hang on how fast it gets to run:
// the tests that look at sounds still playing hold every channel still (a held channel counts as
// playing and is never used up), and the one that waits for a clip to end waits for the end
// itself, with a ceiling far past any busy machine.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "platform/sdl/MixerAudio.h"

namespace clover {
namespace {

namespace fs = std::filesystem;

void WriteWav(const fs::path& file, double seconds) {
    const int rate = 22050, samples = static_cast<int>(rate * seconds);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (int i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.05))));
}

class MixerFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // A folder of its own: tests run side by side, and one writing these files while another
        // reads them was the old flake.
        root_ = fs::path(::testing::TempDir()) /
                fmt::format("clover_mixer_{}_{}", ::getpid(),
                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "sounds");
        WriteWav(root_ / "sounds" / "Beep.wav", 0.05);
        WriteWav(root_ / "sounds" / "Hum.wav", 2.0);
        std::ofstream(root_ / "sounds" / "RecipeOnly.json") << "{}";
        std::ofstream(root_ / "sounds" / "Broken.wav") << "not a wav";
        assets_ = std::make_unique<Assets>(root_, root_ / "sounds");
        // No speakers needed: SDL's dummy device mixes into nothing at the real rate.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string why;
        mixer_ = MixerAudio::Open(*assets_, log_, why);
        if (!mixer_) GTEST_SKIP() << "no dummy sound device: " << why;
    }
    void TearDown() override {
        mixer_.reset();
        unsetenv("SDL_AUDIODRIVER");
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Every channel that sounds now stays where it is until it is stopped or played again.
    static void HoldStill() { Mix_Pause(-1); }

    fs::path root_;
    std::unique_ptr<Assets> assets_;
    Log log_;
    std::unique_ptr<MixerAudio> mixer_;
};

TEST_F(MixerFixture, ClipsThatCannotBePlayedSayWhy) {
    std::string why;
    EXPECT_TRUE(mixer_->Load(AudioClipRef("Beep"), why)) << why;
    for (const char* bad : {"Missing", "RecipeOnly", "Broken"}) {
        SCOPED_TRACE(bad);
        why.clear();
        EXPECT_FALSE(mixer_->Load(AudioClipRef(bad), why));
        EXPECT_FALSE(why.empty());
    }
    // Played anyway, they are silence: nothing sounds and nothing breaks.
    int ch = mixer_->ReserveChannel();
    mixer_->Play(ch, AudioClipRef("Missing"), 1, true);
    EXPECT_FALSE(mixer_->IsPlaying(ch));
}

TEST_F(MixerFixture, SourcesOwnTheirSoundAndTheirOneShots) {
    int a = mixer_->ReserveChannel(), b = mixer_->ReserveChannel();
    ASSERT_NE(a, b);
    mixer_->Play(a, AudioClipRef("Hum"), 0.5f, true);
    mixer_->PlayOneShot(b, AudioClipRef("Hum"), 1);
    HoldStill();
    EXPECT_TRUE(mixer_->IsPlaying(a));
    EXPECT_TRUE(mixer_->IsPlaying(b));  // its one-shot counts for it
    EXPECT_EQ(mixer_->Playing().size(), 2u);

    mixer_->Stop(b);  // ends b's one-shot, not a's loop
    EXPECT_FALSE(mixer_->IsPlaying(b));
    EXPECT_TRUE(mixer_->IsPlaying(a));
    mixer_->PlayOneShot(a, AudioClipRef("Hum"), 1);
    mixer_->Stop(a);
    EXPECT_FALSE(mixer_->IsPlaying(a));
    EXPECT_TRUE(mixer_->Playing().empty());
}

// At a change of scene a sound played once that began less than the spared time ago plays on; a
// loop, and anything older, stops.
TEST_F(MixerFixture, StoppingSparesARecentSoundPlayedOnceButNeverALoop) {
    int loop = mixer_->ReserveChannel(), once = mixer_->ReserveChannel(),
        shot = mixer_->ReserveChannel();
    mixer_->Advance(10);
    mixer_->Play(loop, AudioClipRef("Hum"), 1, true);
    mixer_->Play(once, AudioClipRef("Hum"), 1, false);
    mixer_->PlayOneShot(shot, AudioClipRef("Hum"), 1);
    mixer_->Advance(10.2);
    for (int ch : {loop, once, shot}) mixer_->StopSparing(ch, 0.5);
    EXPECT_FALSE(mixer_->IsPlaying(loop));
    EXPECT_TRUE(mixer_->IsPlaying(once));
    EXPECT_TRUE(mixer_->IsPlaying(shot));
    mixer_->Advance(10.6);
    for (int ch : {once, shot}) mixer_->StopSparing(ch, 0.5);
    EXPECT_FALSE(mixer_->IsPlaying(once));
    EXPECT_FALSE(mixer_->IsPlaying(shot));
}

TEST_F(MixerFixture, ChannelsAndThePoolGrowInsteadOfDroppingSounds) {
    int first = mixer_->mixerChannels();
    std::vector<int> sources;
    for (int i = 0; i < 40; ++i) sources.push_back(mixer_->ReserveChannel());
    for (int i = 0; i < 40; ++i) {
        mixer_->PlayOneShot(sources[0], AudioClipRef("Hum"), 1);
        HoldStill();
    }
    EXPECT_GT(mixer_->mixerChannels(), first);
    EXPECT_EQ(mixer_->Playing().size(), 40u);
    mixer_->Play(sources[39], AudioClipRef("Hum"), 1, false);
    HoldStill();
    EXPECT_TRUE(mixer_->IsPlaying(sources[39]));
    EXPECT_EQ(mixer_->Playing().size(), 41u);
    // A released channel is handed out again.
    mixer_->ReleaseChannel(sources[5]);
    EXPECT_EQ(mixer_->ReserveChannel(), sources[5]);
}

TEST_F(MixerFixture, AShortClipEndsByItself) {
    int ch = mixer_->ReserveChannel();
    mixer_->Play(ch, AudioClipRef("Beep"), 1, false);
    // 50 ms of sound: whenever the device gets to it, it ends (the ceiling only stops a hang).
    for (int i = 0; i < 3000 && mixer_->IsPlaying(ch); ++i) SDL_Delay(10);
    EXPECT_FALSE(mixer_->IsPlaying(ch));
}

}  // namespace
}  // namespace clover
