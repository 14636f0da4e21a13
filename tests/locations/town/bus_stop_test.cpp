// The bus stop: the colour carousel, the bus of the chosen colour driving in with turning wheels,
// the ride from its door, and the pinwheel's spin.

#include <gtest/gtest.h>

#include <random>

#include "../../shell/ShellWorld.h"
#include "engine/audio/AudioSystem.h"
#include "locations/town/BusRide.h"
#include "locations/town/RotateBusTyres.h"
#include "locations/town/SelectionScene.h"

using namespace clover;
using namespace clover::test;

namespace {

const std::string kShapes = "Canvas/Carousel/Shapes";

// The fixture opens the bus stop in its constructor. The carousel and the ride are two components
// on the same object, and the helpers look objects up again at each call instead of keeping
// references.
struct BusStop : ShellWorld {
    BusStop() { Open("busstop"); }
    SelectionScene& stop() { return *w.Obj("BusStop").GetComponent<SelectionScene>(); }
    BusRide& ride() { return *w.Obj("BusStop").GetComponent<BusRide>(); }
    Transform& shapes() { return w.Obj(kShapes).transform(); }
    // Child order stands for place order, left to right, so index 1 of the three is the middle.
    std::string Middle() { return shapes().GetChild(1)->gameObject().name(); }
    GameObject& Bus(const std::string& colour) { return w.Obj("Canvas/Buses/" + colour + "Bus"); }
    int Requests(const std::string& name) {
        return w->GetService<AudioSystem>()->CountRequests("Play", name);
    }
};

}  // namespace

TEST(BusStop, TheCarouselEndsOnItsThreePlacesWhateverIsPressedAndTheMiddleIsFullSize) {
    BusStop s;
    std::vector<Vec3> places;
    // These starting places are the reference for all later checks, so they are copied before
    // anything is pressed.
    for (int i = 0; i < 3; ++i) places.push_back(s.shapes().GetChild(i)->localPosition());
    // Next counts as +1 and previous as -1, and three steps make a full circle. "pnpnpp" comes to
    // -2, which is the same as one next, so Purple ends in the middle.
    struct Case {
        const char* presses;  // n next, p previous
        const char* middle;
    } cases[] = {{"", "Yellow"},    {"n", "Purple"},  {"p", "Red"},  {"nnn", "Yellow"},
                 {"ppp", "Yellow"}, {"np", "Yellow"}, {"nn", "Red"}, {"pnpnpp", "Purple"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses);
        // A fresh scene per case makes the presses start from Yellow. No frame runs before the
        // checks, so the shapes must already have their final places when the last press returns.
        BusStop t;
        for (const char* k = c.presses; *k; ++k) t.stop().NextPreviousBtnClicked(*k == 'n');
        EXPECT_EQ(t.Middle(), c.middle);
        for (int i = 0; i < 3; ++i) {
            Transform* shape = t.shapes().GetChild(i);
            EXPECT_EQ(shape->localPosition().x, places[static_cast<size_t>(i)].x)
                << "child order is place order";
            EXPECT_FLOAT_EQ(shape->localScale().x, i == 1 ? 1.0f : 0.7f);
        }
    }
    // Pressed quickly many times, one after another in the same frame or frames apart: no drift.
    std::mt19937 rng(5);
    // The fixed seed repeats the same mix of presses and frames on each run. The positions are
    // then compared exactly, so even a tiny error adding up over 200 presses would fail.
    for (int i = 0; i < 200; ++i) {
        s.stop().NextPreviousBtnClicked(rng() % 2 == 0);
        if (rng() % 3 == 0) s.w.Frames(1);
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(s.shapes().GetChild(i)->localPosition(), places[static_cast<size_t>(i)]);
}

TEST(BusStop, TheChosenColoursBusDrivesInWithTurningWheelsAndOneBusComesAtATime) {
    BusStop s;
    s.stop().NextPreviousBtnClicked(false);  // red in the middle
    s.stop().CallBus();
    EXPECT_TRUE(s.Bus("Red").activeSelf());
    EXPECT_FALSE(s.Bus("Yellow").activeSelf());
    EXPECT_TRUE(s.w.Logged("Red Bus Comming "));
    EXPECT_EQ(s.Requests("BusArrival"), 1);
    s.w.Seconds(1.0f);
    Transform& wheel = s.w.Obj("Canvas/Buses/RedBus/Wheel1").transform();
    EXPECT_TRUE(s.Bus("Red").GetComponent<RotateBusTyres>()->canRotate());
    EXPECT_NE(wheel.localRotationZ(), 0.0f) << "the wheels turn while it drives";

    // Called again while driving in, and with another colour chosen: nothing, not even a sound.
    s.stop().NextPreviousBtnClicked(true);
    // One step forward from Red puts Yellow back in the middle, so this call asks for a different
    // bus than the one on its way.
    s.stop().CallBus();
    EXPECT_EQ(s.Requests("BusArrival"), 1);
    EXPECT_FALSE(s.Bus("Purple").activeSelf() || s.Bus("Yellow").activeSelf());

    // Now 3.5 s after the first call, by which time the bus has arrived.
    s.w.Seconds(2.5f);
    EXPECT_FALSE(s.Bus("Red").GetComponent<RotateBusTyres>()->canRotate())
        << "standing at the stop";
    float stopped = wheel.localRotationZ();
    s.w.Seconds(0.5f);
    EXPECT_EQ(wheel.localRotationZ(), stopped);
    EXPECT_EQ(s.ride().standingBus(), &s.Bus("Red"));
}

TEST(BusStop, AShapeOfNoBusColourPlaysTheArrivalButBringsNoBus) {
    BusStop s;
    // The bus is chosen by the name of the middle shape's object, so renaming that object is
    // enough to ask for a colour that has no bus.
    s.shapes().GetChild(1)->gameObject().SetName("Green");
    s.stop().CallBus();
    EXPECT_EQ(s.Requests("BusArrival"), 1);
    for (const char* c : {"Purple", "Yellow", "Red"}) EXPECT_FALSE(s.Bus(c).activeSelf()) << c;
}

TEST(BusStop, TheWheelsTurnAsFarAtOneHundredAndTwentyFramesASecond) {
    float angle[2];
    for (int i = 0; i < 2; ++i) {
        BusStop s;
        RotateBusTyres& tyres = *s.Bus("Yellow").GetComponent<RotateBusTyres>();
        s.Bus("Yellow").SetActive(true);
        s.w.Frames(1);
        tyres.RotateTyre(1);
        Transform& wheel = s.w.Obj("Canvas/Buses/YellowBus/Wheel2").transform();
        float before = wheel.localRotationZ();
        // A quarter second is 15 frames in the first pass and 30 in the second. Turning by a fixed
        // angle per frame would double the second result.
        s.w.Seconds(0.25f, i == 0 ? 1.0f / 60 : 1.0f / 120);
        angle[i] = wheel.localRotationZ() - before;
        tyres.AnimationCompleted();
        EXPECT_FALSE(s.Bus("Yellow").activeSelf());
    }
    // Sixty degrees in a quarter second is 4 degrees a frame at 60 frames a second and 2 at 120.
    // Each tolerance therefore leaves room for one frame more or less of turning.
    EXPECT_NEAR(angle[0], -60.0f, 4.5f);
    EXPECT_NEAR(angle[1], angle[0], 2.5f);
}

TEST(BusStop, TheDoorOfAStandingBusShowsThePlacesAndTheRideEndsInTheChosenPlace) {
    BusStop s;
    GameObject& places = s.w.Obj("Canvas/Places");
    s.stop().CallBus();
    s.w.Seconds(1.0f);
    s.ride().DoorClicked();
    EXPECT_FALSE(places.activeSelf()) << "not while it drives in";
    // Asking for a ride before a bus stands at the stop is refused, so no scene change is left
    // pending to upset the later steps.
    s.ride().RideTo(3);
    EXPECT_FALSE(s.ride().riding());
    // Now 3.6 s after the call, so the bus stands and its door answers.
    s.w.Seconds(2.6f);
    s.ride().DoorClicked();
    EXPECT_TRUE(places.activeSelf());
    s.ride().RideTo(1);  // never the loading screen itself
    EXPECT_FALSE(s.ride().riding());
    s.ride().RideTo(3);
    EXPECT_FALSE(places.activeSelf());
    EXPECT_TRUE(s.ride().riding());
    s.ride().DoorClicked();
    EXPECT_FALSE(places.activeSelf()) << "the door is shut once the ride has begun";
    // This wait and the next bracket the drive away: the scene must still be the bus stop 1.9 s
    // after the ride began and have changed by 2.2 s.
    s.w.Seconds(1.9f);
    EXPECT_EQ(s.scene(), "busstop") << "the bus drives away first";
    s.w.Seconds(0.3f);
    EXPECT_EQ(s.scene(), "loading");
    s.w.Seconds(4.2f);
    EXPECT_EQ(s.scene(), "farmyard");
}

TEST(BusStop, ThePinwheelSpinsUpCoastsDownAndTurnsBackFromWhereItIs) {
    BusStop s;
    s.stop().FanBtnClicked();
    EXPECT_TRUE(s.Playing("PropellerWings"));
    s.w.Seconds(2.0f);
    // Speed is negative while spinning and changes by about 1 a second, so 2 s from rest gives -2.
    // One second of slowing then gives -1.
    EXPECT_NEAR(s.stop().fanSpeed(), -2.0f, 0.05f);
    s.stop().FanBtnClicked();  // off while spinning up: it slows from where it is
    EXPECT_FALSE(s.Playing("PropellerWings"));
    s.w.Seconds(1.0f);
    EXPECT_NEAR(s.stop().fanSpeed(), -1.0f, 0.05f);
    s.stop().FanBtnClicked();
    s.w.Seconds(6.0f);
    // From -1, six seconds would reach -7 without a limit. The speed may pass the limit by part of
    // one frame's step, which is why a narrow band is checked instead of one value.
    EXPECT_LE(s.stop().fanSpeed(), SelectionScene::kFullSpeed);
    EXPECT_GT(s.stop().fanSpeed(), SelectionScene::kFullSpeed - 0.05f)
        << "full speed, a little past -5";
    s.stop().FanBtnClicked();  // off at full speed: about 5 s to a stop
    // Slowing from about -5 at 1 a second leaves roughly -0.5 here, so the blades still turn. The
    // further 0.7 s carries the speed to zero or just past it.
    s.w.Seconds(4.5f);
    EXPECT_LT(s.stop().fanSpeed(), 0.0f);
    Transform& fan = s.w.Obj("Canvas/Pinwheel/Blades").transform();
    s.w.Seconds(0.7f);
    float rest = fan.localRotationZ();
    EXPECT_GE(s.stop().fanSpeed(), 0.0f);
    s.w.Seconds(0.5f);
    EXPECT_EQ(fan.localRotationZ(), rest) << "at rest";
}

TEST(BusStop, ATappedShapeComesToTheMiddle) {
    BusStop s;
    s.stop().ShapeClicked("Red");
    EXPECT_EQ(s.Middle(), "Red");
    s.stop().ShapeClicked("Yellow");
    EXPECT_EQ(s.Middle(), "Yellow");
    s.stop().ShapeClicked("Yellow");
    EXPECT_EQ(s.Middle(), "Yellow") << "the middle one stays";
    // The count covers all three taps, and exactly one of them asks for this sound.
    EXPECT_EQ(s.Requests("Clicked"), 1);
}
