#include <gtest/gtest.h>

#include "ItemScene.h"
#include "engine/ui/Image.h"
#include "items/GroundLimits.h"
#include "locations/barn/BarnIndoor.h"

using namespace clover;
using namespace clover::test;

namespace {
// The zone names its own children as corners by their full path, so it has to stay directly under
// Canvas and keep its name. L is the lower left corner and U the upper right one.
const char* kZone =
    R"({"name": "Zone", "components": [{"type": "NotGround", "upperBound": "Canvas/Zone/U", "lowerBound": "Canvas/Zone/L"}],
    "children": [{"name": "L", "position": [-200, -400]}, {"name": "U", "position": [200, -250]}]})";
}

TEST(GroundCheck, BandEdgesAndNoGroundZones) {
    ItemFixture f(ItemScene("", kZone, R"("Canvas/Zone")"));
    World& w = f.w.world();
    // World units: band (-4, -2); zone x (-2, 2), y (-4, -2.5).
    struct Case {
        Vec3 p;
        // The first flag is the result of the plain band test, the second that of the test which
        // also leaves out the zones. Points exactly on a limit count as outside: (0, -3) is no
        // ground for a character, but (-2, -3), on the zone's left edge, is.
        bool ground, character;
    } cases[] = {
        {{5, -3, 0}, true, true},     // beside the zone, inside the band
        {{0, -4, 0}, false, false},   // exactly on the lower limit
        {{6, -2, 0}, false, false},   // exactly on the upper limit
        {{-50, -3, 0}, true, true},   // far left of the markers: the sides are not tested
        {{0, -3, 0}, true, false},    // strictly inside the zone
        {{-2, -3, 0}, true, true},    // on the zone's left edge
        {{0, -2.2f, 0}, true, true},  // above the zone's top
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GroundLimits::OnGroundCheck(w, c.p), c.ground) << c.p.x << "," << c.p.y;
        EXPECT_EQ(GroundLimits::OnGroundCheckChar(w, c.p), c.character) << c.p.x << "," << c.p.y;
    }
}

TEST(GroundDetect, DroppedInsideTheBandStopsAtOnceAndBecomesATriggerLater) {
    ItemFixture f(ItemScene(Item("A", 0, -300) + "," + Item("B", 300, -250)));
    f.Drag("Canvas/Items/A", {-1, -3.2f});
    GameObject& a = f.Obj("Canvas/Items/A");
    // The release frame drops it; the next frame's ground test stops it.
    f.w.Frames(1);
    EXPECT_TRUE(f.Ground("Canvas/Items/A").isGrounded);
    EXPECT_EQ(a.GetComponent<Body2D>()->gravityScale(), 0);
    // Landing and turning into a trigger are two steps: the collider is still solid in the frame
    // that stops the item and changes within the following 0.05 s.
    EXPECT_FALSE(a.GetComponent<Collider2D>()->isTrigger());
    EXPECT_TRUE(f.w.Logged("Yes Layering"));
    EXPECT_EQ(f.ChildNames("Canvas/Items"), "B,A")
        << "placed in the same frame: lower than B, so in front";
    f.w.Seconds(0.05f);
    EXPECT_TRUE(a.GetComponent<Collider2D>()->isTrigger());
}

// A spot's solid box that dips into the band (a stand's shelf just above the floor): an item let
// go on the floor under it stays where it landed, it is not shoved up into the air while its
// collider is still solid.
TEST(GroundDetect, AnItemLandingUnderALowSolidSpotStaysWhereItLanded) {
    ItemFixture f(ItemScene(Item("A", 300, -300),
                            R"({"name": "Low", "tag": "PickingSpot", "position": [0, -215],
                                "components": [{"type": "BoxCollider2D", "size": [200, 18]}]})"));
    f.Drag("Canvas/Items/A", {0, -2.7f});
    f.w.Seconds(1);
    const Transform& a = f.Obj("Canvas/Items/A").transform();
    EXPECT_TRUE(f.Ground("Canvas/Items/A").isGrounded);
    EXPECT_NEAR(a.position().y, -2.7f, 0.05f) << "on the floor, under the spot";
    EXPECT_TRUE(f.Obj("Canvas/Items/A").GetComponent<Collider2D>()->isTrigger());
}

TEST(GroundDetect, RecoveryFromBelowAndBesideTheScene) {
    ItemFixture f(ItemScene(Item("Low", 0, -300) + "," + Item("Left", 0, -300) + "," +
                            Item("Right", 0, -300)));
    auto loose = [&](const char* name, Vec2 world) {
        GameObject& o = f.Obj(std::string("Canvas/Items/") + name);
        o.transform().SetPosition(world);
        f.Ground(std::string("Canvas/Items/") + name).isGrounded = false;
        return &o;
    };
    GameObject* low = loose("Low", {1, -6});
    GameObject* left = loose("Left", {-12, 3});
    GameObject* right = loose("Right", {12, 3});
    f.w.Frames(1);
    // The lower limit is -4 and a fallen item is put 0.1 above it, which is inside the band, so it
    // is grounded at once. The two at the sides come back near y 3, above the band, and go on
    // falling.
    EXPECT_NEAR(low->transform().position().y, -3.9f, 1e-4);
    EXPECT_TRUE(f.Ground("Canvas/Items/Low").isGrounded);
    EXPECT_NEAR(left->transform().position().x, -8.5f, 1e-4);
    EXPECT_NEAR(right->transform().position().x, 8.5f, 1e-4);
    EXPECT_FALSE(f.Ground("Canvas/Items/Left").isGrounded) << "pushed back in, still falling";
    for (const char* line : {"Fly Out from Scene", "Out From Left", "Out From Right"})
        EXPECT_TRUE(f.w.Logged(line));
}

TEST(GroundDetect, CharactersFallThroughNoGroundZones) {
    const char* tallZone =
        R"({"name": "Zone", "components": [{"type": "NotGround", "upperBound": "Canvas/Zone/U", "lowerBound": "Canvas/Zone/L"}],
        "children": [{"name": "L", "position": [-200, -450]}, {"name": "U", "position": [200, -150]}]})";
    // The zone spans y -4.5 to -1.5 and so covers the whole height of the band. Between x -2 and 2
    // a character finds no ground there, and it is the recovery at the lower limit that stops it.
    ItemFixture f(
        ItemScene(Item("Kid", 0, 0, R"("characterCheck": true)"), tallZone, R"("Canvas/Zone")"));
    f.Drag("Canvas/Items/Kid", {0, -1});
    f.w.Seconds(0.3f);
    EXPECT_FALSE(f.Ground("Canvas/Items/Kid").isGrounded);
    f.w.Seconds(1.0f);
    GroundDetect& kid = f.Ground("Canvas/Items/Kid");
    // Inside the zone the band does not hold it; below the zone's bottom it reaches the lower
    // marker and is put back 0.1 above it.
    EXPECT_TRUE(kid.isGrounded);
    EXPECT_NEAR(f.Obj("Canvas/Items/Kid").transform().position().y, -3.9f, 1e-3);
}

TEST(GroundDetect, ShadowShowsOnlyWhenRestingClearlyLower) {
    ItemFixture f(ItemScene(Item("A", 0, -300)));
    GroundDetect& g = f.Ground("Canvas/Items/A");
    Transform& t = f.Obj("Canvas/Items/A").transform();
    Image& shadow = *t.GetChild(0)->gameObject().GetComponent<Image>();
    // The shadow is switched off by hand so that its return can be seen. tempPosition is the
    // position last accepted: 0.05 lower is ignored and leaves it as it was, 0.2 lower shows the
    // shadow and becomes the new reference.
    shadow.SetEnabled(false);
    Vec2 before = g.tempPosition;
    t.SetPosition(Vec2{before.x, before.y - 0.05f});
    f.w.Frames(1);
    EXPECT_FALSE(shadow.enabled());
    EXPECT_EQ(g.tempPosition, before);
    t.SetPosition(Vec2{before.x, before.y - 0.2f});
    f.w.Frames(1);
    EXPECT_TRUE(shadow.enabled());
    EXPECT_NEAR(g.tempPosition.y, before.y - 0.2f, 1e-4);
    EXPECT_TRUE(f.w.Logged("Active Shadow"));
}

TEST(GroundDetect, TractorGoesHomeOnlyInsideItsWindow) {
    struct Case {
        Vec2 local;
        // The limits are outside the window: x 500, x -1136 and y -300 each keep the tractor on
        // the road, while (499, -299), one unit inside two of them, sends it home.
        bool home;
    } cases[] = {{{500, 0}, false}, {{499, -299}, true}, {{-1136, 0}, false}, {{0, -300}, false}};
    for (const Case& c : cases) {
        ItemFixture f(ItemScene(Item("Other", 0, -300), R"({"name": "Garage", "children": [)" +
                                                            Item("Tractor", 0, 0) + "]}" +
                                                            R"(, {"name": "Road"})"));
        GameObject& tractor = f.Obj("Canvas/Garage/Tractor");
        tractor.transform().SetParent(&f.Obj("Canvas/Road").transform(), false);
        tractor.transform().SetLocalPosition(c.local);
        f.w.Frames(1);
        GameObject* parent = &tractor.transform().parent()->gameObject();
        EXPECT_EQ(parent == &f.Obj("Canvas/Garage"), c.home) << c.local.x << "," << c.local.y;
        if (c.home) {
            EXPECT_EQ(tractor.transform().GetSiblingIndex(), 0);
        }
    }
}

TEST(GroundDetect, BeltCarriesItemsTwoUnitsAFrameWhileTheBarnRunsIt) {
    // One step of 2 takes the egg from 599 to 601, past the point where the belt switches it off,
    // so a single frame shows both effects. The step needs the flag on the item and
    // conveyerWorking on the barn.
    ItemFixture f(ItemScene(Item("Egg", 599, -300), "", ""));
    GameObject& barn = f.w->CreateObject("Barn");
    BarnIndoor& indoor = *barn.AddComponent<BarnIndoor>();
    GroundDetect& g = f.Ground("Canvas/Items/Egg");
    g.conveirBeltMovement = true;
    f.w.Frames(1);
    EXPECT_FLOAT_EQ(f.Obj("Canvas/Items/Egg").transform().localPosition().x, 599)
        << "the belt is off";
    indoor.conveyerWorking = true;
    f.w.Frames(1);
    EXPECT_FLOAT_EQ(f.Obj("Canvas/Items/Egg").transform().localPosition().x, 601);
    EXPECT_FALSE(f.Obj("Canvas/Items/Egg").activeSelf());
}

TEST(GroundDetect, RegenerateAfterBinPutsTheItemHomeAndGrowsItBack) {
    ItemFixture f(ItemScene(Item("Apple", -200, -300)));
    GameObject& apple = f.Obj("Canvas/Items/Apple");
    apple.transform().SetLocalPosition(Vec3{400, 0, 0});
    apple.transform().SetLocalScale({0, 0, 0});
    f.Ground("Canvas/Items/Apple").RegenerateAfterBin();
    EXPECT_EQ(apple.transform().localPosition(), Vec3(-200, -300, 0)) << "home at once";
    // The checks fall at 1.9 s, 2.25 s and 2.65 s: still scale 0 before the delay of 2 s is over,
    // then partly grown, then full size.
    f.w.Seconds(1.9f);
    EXPECT_FLOAT_EQ(apple.transform().localScale().x, 0) << "still invisible before 2 s";
    f.w.Seconds(0.35f);
    float mid = apple.transform().localScale().x;
    EXPECT_GT(mid, 0.1f);
    EXPECT_LT(mid, 1.0f);
    f.w.Seconds(0.4f);
    EXPECT_FLOAT_EQ(apple.transform().localScale().x, 1);
    EXPECT_TRUE(apple.GetComponent<Collider2D>()->isTrigger());
}

// Thrown below the scene twice: the second recovery finds no drop in height for the shadow
// rule, and the item must still stop being solid.
TEST(GroundDetect, AnItemThrownOutTwiceIsATriggerAgainEachTime) {
    ItemFixture f(ItemScene(Item("Ball", 0, -300)));
    for (int round = 1; round <= 2; ++round) {
        f.Drag("Canvas/Items/Ball", {2, -7});
        f.w.Seconds(0.1f);
        GameObject& ball = f.Obj("Canvas/Items/Ball");
        EXPECT_NEAR(ball.transform().position().y, -3.9f, 1e-3) << round;
        EXPECT_TRUE(f.Ground("Canvas/Items/Ball").isGrounded) << round;
        EXPECT_TRUE(ball.GetComponent<Collider2D>()->isTrigger()) << round;
    }
}

// A resting free item never drifts: a push from a solid item is taken back, and one that is
// below the floor line anyway comes back onto it.
TEST(GroundDetect, ARestingItemStaysInsideTheScene) {
    struct Case {
        const char* name;
        Vec2 velocity, position;
    } cases[] = {{"pushed aside", {12, 0}, {1, -3.8f}},
                 {"pushed below the floor", {0, 0}, {1, -4.6f}}};
    for (const Case& c : cases) {
        ItemFixture f(ItemScene(Item("Ball", 100, -380)));
        GameObject& ball = f.Obj("Canvas/Items/Ball");
        f.w.Frames(2);
        ASSERT_TRUE(f.Ground("Canvas/Items/Ball").isGrounded);
        ball.transform().SetPosition(c.position);
        ball.GetComponent<Body2D>()->SetVelocity(c.velocity);
        f.w.Seconds(1);
        EXPECT_GE(ball.transform().position().y, -4.0f) << c.name;
        EXPECT_LT(ball.transform().position().x, 1.5f) << c.name;
        EXPECT_EQ(ball.GetComponent<Body2D>()->velocity(), (Vec2{0, 0})) << c.name;
    }
}

// A resting item that has lain still for a while is still looked after when only one thing
// changes: its velocity alone (it is stopped before it gets anywhere), or the floor line rising
// above it (it comes back onto the line).
TEST(GroundDetect, ALongRestingItemNoticesEachChangeOnItsOwn) {
    ItemFixture f(ItemScene(Item("Ball", 100, -380)));
    GameObject& ball = f.Obj("Canvas/Items/Ball");
    f.w.Seconds(2);
    ASSERT_TRUE(f.Ground("Canvas/Items/Ball").isGrounded);
    const Vec2 rest = ball.transform().position().xy();
    // Only the velocity changes here, not the position, so a check for movement alone would miss
    // it. At 30 units a second the allowed 0.6 units is 0.02 s of travel.
    ball.GetComponent<Body2D>()->SetVelocity({30, 0});
    f.w.Frames(1);
    EXPECT_EQ(ball.GetComponent<Body2D>()->velocity(), (Vec2{0, 0}));
    f.w.Seconds(1);
    EXPECT_NEAR(ball.transform().position().x, rest.x, 0.6f) << "stopped after at most one step";

    // The line rises from world y -4 to -3 while the ball lies at about -3.8 with nothing about it
    // changed, so the item has to watch the line as well as itself.
    f.Obj("Canvas/LowerLeft").transform().SetLocalPosition(Vec3{-900, -300, 0});
    f.w.Frames(2);
    EXPECT_GE(ball.transform().position().y, -3.0f) << "back on the raised floor line";
}
