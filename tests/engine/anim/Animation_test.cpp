// Clip animations: tracks on child paths, wrap modes, events once per pass (also when a frame steps
// past them), playing by name, and faults in clip data.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/EngineTypes.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/JsonFile.h"
#include "engine/ui/Image.h"
#include "game/GameTypes.h"

using namespace clover;

namespace {

// Receives clip events and notes each with the clip time it arrived at.
struct Recorder : Component {
    // World time at which the clip was started, set by the fixture's Play. Note subtracts it, so
    // the times in `heard` count from the clip's start; where it stays 0 they are plain world
    // times.
    double playedAt = 0;
    // What arrived, in order, each entry with its time; `count` holds the same texts without the
    // time, so repeated events add up under one key.
    std::vector<std::string> heard;
    std::map<std::string, int> count;

    // An event "Count" with argument 5 that arrives half a second after the start is heard as
    // "Count 5 @0.50" and adds one to count["Count 5"]. Two decimals hide the small rounding left
    // by summed frame times.
    void Note(const std::string& what) {
        heard.push_back(fmt::format("{} @{:.2f}", what, world().time().time() - playedAt));
        ++count[what];
    }
    void Hit() { Note("Hit"); }
    void Count(int n) { Note(fmt::format("Count {}", n)); }
    void Speed(float f) { Note(fmt::format("Speed {}", f)); }
    void Flag(bool b) { Note(fmt::format("Flag {}", b)); }
    void Say(std::string s) { Note("Say " + s); }
    // Stops the clip from inside one of its own events. The note is taken first, so the stop
    // itself shows in `heard`. It needs an Animation on the same object.
    void StopAnimation() {
        Note("StopAnimation");
        GetComponent<Animation>()->Stop();
    }
    // The names given here are the ones the clips write under "operation", so a new handler needs
    // its entry here as well as its method.
    static void Describe(TypeBuilder<Recorder>& b) {
        b.Op("Hit", &Recorder::Hit)
            .Op("Count", &Recorder::Count)
            .Op("Speed", &Recorder::Speed)
            .Op("Flag", &Recorder::Flag)
            .Op("Say", &Recorder::Say)
            .Op("StopAnimation", &Recorder::StopAnimation);
    }
};

// Gives each test a world with a Hammer that carries a Recorder and an Animation. A test adds
// clips from JSON text, starts one by name, steps the world, and then reads the Recorder's notes
// or the state of the objects below the Hammer.
class AnimationTest : public ::testing::Test {
  protected:
    // The world `w` is declared further down but is already built when this body runs, since
    // members are initialised first. Recorder is the test's own type, so it is registered before
    // one is added.
    AnimationTest() {
        w->types().Add<Recorder>("Recorder");
        GameObject& hammer = w.Obj("Hammer");
        rec = hammer.AddComponent<Recorder>();
        anim = hammer.AddComponent<Animation>();
    }

    // Parses a clip and hands it to the world's Animator. The name is set here because the JSON
    // text carries none. A failed ASSERT leaves just this helper, and the calling test runs on.
    void AddClip(const std::string& name, const std::string& json) {
        AnimationClip clip;
        clip.name = name;
        std::string error;
        ASSERT_TRUE(AnimationClip::Parse(Json::parse(json), clip, error)) << error;
        w->GetService<Animator>()->AddClip(std::move(clip));
    }
    // The clip goes into the component's own list first, because playing by name looks there. The
    // start time is noted before Play so that the Recorder can count from it. A second call adds
    // to the list and keeps the earlier clips.
    void Play(const std::string& name) {
        anim->clips.push_back(AnimationClipRef(name));
        rec->playedAt = w->time().time();
        anim->Play(name);
    }

    // Head has a depth of 7 so that a position track with x and y alone can be seen to leave z as
    // it was, and Spark starts inactive so that an "active" track has something to switch.
    test::TestWorld w{R"({"objects": [{"name": "Hammer", "children": [
        {"name": "Head", "position": [0, 0, 7], "components": [{"type": "Image"}],
         "children": [{"name": "Spark", "active": false}]}]}]})"};
    Recorder* rec = nullptr;
    Animation* anim = nullptr;
};

// Events at the start, middle and end of a one second clip. Each argument is ten times its event's
// time, so the Recorder's keys "Count 0", "Count 5" and "Count 10" tell the three apart.
const char* kTicks = R"({"length": 1, "wrap": "%WRAP%", "events": [
    {"time": 0, "operation": "Count", "argument": 0},
    {"time": 0.5, "operation": "Count", "argument": 5},
    {"time": 1, "operation": "Count", "argument": 10}]})";

// Fills the wrap mode into a copy of the template; 6 is the length of "%WRAP%". Ticks("loop")
// gives a clip with "wrap": "loop".
std::string Ticks(const char* wrap) {
    std::string s = kTicks;
    s.replace(s.find("%WRAP%"), 6, wrap);
    return s;
}

}  // namespace

TEST_F(AnimationTest, EventsFireOncePerPassAlsoWhenAFrameStepsPastThem) {
    // A wrap mode, the frame step and the time to run, then how many times the events at 0, 0.5
    // and 1 s must have fired.
    struct Case {
        const char* wrap;
        float dt, seconds;
        int at0, at05, at1;
    };
    // With "loop" and steps of 0.3 s, the frame at 1.2 s brings both the end event of the first
    // pass and the start event of the second, and the frame at 2.1 s does the same one pass later.
    // That makes 3, 2 and 2. The run of 2.05 s ends clear of the edge at 2 s, so rounding cannot
    // decide the count.
    const Case cases[] = {
        {"once", 1.0f / 60, 2.0f, 1, 1, 1},
        {"once", 0.3f, 2.1f, 1, 1, 1},
        // Passes start at 0, 1 and 2 s; the 1 s event ends each of the first two.
        {"loop", 1.0f / 60, 2.05f, 3, 2, 2},
        {"loop", 0.3f, 2.1f, 3, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} at dt {}", c.wrap, c.dt));
        // Each case gets a world of its own, so the counts start from zero; the fixture's Hammer
        // takes no part.
        test::TestWorld fresh{R"({"objects": [{"name": "O"}]})"};
        fresh->types().Add<Recorder>("Recorder");
        auto* r = fresh.Obj("O").AddComponent<Recorder>();
        auto* a = fresh.Obj("O").AddComponent<Animation>();
        AnimationClip clip;
        clip.name = "Ticks";
        std::string error;
        ASSERT_TRUE(AnimationClip::Parse(Json::parse(Ticks(c.wrap)), clip, error)) << error;
        fresh->GetService<Animator>()->AddClip(std::move(clip));
        // Here the clip is set as the current one and started without a name, unlike in the
        // fixture's Play.
        a->clip = AnimationClipRef("Ticks");
        a->Play();
        fresh->RunFor(c.seconds, c.dt);
        EXPECT_EQ(r->count["Count 0"], c.at0);
        EXPECT_EQ(r->count["Count 5"], c.at05);
        EXPECT_EQ(r->count["Count 10"], c.at1);
        EXPECT_EQ(fresh.Errors(), 0);
    }
}

TEST_F(AnimationTest, EventsArriveOnTheFirstFrameAtOrAfterTheirTimeWithTheirArguments) {
    // The five events cover no argument, a float, a bool, a string and an int, matching the
    // parameters of the Recorder's methods.
    AddClip("Args", R"({"length": 0.6, "events": [
        {"time": 0.1, "operation": "Hit"},
        {"time": 0.2, "operation": "Speed", "argument": 2.5},
        {"time": 0.3, "operation": "Flag", "argument": true},
        {"time": 0.45, "operation": "Say", "argument": "moo"},
        {"time": 0.6, "operation": "Count", "argument": 3}]})");
    Play("Args");
    w->RunFor(1, 0.25f);
    // Frames at 0.25, 0.5, 0.75 s: the first brings the first two, the third the clip's end.
    EXPECT_EQ(rec->heard,
              (std::vector<std::string>{"Hit @0.25", "Speed 2.5 @0.25", "Flag true @0.50",
                                        "Say moo @0.50", "Count 3 @0.75"}));
    // The clip is 0.6 s long, so it is over by the third frame and the fourth, at 1 s, adds
    // nothing to the list.
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(AnimationTest, AShortLoopSteppedPastSeveralTimesInOneFrameFiresEveryPass) {
    AddClip("Buzz",
            R"({"length": 0.1, "wrap": "loop", "events": [{"time": 0.05, "operation": "Hit"}]})");
    Play("Buzz");
    w->RunFor(2.1f, 0.3f);
    // Seven frames of 0.3 s each cover three passes of 0.1 s, so 7 x 3 = 21. The event sits in the
    // middle of a pass, where rounding at the edges cannot gain or lose one.
    EXPECT_EQ(rec->count["Hit"], 21);
}

TEST_F(AnimationTest, AnEventThatStopsTheClipEndsThePass) {
    AddClip("Halt", R"({"length": 1, "events": [{"time": 0.2, "operation": "StopAnimation"},
                                                 {"time": 0.3, "operation": "Hit"}]})");
    Play("Halt");
    w->RunFor(1, 0.25f);  // one frame steps past both
    // The whole list is compared, so a Hit heard in a later frame would fail the test too.
    EXPECT_EQ(rec->heard, std::vector<std::string>{"StopAnimation @0.25"});
}

TEST_F(AnimationTest, TracksMoveTurnScaleAndSwitchTheObjectsBelow) {
    // Paths are relative to the Hammer, and an empty path means the Hammer itself. The scale track
    // asks for steps, position, rotation and alpha blend between keys, and the last track names no
    // object at all.
    AddClip("Work", R"({"length": 1, "tracks": [
        {"path": "Head", "property": "position", "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [40, 20]}]},
        {"path": "Head", "property": "rotation", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": -90}]},
        {"path": "", "property": "scale", "interpolation": "step",
         "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [2, 3, 4]}]},
        {"path": "Head", "property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]},
        {"path": "Head", "property": "imageEnabled", "keys": [{"time": 0, "value": true}, {"time": 0.5, "value": false}]},
        {"path": "Head", "property": "sprite", "keys": [{"time": 0, "value": "Open"}, {"time": 0.5, "value": "Shut"}]},
        {"path": "Head/Spark", "property": "active", "keys": [{"time": 0, "value": false}, {"time": 0.75, "value": true}]},
        {"path": "Nowhere", "property": "rotation", "keys": [{"time": 0, "value": 5}]}]})");
    Transform& head = w.Obj("Hammer/Head").transform();
    Image* img = head.gameObject().GetComponent<Image>();
    GameObject& spark = head.Find("Spark")->gameObject();
    Play("Work");
    // A quarter of the way along, the blended tracks stand at a quarter of their change: x 40
    // gives 10, y 20 gives 5, -90 degrees gives -22.5 and alpha falls to 0.75. The stepped ones
    // still hold their first key.
    w->RunFor(0.25f, 0.25f);
    EXPECT_EQ(head.localPosition(), Vec3(10, 5, 7));  // x and y keys leave the depth
    EXPECT_FLOAT_EQ(head.localRotationZ(), -22.5f);
    EXPECT_EQ(w.Obj("Hammer").transform().localScale(), Vec3(1, 1, 1));
    EXPECT_FLOAT_EQ(img->color.a, 0.75f);
    EXPECT_TRUE(img->enabled());
    EXPECT_EQ(img->sprite.name, "Open");
    EXPECT_FALSE(spark.activeSelf());
    // This ends at exactly 0.75 s, the time of Spark's second key, so a key counts from its own
    // time on. Quarters add up without rounding in floats, which makes the exact hit dependable.
    w->RunFor(0.5f, 0.25f);
    EXPECT_EQ(w.Obj("Hammer").transform().localScale(), Vec3(2, 3, 4));
    EXPECT_FALSE(img->enabled());
    EXPECT_EQ(img->sprite.name, "Shut");
    EXPECT_TRUE(spark.activeSelf());
    // Runs past the end, to 1.75 s: the clip stops and the last keys stay in place.
    w->RunFor(1, 0.25f);
    EXPECT_EQ(head.localPosition(), Vec3(40, 20, 7));
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(w.Errors(), 0);  // a path that names nothing is skipped
}

TEST_F(AnimationTest, PlayStopAndTheCurrentClip) {
    // Sit turns the head 100 degrees in one second, so the angle reads as the percentage of the
    // clip played. Stand has no tracks and leaves the head alone.
    AddClip("Sit", R"({"length": 1, "tracks": [{"path": "Head", "property": "rotation",
        "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 100}]}]})");
    AddClip("Characters/Stand", R"({"length": 0.5, "wrap": "loop"})");
    // The list is set directly, not through the fixture's Play, because choosing a clip and
    // starting it are checked apart here.
    anim->clips = {AnimationClipRef("Sit"), AnimationClipRef("Characters/Stand")};
    Transform& head = w.Obj("Hammer/Head").transform();

    anim->SetClip("Stand");  // by the last part of its name
    EXPECT_EQ(anim->clip.name, "Characters/Stand");
    EXPECT_FALSE(anim->IsPlaying());
    anim->Play();
    EXPECT_TRUE(anim->IsPlaying("Stand"));
    w->RunFor(2);
    EXPECT_TRUE(anim->IsPlaying());  // loops

    anim->Play("Sit");
    EXPECT_EQ(anim->clip.name, "Sit");
    w->RunFor(0.5f, 0.25f);
    anim->Play("Sit");  // already playing: goes on where it is
    // 0.5 s and 0.25 s make 75 degrees; had the second Play started the clip over, the head would
    // stand at 25.
    w->RunFor(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(head.localRotationZ(), 75);
    anim->Stop();
    w->RunFor(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(head.localRotationZ(), 75);  // stopped where it stood
    EXPECT_FALSE(anim->IsPlaying());
    anim->Rewind();
    EXPECT_FLOAT_EQ(head.localRotationZ(), 0);  // back in its first pose at once
    EXPECT_FALSE(anim->IsPlaying());
    anim->Play();  // from the start again
    w->RunFor(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(head.localRotationZ(), 25);
    w->RunFor(1, 0.25f);
    EXPECT_FALSE(anim->IsPlaying());  // a once clip is over after its length

    // Checked before the wrong name is played on purpose, so that its message cannot enter the
    // count.
    EXPECT_EQ(w.Errors(), 0);
    anim->Play("Run");
    EXPECT_TRUE(w.Logged("Animation on \"Hammer\": no clip named \"Run\""));
}

TEST(AnimationClip, FaultsInClipDataSayWhere) {
    // `message` is a part of the error text, searched for and not compared whole.
    struct Case {
        const char* json;
        const char* message;
    };
    // Each entry holds one fault, and faults in a track or event must name its index. 1e39 fits a
    // double, so the JSON parser accepts it, but it is past the largest float, about 3.4e38.
    // 4294967296 is 2 to the 32nd and would wrap to 0 in a 32-bit int.
    const Case cases[] = {
        {R"({"lenght": 1})", "unknown member \"lenght\""},
        {R"({"wrap": "forever"})", "\"wrap\" must be \"once\" or \"loop\""},
        {R"({"tracks": [{"path": "A", "property": "spin", "keys": [{"time": 0, "value": 1}]}]})",
         "track 0: unknown property \"spin\""},
        {R"({"tracks": [{"property": "rotation", "keys": []}]})", "track 0: needs \"keys\""},
        {R"({"tracks": [{"property": "rotation", "keys": [{"time": 1, "value": 0}, {"time": 0.5, "value": 1}]}]})",
         "track 0, key 1: keys must be in time order"},
        {R"({"tracks": [{"property": "position", "keys": [{"time": 0, "value": 3}]}]})",
         "track 0, key 0: a position is [x, y] or [x, y, z]"},
        {R"({"tracks": [{"property": "scale", "keys": [{"time": 0, "value": [1, 1]}, {"time": 1, "value": [1, 1, 1]}]}]})",
         "track 0, key 1: every key of a track has the same number of values"},
        {R"({"tracks": [{"property": "active", "keys": [{"time": 0, "value": 1}]}]})",
         "track 0, key 0: active is true or false"},
        {R"({"tracks": [{"property": "sprite", "interpolation": "linear", "keys": [{"time": 0, "value": "A"}]}]})",
         "track 0: a sprite track always steps"},
        {R"({"events": [{"time": -1, "operation": "Hit"}]})", "event 0: \"time\" must be a number"},
        {R"({"events": [{"time": 0}]})", "event 0: needs an \"operation\" name"},
        {R"({"events": [{"time": 0, "operation": "Hit", "argument": [1]}]})",
         "event 0: an \"argument\" is"},
        {R"({"length": 1, "events": [{"time": 2, "operation": "Hit"}]})",
         "the event \"Hit\" at 2 s lies past the clip's length of 1 s"},
        // Numbers are checked as the clip keeps them: floats that stay finite, ints that do not
        // wrap.
        {R"({"length": 1e39})", "\"length\" must be a number of seconds"},
        {R"({"tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, -1e39]}]}]})",
         "track 0, key 0: -1e+39 is past the range of numbers"},
        {R"({"tracks": [{"property": "rotation", "keys": [{"time": 1e39, "value": 0}]}]})",
         "track 0, key 0: \"time\" must be a number of seconds"},
        {R"({"tracks": [{"property": "alpha", "keys": [{"time": 0, "value": 1e39}]}]})",
         "track 0, key 0: 1e+39 is past the range of numbers"},
        {R"({"events": [{"time": 0, "operation": "Hit", "argument": 4294967296}]})",
         "event 0: \"argument\": 4294967296 is past the range of whole numbers"},
        {R"({"events": [{"time": 0, "operation": "Hit", "argument": 1e39}]})",
         "event 0: \"argument\": 1e+39 is past the range of numbers"},
    };
    for (const Case& c : cases) {
        // A new clip and error text for each case, so a message left from the case before cannot
        // satisfy the search.
        AnimationClip clip;
        std::string error;
        EXPECT_FALSE(AnimationClip::Parse(Json::parse(c.json), clip, error)) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.json << "\n  got: " << error;
    }
    // The length defaults to the last key or event.
    AnimationClip clip;
    std::string error;
    ASSERT_TRUE(AnimationClip::Parse(Json::parse(R"({"tracks": [{"property": "alpha",
        "keys": [{"time": 0.4, "value": 1}]}], "events": [{"time": 0.7, "operation": "Hit"}]})"),
                                     clip, error));
    // The last key is at 0.4 s and the event at 0.7 s, so the later of the two sets the length.
    EXPECT_FLOAT_EQ(clip.length, 0.7f);
}

TEST(AnimationClipFiles, SceneDataPlaysClipFilesAndABadFileIsOneClearError) {
    // This test reads clips from files, so it builds its own World over the test data folder and
    // registers the types and services itself. Recorder must be registered before the scene below
    // names it.
    World world(test::TestProject(), Assets(std::string(CLOVER_TEST_DIR) + "/engine/anim/data"));
    RegisterEngineTypes(world.types());
    RegisterGameTypes(world.types());
    InstallEngineServices(world);
    world.log().SetCapture(true);
    world.types().Add<Recorder>("Recorder");
    Json scene = Json::parse(R"({"objects": [
        {"name": "Waver", "components": [{"type": "Recorder"}, {"type": "Animation", "clips": ["Wave", "Broken"], "clip": "Wave"}],
         "children": [{"name": "Hand"}]}]})");
    LoadResult r = world.InstantiateJson(scene, "test.json");
    ASSERT_TRUE(r.ok) << r.error;
    // A clip file with a fault costs one logged error while the scene still loads. This is an
    // ASSERT because back() below needs an entry to read.
    ASSERT_EQ(world.log().ErrorCount(), 1);
    EXPECT_NE(
        world.log().Captured().back().text.find(
            "animation clip \"Broken\" (clips/Broken.json): track 0: unknown property \"spin\""),
        std::string::npos)
        << world.log().Captured().back().text;

    GameObject& waver = *world.Find("Waver");
    world.RunFor(0.25f, 0.25f);  // plays by itself: the current clip, looping
    EXPECT_FLOAT_EQ(world.Find("Waver/Hand")->transform().localRotationZ(), 20);
    world.RunFor(1.0f, 0.25f);
    EXPECT_EQ(waver.GetComponent<Recorder>()->count["Hit"], 1);
    EXPECT_TRUE(waver.GetComponent<Animation>()->IsPlaying());

    waver.GetComponent<Animation>()->Play("Broken");  // already reported; nothing more
    // Still the one error from loading: playing the broken clip adds no second report.
    EXPECT_EQ(world.log().ErrorCount(), 1);
    // A number past the range of a double is a malformed file, not an abort.
    EXPECT_EQ(world.GetService<Animator>()->Clip("Overflow"), nullptr);
    EXPECT_NE(world.log().Captured().back().text.find(
                  "(clips/Overflow.json): Overflow.json: malformed JSON: number overflow"),
              std::string::npos)
        << world.log().Captured().back().text;
    // A clip name without a file is treated more strictly than a faulty file: here loading the
    // scene gives an error.
    EXPECT_NE(
        test::LoadError(
            R"({"objects": [{"name": "A", "components": [{"type": "Animation", "clips": ["Nope"]}]}]})"),
        "");
}

// Leaving a place settles its clips: one that plays once runs to its end with the events it has
// still to fire (a hammer's blow ends in the cut); a looping one plays on.
TEST_F(AnimationTest, SettlingRunsAClipThatPlaysOnceToItsEndAndLeavesALoopPlaying) {
    // The same events under two names, so that the wrap mode is the one difference between the
    // clips.
    AddClip("TicksOnce", Ticks("once"));
    AddClip("TicksLoop", Ticks("loop"));
    Play("TicksOnce");
    w->RunFor(0.3f);
    // At 0.3 s just the event at 0 has fired. Settle brings the ones at 0.5 and 1 s at once,
    // without another frame being run.
    anim->Settle();
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(rec->count["Count 5"], 1);
    EXPECT_EQ(rec->count["Count 10"], 1);
    anim->Settle();
    EXPECT_EQ(rec->count["Count 10"], 1) << "each event once";
    Play("TicksLoop");
    w->RunFor(0.3f);
    anim->Settle();
    EXPECT_TRUE(anim->IsPlaying());
    // The counts carry on from the first clip, so 1 means that settling the loop fired no end
    // event.
    EXPECT_EQ(rec->count["Count 10"], 1);
}
