/*
 * Builds a tiny world from JSON text around one MoveLeftRight vehicle and checks how it drives,
 * turns, smokes, hoots and speeds up. Vehicle writes the scene and Ride loads it and runs one
 * frame, so each test begins with that frame already spent. The tests then call the component's
 * tap handlers directly, step frames or seconds, and read its public fields, transform and sounds.
 * A vehicle stands still until isStart is set in the JSON or StartCar is called.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "audio/AudioManager.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "locations/town/MoveLeftRight.h"

using namespace clover;
using namespace clover::test;

namespace {
// A vehicle with two wheels, smoke and a horn, between local x -300 and 300; `fields` override.
std::string Vehicle(const std::string& name, float x, float scaleX,
                    const std::string& fields = "") {
    // The child paths are built from the vehicle's name, so they resolve under any name. carHorn
    // points at the vehicle itself, which makes its own AudioSource the horn. The comma before
    // `fields` is added only when there are some, or the JSON would not parse.
    return R"({"objects": [
      {"name": "AudioManager", "prefab": "SoundService"},
      {"name": ")" +
           name + R"(", "position": [)" + std::to_string(x) + R"(, 0], "scale": [)" +
           std::to_string(scaleX) +
           R"(, 1, 1], "components": [
        {"type": "AudioSource", "clip": "BusArrival", "playOnAwake": false},
        {"type": "MoveLeftRight", "Left_X_Pos": -300, "Right_X_Pos": 300, "tempScale": 1, "tyre1": ")" +
           name + R"(/Front", "tyre2": ")" + name + R"(/Back", "Smoke": ")" + name +
           R"(/Smoke", "carHorn": ")" + name + "\"" + (fields.empty() ? "" : ", " + fields) + R"(}],
        "children": [{"name": "Front"}, {"name": "Back"},
                     {"name": "Smoke", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]}]})";
}
struct Ride {
    // `name` must match the one given to Vehicle, because the lookups below go by it.
    explicit Ride(const std::string& json, const std::string& name = "Car") : w(json), name(name) {
        w.Frames(1);
    }
    TestWorld w;
    std::string name;
    MoveLeftRight& car() { return *w.Obj(name).GetComponent<MoveLeftRight>(); }
    Transform& t() { return w.Obj(name).transform(); }
    int Requests(const char* kind, const char* sound) {
        return w->GetService<AudioSystem>()->CountRequests(kind, sound);
    }
};
}  // namespace

TEST(MoveLeftRight, DrivesToTheLeftBoundTurnsByMirroringAndDrivesBack) {
    Ride r(Vehicle("Car", 0, 1, R"("isStart": true)"));
    // With the constructor's frame this makes 60, one second: 60 steps of 5 units lead from 0 to
    // -300.
    r.w.Frames(59);
    EXPECT_NEAR(r.t().localPosition().x, -300, 6) << "300 units a second";
    EXPECT_NEAR(r.w.Obj("Car/Front").transform().localEulerAngles().z, 300, 6)
        << "wheels turn as it drives";
    // Rounding may leave the car just short of the bound after 60 steps, so a few more frames make
    // sure the turn has happened.
    r.w.Frames(3);
    EXPECT_TRUE(r.car().right);
    EXPECT_FALSE(r.car().left);
    EXPECT_EQ(r.t().localScale().x, -1) << "mirrored to face right";
    float x = r.t().localPosition().x;
    r.w.Frames(30);
    EXPECT_NEAR(r.t().localPosition().x, x + 150, 1);
    // Four seconds are 1200 units: about 450 to the right bound, 600 back to the left one and some
    // 150 on, so it turns at both.
    r.w.Seconds(4.0f);
    EXPECT_GE(r.t().localPosition().x, -306);
    EXPECT_LE(r.t().localPosition().x, 306) << "never more than a frame past a bound";
}

TEST(MoveLeftRight, TurnsAtOnceWhereItStandsWrong) {
    struct Case {
        const char* what;
        float x, scaleX;
        std::string fields;
        // Expected both in the tempScale field and as the x scale: 1 faces left, -1 faces right.
        // In the second case the scale is already -1, so the direction and tempScale come round to
        // match it.
        float tempScaleAfter;
        bool movesRight;
    } cases[] = {
        {"at the left bound facing left", -300, 1, R"("isStart": true)", -1, true},
        {"facing right while going left", 0, -1, R"("isStart": true)", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ride r(Vehicle("Car", c.x, c.scaleX, c.fields));
        // The first frame already ran: the turn is made and the car moves on in that frame.
        EXPECT_EQ(r.car().right, c.movesRight);
        EXPECT_EQ(r.car().tempScale, c.tempScaleAfter);
        EXPECT_EQ(r.t().localScale().x, c.tempScaleAfter);
    }
    Ride r(Vehicle("Car", -300, 1, R"("isStart": true)"));
    EXPECT_GT(r.t().localPosition().x, -300) << "moved right in the frame of the turn";
}

TEST(MoveLeftRight, TheTractorsSmokeAndEngineRunWhileItDrives) {
    Ride r(Vehicle("Tractor", 0, 1), "Tractor");
    ParticleSystem& smoke = *r.w.Obj("Tractor/Smoke").GetComponent<ParticleSystem>();
    // StartCar is a toggle: this call starts the tractor and the next one stops it.
    r.car().StartCar();
    r.w.Frames(2);
    EXPECT_TRUE(r.car().isStart);
    EXPECT_TRUE(smoke.IsPlaying());
    EXPECT_EQ(r.Requests("Play", "Tractor"), 1);
    r.car().StartCar();
    r.w.Frames(2);
    EXPECT_FALSE(smoke.IsPlaying());
    EXPECT_EQ(r.Requests("Stop", "Tractor"), 1);
    float x = r.t().localPosition().x;
    r.w.Frames(10);
    EXPECT_EQ(r.t().localPosition().x, x) << "stands still";

    Ride car(Vehicle("Car", 0, 1));
    car.car().StartCar();
    car.w.Frames(2);
    EXPECT_EQ(car.Requests("Play", "Tractor"), 0) << "only the tractor sounds its engine";
}

TEST(MoveLeftRight, TheHornStopsAfterFiveSecondsOrAtASecondTap) {
    Ride r(Vehicle("Car", 0, 1));
    AudioSource& horn = *r.w.Obj("Car").GetComponent<AudioSource>();
    // The horn is a toggle too. Switching it on also schedules the same method by name, and that
    // later call switches it off.
    r.car().PlayCarHorn();
    EXPECT_TRUE(r.car().playhorn);
    EXPECT_TRUE(horn.isPlaying());
    r.w.Seconds(5.1f);
    EXPECT_FALSE(r.car().playhorn) << "switched itself off";

    r.car().PlayCarHorn();
    r.w.Seconds(2.0f);
    r.car().PlayCarHorn();
    EXPECT_FALSE(r.car().playhorn);
    EXPECT_FALSE(horn.isPlaying());
    EXPECT_FALSE(r.car().IsInvoking("PlayCarHorn")) << "the pending switch-off is cancelled";
    // If the cancelled call were still pending, it would come three seconds into this hoot and end
    // it before the check at four.
    r.car().PlayCarHorn();
    r.w.Seconds(4.0f);
    EXPECT_TRUE(r.car().playhorn) << "a fresh five seconds";
}

// The horn and the crab play on their own audio source, yet follow the menu's sound switch like
// every other sound: parents who mute the game expect it quiet.
TEST(MoveLeftRight, TheHornAndTheCrabKeepQuietWhenSoundsAreMuted) {
    for (auto sound : {&MoveLeftRight::PlayCarHorn, &MoveLeftRight::PlayCrabSound}) {
        Ride r(Vehicle("Car", 0, 1));
        // The switch must be set before the sound is asked for, as the handler is called straight
        // after.
        r.w->FindObjectOfType<AudioManager>()->isSoundMute = true;
        (r.car().*sound)();
        EXPECT_FALSE(r.w.Obj("Car").GetComponent<AudioSource>()->isPlaying());
    }
}

TEST(MoveLeftRight, SpeedsUpForFiveSecondsAfterTheLastTapAndTurnsOnDemand) {
    Ride r(Vehicle("Car", 0, 1));
    r.car().AquraimClicked();
    EXPECT_EQ(r.car().MovingSpeed, 500);
    r.w.Seconds(3.0f);
    r.car().AquraimClicked();
    EXPECT_EQ(r.car().MovingSpeed, 500) << "never more than base + 200";
    // 7.5 s after the first tap but 4.5 s after the second: a timer still running from the first
    // would have ended the boost at 5 s.
    r.w.Seconds(4.5f);
    EXPECT_EQ(r.car().MovingSpeed, 500);
    r.w.Seconds(0.6f);
    EXPECT_EQ(r.car().MovingSpeed, 300);

    r.car().ChangeDirection();
    EXPECT_TRUE(r.car().right);
    EXPECT_EQ(r.t().localScale().x, -1) << "turns while standing still";
}

TEST(MoveLeftRight, AFishTurnedBackAtABoundTurnsAgainAtOnceAndSwimsOnInside) {
    Ride r(Vehicle("Fish", 300, 1), "Fish");
    // Scale 1 faces left, so the fish is turned first to face the glass it stands at.
    r.car().ChangeDirection();  // facing right, at the right bound
    r.car().StartCar();
    r.w.Frames(1);
    ASSERT_TRUE(r.car().left) << "turned at the bound";
    r.car().ChangeDirection();  // the child turns it back into the glass
    EXPECT_TRUE(r.car().right);
    r.w.Frames(1);
    EXPECT_TRUE(r.car().left) << "turns at once, not a frame's travel past the bound";
    EXPECT_EQ(r.t().localScale().x, 1);
    float x = r.t().localPosition().x;
    EXPECT_LE(x, 300);
    // A fish flipping to and fro at the bound would stay near x; 30 frames of 5 units show that it
    // keeps its new direction.
    r.w.Frames(30);
    EXPECT_NEAR(r.t().localPosition().x, x - 150, 1) << "swims on, away from the bound";

    // Tapped again while fast: still base + 200, still between the bounds, five seconds from the
    // latest tap.
    r.car().AquraimClicked();
    r.w.Seconds(1.0f);
    r.car().AquraimClicked();
    EXPECT_EQ(r.car().MovingSpeed, 500);
    r.w.Seconds(4.0f);
    // The margin is wider than at normal speed because a frame at 500 units a second covers about
    // 8.3 units.
    EXPECT_GE(r.t().localPosition().x, -310);
    EXPECT_LE(r.t().localPosition().x, 310);
    // Five seconds after the first tap and four after the second, so only the restarted timer
    // keeps it fast; it runs out at six.
    EXPECT_EQ(r.car().MovingSpeed, 500);
    r.w.Seconds(1.1f);
    EXPECT_EQ(r.car().MovingSpeed, 300);
}
