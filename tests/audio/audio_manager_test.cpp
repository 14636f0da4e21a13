/*
 * Drives an AudioManager in a small world and checks what it asks of the AudioSystem and which of
 * its entries are sounding. The service JSON is filled in with the mute setting, and Fixture
 * builds the world from it. Entries are checked by their index in the sound list, while Play and
 * Stop find them by name, which is how the duplicate name can be told apart.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "audio/AudioManager.h"
#include "engine/audio/AudioSystem.h"

using namespace clover;
using namespace clover::test;

namespace {

// Music first (plays on creation), then a loop, a short one, and a duplicate name.
const char* kService =
    R"({"objects": [{"name": "Sounds", "components": [{"type": "AudioManager", "isSoundMute": MUTE,
    "sounds": [
      {"name": "Music", "clip": "Music", "volum": 0.5, "loop": true, "playOnAwake": true},
      {"name": "Belt", "clip": "Belt", "loop": true},
      {"name": "ItemDrop", "clip": "ItemDrop"},
      {"name": "Belt", "clip": "Cow", "loop": true}
    ]}]}]})";

// The template is not valid JSON until MUTE is replaced. The search is case-sensitive, so it skips
// the "Mute" inside the key isSoundMute.
std::string ServiceJson(bool muted) {
    std::string s = kService;
    s.replace(s.find("MUTE"), 4, muted ? "true" : "false");
    return s;
}

struct Fixture {
    explicit Fixture(bool muted = false) : w(ServiceJson(muted)) {}
    TestWorld w;
    // Looks the service up on each call and dereferences the result, so the scene must contain
    // one.
    AudioManager& audio() { return *AudioManager::Instance(w.world()); }
    // Indexes follow the list: 0 Music, 1 the first Belt, 2 ItemDrop, 3 the second Belt.
    bool Playing(size_t i) { return audio().IsEntryPlaying(i); }
    // Counts by clip, not by entry name: the second Belt entry would be counted under "Cow".
    int Requests(const char* kind, const char* clip) {
        return w->GetService<AudioSystem>()->CountRequests(kind, clip);
    }
};

}  // namespace

TEST(AudioManager, UnknownNamesWriteTheErrorLineAndDoNothing) {
    Fixture f;
    f.audio().Play("Tap");
    f.audio().PlaySingleShot("Tap");
    f.audio().Stop("Tap");
    auto lines = LinesStartingWith(f.w.world(), "Sound Tap");
    // One line for each of the three calls, and each also counts as an error.
    EXPECT_EQ(lines, (std::vector<std::string>(3, "Sound Tap not found")));
    EXPECT_EQ(f.w.Errors(), 3);
}

TEST(AudioManager, PlayDoesNotRestartAPlayingSoundAndStopEndsIt) {
    Fixture f;
    f.audio().Play("Belt");
    f.w.Frames(30);
    f.audio().Play("Belt");
    // The loop was still running at the second Play, so no new request reached the audio system.
    EXPECT_EQ(f.Requests("Play", "Belt"), 1);
    EXPECT_TRUE(f.Playing(1));
    f.audio().Stop("Belt");
    EXPECT_FALSE(f.Playing(1));
    // A short sound ends by itself; a second request then plays it again.
    f.audio().Play("ItemDrop");
    // The wait has to be longer than the ItemDrop clip, which does not loop.
    f.w.Seconds(5);
    EXPECT_FALSE(f.Playing(2));
    f.audio().PlaySingleShot("ItemDrop");
    EXPECT_EQ(f.Requests("PlaySingleShot", "ItemDrop"), 1);
    EXPECT_TRUE(f.Playing(2));
}

TEST(AudioManager, MuteDropsPlayRequestsButNotStopsOrTheMusic) {
    Fixture f(true);
    EXPECT_TRUE(f.Playing(0)) << "play-on-creation ignores the mute switch";
    f.audio().Play("Belt");
    f.audio().PlaySingleShot("ItemDrop");
    EXPECT_FALSE(f.Playing(1));
    EXPECT_FALSE(f.Playing(2));
    // The switch acts at the moment of a request. Belt starts while it is off and keeps playing
    // once it is on again.
    f.audio().isSoundMute = false;
    f.audio().Play("Belt");
    f.audio().isSoundMute = true;
    EXPECT_TRUE(f.Playing(1)) << "muting alone stops nothing";
    f.audio().Stop("Belt");
    EXPECT_FALSE(f.Playing(1));
    f.audio().BgController(false);
    EXPECT_FALSE(f.Playing(0));
    // The music comes back although the mute is still on, so BgController does not look at that
    // switch.
    f.audio().BgController(true);
    EXPECT_TRUE(f.Playing(0));
}

TEST(AudioManager, KillAllSoundsKeepsTheMusicAndDuplicatesUseTheFirstEntry) {
    Fixture f;
    f.audio().Play("Belt");
    EXPECT_TRUE(f.Playing(1));
    EXPECT_FALSE(f.Playing(3)) << "the second Belt entry is never reached";
    f.audio().KillAllSounds();
    EXPECT_TRUE(f.Playing(0));
    EXPECT_FALSE(f.Playing(1));

    // A list with nothing but the music is the smallest case: there is no other sound to stop, and
    // the music must survive.
    TestWorld one(R"({"objects": [{"name": "S", "components": [{"type": "AudioManager", "sounds": [
        {"name": "Music", "clip": "Music", "loop": true, "playOnAwake": true}]}]}]})");
    AudioManager::Instance(one.world())->KillAllSounds();
    EXPECT_TRUE(AudioManager::Instance(one.world())->IsEntryPlaying(0));
}

TEST(AudioManager, ASecondServiceDestroysItselfAndTheFirstKeepsItsSwitches) {
    Fixture f;
    // Kept as a reference so the address can be compared later, which proves that the same service
    // survived and not an equal copy.
    AudioManager& first = f.audio();
    first.isSoundMute = true;
    first.canVibrate = false;
    // Music off, mute on and vibration off all differ from the state set before, so a takeover by
    // the second service would be visible.
    first.BgController(false);
    Json again = Json::parse(ServiceJson(false));
    ASSERT_TRUE(f.w->InstantiateJson(again, "again.json").ok);
    // Gives the second service time to notice the first one and destroy itself before the count.
    f.w.Frames(2);
    EXPECT_EQ(AudioManager::Instance(f.w.world()), &first);
    EXPECT_EQ(f.w->FindObjectsOfType<AudioManager>().size(), 1u);
    EXPECT_TRUE(first.isSoundMute);
    EXPECT_FALSE(first.canVibrate);
    EXPECT_FALSE(f.Playing(0)) << "the copy's music never started";
    // The service survives a scene change.
    f.w->RequestScene(std::string(CLOVER_TEST_DIR) + "/data/scenes/basic.json");
    f.w.Frames(1);
    EXPECT_EQ(AudioManager::Instance(f.w.world()), &first);
}
