// The barn's machines: gate, belt, packing machine, mouse and shower.

#include <gtest/gtest.h>

#include "BarnScene.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "items/ShelfColliderController.h"

using namespace clover;
using namespace clover::test;

TEST(ShutterGate, TheBeltWorksOnlyOnceTheGateIsFullyOpenAndAReversalChangesNothingMidway) {
    // The gate's travel runs from y -11 (shut) to 428 (open), and only arriving at the top may
    // enable the belt's collider. The full run takes 1.5 s, so 0.75 s is half way and each 1.6 s
    // wait outlasts a whole run. The tolerance of 8 covers a little more than one frame's travel,
    // 439 / 1.5 / 60, or about 4.9 units.
    BarnFixture f;
    BarnIndoor& barn = f.barn();
    Transform& gate = f.Obj("Canvas/GateFrame/Gate").transform();
    Collider2D& belt = *f.Obj("Canvas/ConvarBelt").GetComponent<Collider2D>();
    // The fixture's belt starts enabled, so the barn put its gate up at the start: close both.
    EXPECT_FLOAT_EQ(gate.localPosition().y, 428);
    belt.SetEnabled(false);
    gate.SetLocalPosition(Vec3{0, -11, 0});
    barn.ShutterGateController(true);
    f.w.Seconds(0.75f);
    EXPECT_NEAR(gate.localPosition().y, (428 - 11) / 2.0f, 8) << "linear";
    EXPECT_FALSE(belt.enabled());
    // This call comes while the gate is still rising, so it has to replace the opening run. If the
    // first run went on beside it, the gate would not rest at -11, or the belt would come on with
    // the gate shut.
    barn.ShutterGateController(false);  // back down from half way
    f.w.Seconds(1.6f);
    EXPECT_FLOAT_EQ(gate.localPosition().y, -11);
    EXPECT_FALSE(belt.enabled());
    barn.ShutterGateController(true);
    f.w.Seconds(1.6f);
    EXPECT_FLOAT_EQ(gate.localPosition().y, 428);
    EXPECT_TRUE(belt.enabled());
    EXPECT_GE(f.Heard("Play", "ShutterGate"), 2) << "a sound still playing is not started again";
}

TEST(Belt, PicturesMoveOnlyWhileItRunsAndJumpBackAtTheEnd) {
    BarnFixture f;
    BarnIndoor& barn = f.barn();
    Transform& picture = f.Obj("Canvas/BeltPicture").transform();
    // A second with the belt stopped shows that the picture stays at its starting x of 100, which
    // the distance below is measured from: 100 + 60 = 160.
    f.w.Seconds(1);
    EXPECT_FLOAT_EQ(picture.localPosition().x, 100);
    barn.ConveyerController();
    EXPECT_TRUE(barn.conveyerWorking);
    EXPECT_EQ(f.Heard("Play", "Belt"), 1);
    f.w.Seconds(1);
    EXPECT_NEAR(picture.localPosition().x, 160, 1.5f) << "60 units a second";
    // x 200 is the end of the picture's path. The next frame puts it at exactly -200, with no
    // overshoot carried over, which is why the check needs no tolerance.
    picture.SetLocalPosition(Vec3{200, 300, 0});
    f.w.Frames(1);
    EXPECT_FLOAT_EQ(picture.localPosition().x, -200);
    barn.ConveyerController();
    EXPECT_EQ(f.Heard("Stop", "Belt"), 1);
}

TEST(Belt, ADroppedItemRidesOnceStopsWithTheBeltAndIsPackedAtTheEnd) {
    BarnFixture f;
    BarnIndoor& barn = f.barn();
    f.Drag("Canvas/Items/Trimmer", {1, 3.4f});
    f.w.Frames(2);
    ASSERT_NE(f.Find("Canvas/ConvarBelt/Trimmer"), nullptr) << "taken onto the belt";
    GroundDetect& trimmer = f.Ground("Canvas/ConvarBelt/Trimmer");
    EXPECT_TRUE(trimmer.oneTimeConvair);
    EXPECT_TRUE(f.w.Logged("Stay"));
    // The item first settles onto the belt's line, local y 0, and may ride only after that. The
    // wait lets this finish, so that the x read below is a resting position.
    f.w.Seconds(0.4f);
    EXPECT_TRUE(trimmer.conveirBeltMovement);
    Transform& t = trimmer.transform();
    EXPECT_NEAR(t.localPosition().y, 0, 1e-3);
    // Stopped belt: it stands still; running: two units a frame.
    const float x = t.localPosition().x;
    f.w.Frames(30);
    EXPECT_FLOAT_EQ(t.localPosition().x, x);
    barn.ConveyerController();
    f.w.Frames(30);
    EXPECT_NEAR(t.localPosition().x, x + 60, 1e-3);
    // Off the end into the packing machine, and home again a few seconds later.
    t.SetLocalPosition(Vec3{599, 0, 0});
    // One frame's two units carry the item from 599 to 601, past the end. It is switched off
    // there, not destroyed, so the references `trimmer` and `t` stay good for the checks after its
    // return.
    f.w.Frames(1);
    EXPECT_FALSE(trimmer.gameObject().activeSelf());
    EXPECT_TRUE(f.Obj("Canvas/Machine/PackingSpot")
                    .GetComponent<ShelfColliderController>()
                    ->IsInvoking("CompleteAnimation"));
    f.w.Seconds(6.0f);
    ASSERT_NE(f.Find("Canvas/Items/Trimmer"), nullptr);
    EXPECT_TRUE(trimmer.gameObject().activeSelf());
    EXPECT_NEAR(f.WorldOf("Canvas/Items/Trimmer").x, 8, 1e-3) << "at its home place";
    EXPECT_FLOAT_EQ(t.localScale().x, 1);
    EXPECT_FALSE(trimmer.conveirBeltMovement);
    EXPECT_EQ(f.w.Errors(), 0);
}

TEST(Belt, AnItemPickedMidRideIsFreeAndTakenAgainWhenDroppedBack) {
    BarnFixture f;
    BarnIndoor& barn = f.barn();
    barn.ConveyerController();
    f.Drag("Canvas/Items/Trimmer", {1, 3.4f});
    f.w.Seconds(1);
    GroundDetect& trimmer = f.Ground("Canvas/ConvarBelt/Trimmer");
    // Carry leaves the item in the pointer's hand, so the later Move and Release act on this same
    // item. Picking it up must return it to Items and clear both belt flags; with oneTimeConvair
    // still set, the check that it was released as a fresh item would fail.
    f.Carry("Canvas/ConvarBelt/Trimmer", {1, 0});
    EXPECT_EQ(trimmer.transform().parent()->gameObject().name(), "Items");
    EXPECT_FALSE(trimmer.conveirBeltMovement);
    EXPECT_FALSE(trimmer.oneTimeConvair);
    const float x = trimmer.transform().position().x;
    f.w.Frames(20);
    EXPECT_FLOAT_EQ(trimmer.transform().position().x, x) << "held, it does not ride";
    f.pointer->Move({-1, 3.4f});
    f.w.Frames(2);
    f.Release();
    f.w.Seconds(0.5f);
    EXPECT_NE(f.Find("Canvas/ConvarBelt/Trimmer"), nullptr);
    EXPECT_TRUE(trimmer.conveirBeltMovement);
}

TEST(Belt, TheGateClosedKeepsItemsOffTheBelt) {
    BarnFixture f;
    // The belt's collider being off is what a shut gate means to a dropped item, so the test sets
    // it directly and has no need to run the gate. The item then falls past the belt to the floor,
    // below y -2.
    f.Obj("Canvas/ConvarBelt").GetComponent<Collider2D>()->SetEnabled(false);
    f.Drag("Canvas/Items/Trimmer", {1, 3.4f});
    f.w.Seconds(2);
    EXPECT_EQ(f.Find("Canvas/ConvarBelt/Trimmer"), nullptr);
    EXPECT_TRUE(f.Ground("Canvas/Items/Trimmer").isGrounded);
    EXPECT_LT(f.WorldOf("Canvas/Items/Trimmer").y, -2);
}

TEST(PackingMachine, GoodsDroppedOnItSlideIntoTheBoxAndStartIt) {
    BarnFixture f;
    auto& machine = *f.Obj("Canvas/Machine/PackingSpot").GetComponent<ShelfColliderController>();
    // The spot counts as busy from the start because of its box, yet it must still accept goods. A
    // busy spot here means that drops go into the box, not that they are refused.
    ASSERT_TRUE(machine.isBusy) << "the box makes the spot busy";
    f.Drag("Canvas/Items/Egg1", {-7, 3});
    f.w.Frames(2);
    ASSERT_NE(f.Find("Canvas/Machine/PackingSpot/Box/Egg1"), nullptr);
    EXPECT_FALSE(f.drag().recenetDropObject) << "claimed";
    // Packing must wait for the egg to finish its slide. Two frames after the drop the egg is
    // already the box's child but nothing is scheduled; by 0.6 s later it lies at x 0 and
    // CompleteAnimation is pending.
    EXPECT_FALSE(machine.IsInvoking("CompleteAnimation"));
    f.w.Seconds(0.6f);
    EXPECT_NEAR(f.Obj("Canvas/Machine/PackingSpot/Box/Egg1").transform().localPosition().x, 0,
                1e-3);
    EXPECT_TRUE(machine.IsInvoking("CompleteAnimation"));
}

TEST(Mouse, HidesWhenTappedIgnoresTapsWhileHiddenAndComesBack) {
    BarnFixture f;
    Image& mouse = *f.Obj("Canvas/Mouse").GetComponent<Image>();
    Button& button = *f.Obj("Canvas/Mouse").GetComponent<Button>();
    button.Click();
    EXPECT_FALSE(button.IsClickable());
    EXPECT_EQ(f.Heard("Play", "MouseDisappear"), 1);
    f.w.Seconds(0.35f);
    EXPECT_FLOAT_EQ(mouse.color.a, 0);
    button.Click();
    EXPECT_EQ(f.Heard("Play", "MouseDisappear"), 1) << "no second hiding";
    // The two waits bracket the return: still silent 0.35 + 1.9 = 2.25 s after the tap, and fully
    // back, visible and clickable by 5.75 s.
    f.w.Seconds(1.9f);
    EXPECT_EQ(f.Heard("Play", "MouseAppears"), 0) << "hidden at least 2 s";
    f.w.Seconds(3.5f);
    EXPECT_EQ(f.Heard("Play", "MouseAppears"), 1);
    EXPECT_FLOAT_EQ(mouse.color.a, 1);
    EXPECT_TRUE(button.IsClickable());
}

TEST(Shower, QuickPressesTurnTheWheelTheLastWayAndDropTheEarlierFade) {
    BarnFixture f;
    BarnIndoor& barn = f.barn();
    Transform& wheel = f.Obj("Canvas/Wheel").transform();
    Image& dirt = *f.Obj("Canvas/Dirt").GetComponent<Image>();
    barn.ShowerBtnClicked();
    EXPECT_TRUE(f.Obj("Canvas/ShowerWater").GetComponent<ParticleSystem>()->IsPlaying());
    f.w.Frames(10);
    EXPECT_NEAR(wheel.localRotationZ(), -20, 1e-3) << "2 degrees a frame";
    // The second press turns the wheel back from where it stands: -20 + 30 frames of 2 degrees =
    // 40.
    barn.ShowerBtnClicked();  // off again before the dirt began to fade
    EXPECT_FALSE(barn.showerOn());
    f.w.Frames(30);
    EXPECT_NEAR(wheel.localRotationZ(), 40, 1e-3);
    f.w.Seconds(2.0f);
    EXPECT_FALSE(barn.rotateWheelNow());
    const float still = wheel.localRotationZ();
    // This wait reaches about 6.7 s after the first press. Had that press's fade survived,
    // starting at 2 s and lasting 5 s, the dirt would be almost gone by now, so an alpha of
    // exactly 1 proves it was cancelled.
    f.w.Seconds(4.0f);
    EXPECT_FLOAT_EQ(wheel.localRotationZ(), still);
    EXPECT_FLOAT_EQ(dirt.color.a, 1) << "the first press's fade was dropped";
    // On for good: the dirt washes off 2 s later over 5 s.
    barn.ShowerBtnClicked();
    f.w.Seconds(7.2f);
    EXPECT_FLOAT_EQ(dirt.color.a, 0);
    EXPECT_EQ(f.Heard("Play", "Shower"), 2);
    EXPECT_EQ(f.Heard("Stop", "Shower"), 1);
}

TEST(Belt, TheBeltAndTheShowerWheelKeepTheirSpeedsAt120Frames) {
    BarnFixture f;
    BarnIndoor& barn = f.barn();
    f.Drag("Canvas/Items/Trimmer", {1, 3.4f});
    f.w.Seconds(0.5f);
    Transform& trimmer = f.Obj("Canvas/ConvarBelt/Trimmer").transform();
    barn.ConveyerController();
    barn.ShowerBtnClicked();
    const float x = trimmer.localPosition().x;
    // Half the usual frame time tells a speed per second from a step per frame. At 120 units a
    // second the item moves 60 in this half second; a fixed two units a frame would give 120, and
    // the wheel would likewise reach -120 instead of -60.
    f.w.Frames(60, 1.0f / 120);  // half a second
    EXPECT_NEAR(trimmer.localPosition().x, x + 60, 0.01f) << "120 local units a second";
    EXPECT_NEAR(f.Obj("Canvas/Wheel").transform().localRotationZ(), -60, 0.01f)
        << "120 degrees a second";
}
