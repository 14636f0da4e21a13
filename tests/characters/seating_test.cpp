/*
 * Drops characters on chairs, beds and the panel grid and checks where they end up, then covers
 * blinking, the panel icon and the panel's layout. Sitting or lying down makes the character a
 * child of the spot, tweens it into its pose and marks the spot busy; picking it up undoes this.
 * The panel flag switches these reactions off. Many checks wait about half a second so that the
 * tweens are over, while others look after a frame or two to show that something happens at once.
 */
#include <gtest/gtest.h>

#include "CharacterScene.h"
#include "characters/BedColliderController.h"
#include "characters/ChairColliderController.h"
#include "characters/CharacterIcon.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSystem.h"

using namespace clover;
using namespace clover::test;

namespace {

// Compares x and y only, each to within a thousandth. The z values written in the expected vectors
// below are therefore not checked.
bool Near(Vec3 a, Vec3 b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
}

}  // namespace

TEST(Seating, EachKindSitsOnAChairSpotAtItsScale) {
    struct Case {
        const char* kind;
        // Each kind has its own sitting scale, and a character of no defined kind keeps 1.
        Vec3 scale;
    } cases[] = {{"male", {0.7f, 0.7f, 0}}, {"female", {0.6f, 0.6f, 0}}, {"notDefine", {1, 1, 1}}};
    for (const Case& c : cases) {
        CharacterFixture f(ItemScene(Kid("Kid", -400, -300, c.kind), ChairSpot("Chair", 300, 100)));
        f.DragOnto("Canvas/Items/Kid", "Canvas/Chair");

        // The tween to the seat has to end first, or position and scale would be read halfway.
        f.w.Seconds(0.5f);
        GameObject* kid = f.w->Find("Canvas/Chair/Kid");
        ASSERT_NE(kid, nullptr) << c.kind;
        CharacterController& k = *kid->GetComponent<CharacterController>();
        EXPECT_TRUE(k.sitOnChair);
        EXPECT_TRUE(Near(kid->transform().localPosition(), {0, 30, 0})) << c.kind;
        EXPECT_TRUE(Near(kid->transform().localScale(), c.scale)) << c.kind;
        // The spot is closed in two ways, by its flag and by its disabled collider. Standing up
        // has to undo both.
        EXPECT_TRUE(f.Obj("Canvas/Chair").GetComponent<ChairColliderController>()->isBusy);
        EXPECT_FALSE(f.Obj("Canvas/Chair").GetComponent<Collider2D>()->enabled())
            << "the spot's collider is off";
        EXPECT_TRUE(kid->GetComponent<Collider2D>()->isTrigger());
        EXPECT_EQ(kid->GetComponent<Animation>()->clip.name, "CharacterSit");
        EXPECT_FALSE(f.drag().draggedObject);
        // The seat is well above the floor, yet a seated character counts as grounded.
        EXPECT_TRUE(kid->GetComponent<GroundDetect>()->isGrounded);
        EXPECT_EQ(f.w.Errors(), 0);
    }
}

TEST(Seating, AnOccupiedChairTakesNobody) {
    // A spot that already has a child (anything) is not free.
    CharacterFixture f(ItemScene(Kid("Kid", -400, -300),
                                 ChairSpot("Chair", 300, 100, true, R"({"name": "Cushion"})")));
    // The cushion has no components at all. Being a child of the spot is enough to keep the
    // character off.
    f.DragOnto("Canvas/Items/Kid", "Canvas/Chair");
    f.w.Seconds(0.5f);
    EXPECT_FALSE(f.Kid("Canvas/Items/Kid").sitOnChair);

    // A second character on a chair someone sits on: the spot is off and has a child.
    CharacterFixture g(
        ItemScene(Kid("A", -400, -300) + "," + Kid("B", -100, -300), ChairSpot("Chair", 300, 100)));
    g.DragOnto("Canvas/Items/A", "Canvas/Chair");
    g.w.Seconds(0.5f);
    // The drop aims at A, who is now at the chair, so B is released over the same place.
    g.DragOnto("Canvas/Items/B", "Canvas/Chair/A");
    g.w.Seconds(0.5f);
    EXPECT_FALSE(g.Kid("Canvas/Items/B").sitOnChair);
    EXPECT_EQ(g.ChildNames("Canvas/Chair"), "A");
}

TEST(Seating, AChairSpotWithoutItsComponentSeatsButDoesNotMove) {
    CharacterFixture f(ItemScene(Kid("Kid", -400, -300), ChairSpot("Chair", 300, 100, false)));
    f.DragOnto("Canvas/Items/Kid", "Canvas/Chair");
    // The position is taken straight after the drop, to show later that the character stayed where
    // it was let go.
    Vec3 dropped = f.Obj("Canvas/Items/Kid").transform().localPosition();
    f.w.Seconds(0.5f);
    // Still found under Items: without the component the character takes the sitting state and
    // clip, but it is not moved under the chair.
    GameObject& kid = f.Obj("Canvas/Items/Kid");
    EXPECT_TRUE(kid.GetComponent<CharacterController>()->sitOnChair);
    EXPECT_FALSE(f.Obj("Canvas/Chair").GetComponent<Collider2D>()->enabled());
    EXPECT_TRUE(kid.GetComponent<Collider2D>()->isTrigger());
    EXPECT_EQ(kid.GetComponent<Animation>()->clip.name, "CharacterSit");
    EXPECT_LT((kid.transform().localPosition() - dropped).xy().Length(), 2.0f)
        << "no tween, no fall (canvas units)";
}

TEST(Seating, StandingUpFreesTheChairAndRestoresTheStandingScale) {
    CharacterFixture f(ItemScene(Kid("Kid", -400, -300), ChairSpot("Chair", 300, 100)));
    f.DragOnto("Canvas/Items/Kid", "Canvas/Chair");
    f.w.Seconds(0.5f);
    f.Drag("Canvas/Chair/Kid", {-4, -3}, 30);
    // The character is back under Items, so picking it up also undid the change of parent. The
    // scale checked below returns from the sitting 0.7 to the standing 1.
    GameObject& kid = f.Obj("Canvas/Items/Kid");
    EXPECT_FALSE(kid.GetComponent<CharacterController>()->sitOnChair);
    EXPECT_TRUE(f.Obj("Canvas/Chair").GetComponent<Collider2D>()->enabled());
    EXPECT_FALSE(f.Obj("Canvas/Chair").GetComponent<ChairColliderController>()->isBusy);
    EXPECT_TRUE(Near(kid.transform().localScale(), {1, 1, 1}));
    EXPECT_TRUE(kid.GetComponent<Animation>()->IsPlaying("CharacterIdle"));
}

TEST(Seating, ABedLaysTheCharacterDownWithoutAClipAndFreesItselfWhenEmpty) {
    CharacterFixture f(ItemScene(Kid("Kid", -400, -300), BedSpot("Bed", 300, 100)));
    f.DragOnto("Canvas/Items/Kid", "Canvas/Bed");
    f.w.Seconds(0.5f);
    GameObject* kid = f.w->Find("Canvas/Bed/Kid");
    ASSERT_NE(kid, nullptr);
    EXPECT_TRUE(Near(kid->transform().localPosition(), {40, 20, 0}));
    EXPECT_NEAR(kid->transform().localRotationZ(), 90, 1e-3);
    // No clip may be playing at all, since the bed's pose comes from the turn of 90 degrees alone.
    EXPECT_FALSE(kid->GetComponent<Animation>()->IsPlaying());
    EXPECT_TRUE(f.Obj("Canvas/Bed").GetComponent<BedColliderController>()->isBusy);

    f.pointer->Press(kid->transform().position().xy());
    f.w.Frames(1);
    EXPECT_NEAR(kid->transform().rotationZ(), 0, 1e-3) << "the pick-up turns it upright";
    // The bed needs one more frame than the character: the first frame turns it upright, and after
    // the second the bed has cleared its own flag because it is empty.
    f.w.Frames(1);
    EXPECT_FALSE(f.Obj("Canvas/Bed").GetComponent<BedColliderController>()->isBusy);
    f.pointer->Release();
    f.w.Frames(1);
}

TEST(Seating, ACharacterInThePanelIgnoresChairsBedsTheGridAndDresses) {
    // Kid, dress, chair, bed and grid all lie at the same point, so each one overlaps the kid and
    // the panel flag alone has to keep them apart.
    CharacterFixture f(
        ItemScene(Kid("Kid", 0, 100, "male", true) + "," + DressItem("Dress", "DressBoy2", 0, 100),
                  ChairSpot("Chair", 0, 100) + "," + BedSpot("Bed", 0, 100) + "," + Grid(0, 100)));
    // Setting the last dropped object by hand imitates a release without a drag. It is done first
    // for the kid and later for the dress, as each reaction looks at its own dropped object.
    f.drag().recenetDropObject = f.Obj("Canvas/Items/Kid").ref();
    f.w.Frames(5);
    CharacterController& k = f.Kid("Canvas/Items/Kid");
    EXPECT_FALSE(k.sitOnChair);
    EXPECT_FALSE(k.canChangeDress);
    EXPECT_EQ(f.ChildNames("Canvas/Grid"), "");
    f.drag().recenetDropObject = f.Obj("Canvas/Items/Dress").ref();
    f.w.Frames(5);
    // The dress on offer is DressBoy2, so the body sprite of DressBoy1 shows that nothing was
    // changed.
    EXPECT_EQ(f.ImageOf("Canvas/Items/Kid/Body").sprite.name, "DressBoy1_body");
}

TEST(Seating, DroppedOnTheGridItGoesBackIntoThePanelAtItsRecordedScaleAtOnce) {
    CharacterFixture f(ItemScene(Kid("Kid", -400, -300), Grid(300, 200)));
    // The recorded scale is set to 0.5 so that it differs from the standing scale of 1. Otherwise
    // the check after the drop could not tell which one was used.
    f.Ground("Canvas/Items/Kid").myLocalScale = {0.5f, 0.5f, 0.5f};
    f.pointer->Press(f.WorldOf("Canvas/Items/Kid"));
    f.w.Seconds(0.4f);  // the stand-up tween to the standing scale is over
    Vec2 to = f.WorldOf("Canvas/Grid");
    f.pointer->Move(to);
    f.w.Frames(1);
    // Taken after the move but before the release, so any jump caused by going into the panel
    // would show as a distance.
    Vec3 dropped = f.Obj("Canvas/Items/Kid").transform().position();
    f.pointer->Release(to);
    // Two frames are too short for a tween to finish, so the full recorded scale found below was
    // set directly.
    f.w.Frames(2);
    GameObject* kid = f.w->Find("Canvas/Grid/Kid");
    ASSERT_NE(kid, nullptr);
    EXPECT_TRUE(kid->GetComponent<CharacterController>()->isPanel);
    EXPECT_TRUE(Near(kid->transform().localScale(), {0.5f, 0.5f, 0.5f}));
    EXPECT_LT((kid->transform().position() - dropped).xy().Length(), 0.05f) << "not moved";
    EXPECT_TRUE(kid->GetComponent<Animation>()->IsPlaying("CharacterIdle"));
    EXPECT_TRUE(kid->GetComponent<Collider2D>()->isTrigger());
}

TEST(Seating, BlinkingShowsTheEyeImageHalfASecondAndHidesItOneAndAHalf) {
    CharacterFixture f(ItemScene(Kid("Kid", -400, -300)));
    CharacterController& k = f.Kid("Canvas/Items/Kid");
    Image& eye = f.ImageOf("Canvas/Items/Kid/Eyes");
    k.StandUp();
    EXPECT_TRUE(eye.enabled()) << "toggled at once";
    // The waits add up to 0.45, 0.55, 1.95, 2.05, 2.45 and 2.55 seconds. They lie just before and
    // after the changes at 0.5, 2.0 and 2.5, so a shift of more than about 0.05 seconds fails.
    struct Step {
        float wait;
        bool shown;
    } steps[] = {{0.45f, true}, {0.1f, false}, {1.4f, false},
                 {0.1f, true},  {0.4f, true},  {0.1f, false}};
    for (const Step& s : steps) {
        f.w.Seconds(s.wait);
        EXPECT_EQ(eye.enabled(), s.shown) << f.w->time().time();
    }
}

TEST(Seating, TheIconOpensAndClosesThePanel) {
    CharacterFixture f(ItemScene("", R"({"name": "Panel"}, {"name": "Icon", "components": [
        {"type": "CharacterIcon", "grid": "Canvas/Panel"}]})"));
    GameObject& panel = f.Obj("Canvas/Panel");
    EXPECT_FALSE(panel.activeSelf()) << "closed at start";
    CharacterIcon& icon = *f.Obj("Canvas/Icon").GetComponent<CharacterIcon>();
    // The handler is called directly, without a pointer, so this covers the toggle and its sound
    // but not the hit on the icon.
    icon.IconClicked();
    EXPECT_TRUE(panel.activeSelf());
    icon.IconClicked();
    EXPECT_FALSE(panel.activeSelf());
    f.w.Frames(1);
    EXPECT_GE(f.w->GetService<AudioSystem>()->CountRequests("Play", "Clicked"), 1);
}

TEST(Seating, ThePanelLaysItsCharactersOutInItsPlacesInChildOrder) {
    // Other starts at (5, 5), away from any place, so its final position proves that the layout
    // moved it. A child's place is firstPlace plus its index times step: index 0 gives (-200,
    // -50), and index 1 gives (-200 + 150, -50), which is (-50, -50).
    CharacterFixture f(ItemScene(Kid("Kid", -400, -300),
                                 R"({"name": "Grid", "tag": "GridCollider", "position": [300, 200],
        "components": [{"type": "BoxCollider2D", "size": [600, 300], "isTrigger": true},
                       {"type": "PanelGridLayout", "firstPlace": [-200, -50], "step": [150, 0]}],
        "children": [{"name": "Other", "position": [5, 5]}]})"));
    f.DragOnto("Canvas/Items/Kid", "Canvas/Grid");
    f.w.Frames(3);
    // The dropped character joins at the end of the child list, and that order decides its place.
    EXPECT_EQ(f.ChildNames("Canvas/Grid"), "Other,Kid");
    EXPECT_TRUE(Near(f.Obj("Canvas/Grid/Other").transform().localPosition(), {-200, -50, 0}));
    EXPECT_TRUE(Near(f.Obj("Canvas/Grid/Kid").transform().localPosition(), {-50, -50, 0}))
        << "the next place";
}
