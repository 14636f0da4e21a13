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

struct BusStop : ShellWorld {
    BusStop() { Open("busstop"); }
    SelectionScene& stop() { return *w.Obj("BusStop").GetComponent<SelectionScene>(); }
    BusRide& ride() { return *w.Obj("BusStop").GetComponent<BusRide>(); }
    Transform& shapes() { return w.Obj(kShapes).transform(); }
    std::string Middle() { return shapes().GetChild(1)->gameObject().name(); }
    GameObject& Bus(const std::string& colour) { return w.Obj("Canvas/Buses/" + colour + "Bus"); }
    int Requests(const std::string& name) {
        return w->GetService<AudioSystem>()->CountRequests("Play", name);
    }
    // A press and release of the pointer on the object at `path`, a frame each.
    void Tap(const std::string& path) {
        const Vec2 at = w.Obj(path).transform().position().xy();
        pointer->Press(at);
        w.Frames(1);
        pointer->Release(at);
        w.Frames(1);
    }
    // The colour in the middle, stepped with the arrows.
    void Choose(const std::string& colour) {
        for (int i = 0; i < 3 && Middle() != colour; ++i) Tap("Canvas/Carousel/NextBtn");
    }
    bool AtTheStop(const std::string& colour) {
        return Bus(colour).activeInHierarchy() && ride().standingBus() == &Bus(colour) &&
               std::abs(Bus(colour).transform().localPosition().x - 300) < 1;
    }
};

}  // namespace

TEST(BusStop, TheCarouselEndsOnItsThreePlacesWhateverIsPressedAndTheMiddleIsFullSize) {
    BusStop s;
    std::vector<Vec3> places;
    for (int i = 0; i < 3; ++i) places.push_back(s.shapes().GetChild(i)->localPosition());
    struct Case {
        const char* presses;  // n next, p previous
        const char* middle;
    } cases[] = {{"", "Yellow"},    {"n", "Purple"},  {"p", "Red"},  {"nnn", "Yellow"},
                 {"ppp", "Yellow"}, {"np", "Yellow"}, {"nn", "Red"}, {"pnpnpp", "Purple"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses);
        BusStop t;
        for (const char* k = c.presses; *k; ++k) t.stop().NextPreviousBtnClicked(*k == 'n');
        EXPECT_EQ(t.Middle(), c.middle);
        t.w.Frames(1);
        for (Transform* bus : t.w.Obj("Canvas/BusSign").transform().children())
            EXPECT_EQ(bus->gameObject().activeSelf(), bus->gameObject().name() == c.middle)
                << "the sign shows the chosen bus, not " << bus->gameObject().name();
        for (int i = 0; i < 3; ++i) {
            Transform* shape = t.shapes().GetChild(i);
            EXPECT_EQ(shape->localPosition().x, places[static_cast<size_t>(i)].x)
                << "child order is place order";
            EXPECT_FLOAT_EQ(shape->localScale().x, i == 1 ? 1.0f : 0.7f);
        }
    }
    // Pressed quickly many times, one after another in the same frame or frames apart: no drift.
    std::mt19937 rng(5);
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

    // Called again while driving in (its arrival honk over), and with another colour chosen: the
    // coming bus toots, and no other comes.
    s.w.Seconds(1.2f);
    s.stop().NextPreviousBtnClicked(true);
    s.stop().CallBus();
    EXPECT_EQ(s.Requests("BusArrival"), 2) << "the call, and the toot";
    EXPECT_FALSE(s.Bus("Purple").activeSelf() || s.Bus("Yellow").activeSelf());

    s.w.Seconds(1.3f);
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
    const int farmYard = s.w->project().BuildIndexOf("farmyard");
    s.ride().RideTo(farmYard);
    EXPECT_FALSE(s.ride().riding()) << "not while it drives in";
    s.w.Seconds(2.6f);
    s.ride().DoorClicked();
    EXPECT_TRUE(places.activeSelf());
    s.Tap("Canvas/HomeButton");
    s.w.Seconds(0.5f);
    EXPECT_EQ(s.scene(), "busstop") << "the open places cover the way to the menu";
    s.ride().RideTo(s.w->project().BuildIndexOf("loading"));  // never the loading screen itself
    EXPECT_FALSE(s.ride().riding());
    s.ride().RideTo(farmYard);
    EXPECT_FALSE(places.activeSelf());
    EXPECT_TRUE(s.ride().riding());
    s.ride().DoorClicked();
    EXPECT_FALSE(places.activeSelf()) << "the door is shut once the ride has begun";
    s.w.Seconds(0.3f);
    EXPECT_EQ(s.scene(), "busstop") << "the bus drives off first";
    EXPECT_LT(s.Bus("Yellow").transform().localPosition().x, 300);
    s.w.Seconds(0.3f);
    EXPECT_EQ(s.scene(), "loading") << "and the loading screen comes while it drives off";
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

// Calling each bus in turn with the pointer: a call for another colour sends the standing bus on
// its way (gone within a second) and brings the new one; the same colour again is answered by the
// bus there with a toot and a hop.
TEST(BusStop, EachColourCanBeCalledInTurnAndTheStandingBusMakesWay) {
    BusStop s;
    s.Choose("Red");
    s.Tap("Canvas/CallBusBtn");
    s.w.Seconds(3.5f);
    ASSERT_TRUE(s.AtTheStop("Red"));
    for (const char* colour : {"Purple", "Yellow", "Red"}) {
        SCOPED_TRACE(colour);
        const std::string before = s.ride().standingBus()->name();
        s.Choose(colour);
        const int calls = s.Requests("BusArrival");
        s.Tap("Canvas/CallBusBtn");
        EXPECT_EQ(s.Requests("BusArrival"), calls + 1);
        EXPECT_TRUE(s.Bus(colour).activeSelf()) << "the chosen bus comes";
        s.w.Seconds(1.0f);
        EXPECT_FALSE(s.w.Obj("Canvas/Buses/" + before).activeSelf()) << "the other has gone";
        s.w.Seconds(2.5f);
        EXPECT_TRUE(s.AtTheStop(colour));
    }
    // Back to the colour that has just driven off, before it has gone: the bus there stays.
    s.Choose("Yellow");
    s.Tap("Canvas/CallBusBtn");
    s.Tap("Canvas/Buses/YellowBus/Door");  // pulled up at once
    ASSERT_TRUE(s.AtTheStop("Yellow"));
    s.Choose("Red");
    s.Tap("Canvas/CallBusBtn");
    s.w.Seconds(1.0f);
    EXPECT_TRUE(s.AtTheStop("Yellow")) << "the red bus was still leaving";
    s.Tap("Canvas/CallBusBtn");
    s.w.Seconds(3.5f);
    ASSERT_TRUE(s.AtTheStop("Red"));
    // The same colour again: a toot and a hop, and it stays.
    const int toots = s.Requests("BusArrival");
    s.Tap("Canvas/CallBusBtn");
    EXPECT_EQ(s.Requests("BusArrival"), toots + 1);
    s.w.Seconds(0.2f);
    EXPECT_GT(s.Bus("Red").transform().localPosition().y, -245 + 10) << "it hops";
    s.w.Seconds(1.0f);
    EXPECT_TRUE(s.AtTheStop("Red"));
    EXPECT_NEAR(s.Bus("Red").transform().localPosition().y, -245, 0.5f);
    EXPECT_EQ(s.w.Errors(), 0);
}

// The quick ride, through the pointer: a tap on the bus driving in stops it at the shelter at
// once with a toot, the next tap opens the places, and the chosen place's loading screen comes
// within a second of choosing it.
TEST(BusStop, ATapOnTheBusDrivingInStopsItAtTheShelterAtOnce) {
    BusStop s;
    s.Tap("Canvas/CallBusBtn");
    s.w.Seconds(0.5f);
    EXPECT_FALSE(s.AtTheStop("Yellow"));
    s.Tap("Canvas/Buses/YellowBus/Door");
    EXPECT_TRUE(s.AtTheStop("Yellow"));
    EXPECT_TRUE(s.Playing("BusArrival")) << "it honks";
    EXPECT_FALSE(s.Bus("Yellow").GetComponent<RotateBusTyres>()->canRotate());
    EXPECT_FALSE(s.w.Obj("Canvas/Places").activeSelf());
    s.w.Seconds(0.5f);
    s.Tap("Canvas/Buses/YellowBus/Door");
    ASSERT_TRUE(s.w.Obj("Canvas/Places").activeSelf());
    s.Tap("Canvas/Places/Board/PlaceShop");
    s.w.Seconds(0.9f);
    EXPECT_EQ(s.scene(), "loading");
}
