/*
 * Plays the dressing rules through real drags: an item is dropped on a character or on the dummy,
 * a few frames run, and then the sprite names on both sides are compared. A swap moves looks in
 * both directions, so the item afterwards holds what the character wore. Sprite names carry the
 * dress name, which shows where each look came from. The last test drops nothing and reads the
 * errors logged while the scene loads.
 */
#include <gtest/gtest.h>

#include "CharacterScene.h"
#include "characters/DummyClothsColiderController.h"

using namespace clover;
using namespace clover::test;

namespace {

// The paths are fixed, so the scene needs a character named Kid and an item named Dress, both
// under Items.
struct DressFixture : CharacterFixture {
    explicit DressFixture(const std::string& scene) : CharacterFixture(scene) {}
    std::string Body() { return ImageOf("Canvas/Items/Kid/Body").sprite.name; }
    std::string Arm() { return ImageOf("Canvas/Items/Kid/Arm").sprite.name; }
    std::string Leg() { return ImageOf("Canvas/Items/Kid/Leg").sprite.name; }
    // Finds the dress only while it lies under Items, not while it hangs on a dummy.
    DressController& Dress() { return *Obj("Canvas/Items/Dress").GetComponent<DressController>(); }
    // Drop the dress on the kid, then carry it away so that their overlap ends.
    void DropOnKidAndTakeAway() {
        DragOnto("Canvas/Items/Dress", "Canvas/Items/Kid");
        // Lets the overlap and the change of clothes take effect before the dress is moved again.
        // The frames after the second drag do the same for the end of the overlap, without which
        // no further swap would happen.
        w.Frames(3);
        Drag("Canvas/Items/Dress", {5, -3});
        w.Frames(3);
    }
};

}  // namespace

TEST(DressUp, AFittingDressSwapsWithTheWornOneAndTheItemGetsOnlyTheWornSlots) {
    DressFixture f(
        ItemScene(Kid("Kid", 0, -300) + "," + DressItem("Dress", "DressBoy2", -500, -300)));
    f.DropOnKidAndTakeAway();
    EXPECT_EQ(f.Body(), "DressBoy2_body");
    EXPECT_EQ(f.Arm(), "DressBoy2_upperArmLeft");
    EXPECT_EQ(f.Leg(), "DressBoy2_lowerLegRight");
    EXPECT_EQ(f.Kid("Canvas/Items/Kid").clothInfo.dressOnePiece.name, "DressBoy2Unfolded");
    EXPECT_EQ(f.Kid("Canvas/Items/Kid").clothInfo.folding.name, "DressBoy2Folded");
    // The swap uses up the permission; it takes a new overlap to set it again.
    EXPECT_FALSE(f.Kid("Canvas/Items/Kid").canChangeDress);

    // The kid has a body, a LeftHand part and a RightLegL part. These fill body, handLeftU and
    // legRightL on the item, and the other six slots end up empty even though DressBoy2 had
    // sprites for them.
    DressController& d = f.Dress();
    EXPECT_EQ(d.body.name, "DressBoy1_body");
    EXPECT_EQ(d.handLeftU.name, "DressBoy1_upperArmLeft");
    EXPECT_EQ(d.legRightL.name, "DressBoy1_lowerLegRight");
    for (const SpriteRef* empty :
         {&d.handLeftL, &d.handRightU, &d.handRightL, &d.legLeftU, &d.legLeftL, &d.legRightU})
        EXPECT_TRUE(empty->name.empty()) << "the kid wears no part for this slot";
    EXPECT_EQ(d.myImageSprite.name, "DressBoy1Unfolded");
    EXPECT_EQ(f.ImageOf("Canvas/Items/Dress/Folded").sprite.name, "DressBoy1Folded");
    EXPECT_EQ(f.Obj("Canvas/Items/Dress").transform().sizeDelta().x, 300)
        << "native size of the new look";
    EXPECT_TRUE(f.ImageOf("Canvas/Items/Dress/Folded").enabled()) << "dropped: folded look";
    EXPECT_FALSE(f.ImageOf("Canvas/Items/Dress").enabled());

    // A second swap after a new overlap gives the first dress back.
    f.DropOnKidAndTakeAway();
    EXPECT_EQ(f.Body(), "DressBoy1_body");
    EXPECT_EQ(f.Arm(), "DressBoy1_upperArmLeft");
    // The item holds the second dress again, so two swaps bring both sides back to the start.
    EXPECT_EQ(f.Dress().body.name, "DressBoy2_body");
}

TEST(DressUp, ADressForTheOtherKindNeitherArmsNorChanges) {
    DressFixture f(
        ItemScene(Kid("Kid", 0, -300) + "," + DressItem("Dress", "DressGirl2", -500, -300)));
    // The item is female because its name lacks "Boy", and the kid is male by default.
    f.DragOnto("Canvas/Items/Dress", "Canvas/Items/Kid");
    f.w.Frames(3);
    EXPECT_FALSE(f.Kid("Canvas/Items/Kid").canChangeDress);
    EXPECT_EQ(f.Body(), "DressBoy1_body");
}

TEST(DressUp, DroppingTheSameDressAgainWithoutANewOverlapDoesNothing) {
    DressFixture f(
        ItemScene(Kid("Kid", 0, -300) + "," + DressItem("Dress", "DressBoy2", -500, -300)));
    f.DragOnto("Canvas/Items/Dress", "Canvas/Items/Kid");
    f.w.Frames(3);
    ASSERT_EQ(f.Body(), "DressBoy2_body");
    // Picked up and dropped again while still over the kid.
    Vec2 over = f.WorldOf("Canvas/Items/Kid");
    // The small shift keeps the dress over the kid, so the overlap never ends between the two
    // drops.
    f.Drag("Canvas/Items/Dress", over + Vec2{0.2f, 0});
    f.w.Frames(3);
    // After the first drop the item holds DressBoy1. A second swap would have put that back on the
    // kid, so DressBoy2 here shows that none took place.
    EXPECT_EQ(f.Body(), "DressBoy2_body");
    EXPECT_EQ(f.Dress().body.name, "DressBoy1_body");
}

TEST(DressUp, TheDummyHoldsOneDressUnfoldedAtItsKindsPlaceOrOneWeight) {
    struct Case {
        const char* dress;
        float scale;
        Vec3 place;
    } cases[] = {{"DressBoy2", 0.6f, {0, -250, 0}}, {"DressGirl2", 0.4f, {-0.7f, -181.8f, 0}}};
    // Each case gets a new world, so the dummy is empty at the start. The two kinds differ in both
    // scale and place: 0.6 for the boy's dress, 0.4 for the girl's.
    for (const Case& c : cases) {
        CharacterFixture f(ItemScene(DressItem("Dress", c.dress, -500, -300) + "," +
                                         DressItem("Other", "DressBoy3", 500, -300),
                                     Dummy(0, 200)));
        auto& dummy = *f.Obj("Canvas/Dummy").GetComponent<DummyClothsColiderController>();
        EXPECT_FALSE(dummy.hasDress) << "empty on its first frame";
        // Aims 2 world units below the dummy's position because its trigger lies mostly underneath
        // it.
        f.Drag("Canvas/Items/Dress", f.WorldOf("Canvas/Dummy") + Vec2{0, -2});
        f.w.Frames(2);
        // The dress is now a child of the dummy. The pointer is kept and used again after the
        // pick-up, when the object's path has changed.
        GameObject* on = f.w->Find("Canvas/Dummy/Dress");
        ASSERT_NE(on, nullptr) << c.dress;
        EXPECT_NEAR(on->transform().localScale().x, c.scale, 1e-4);
        EXPECT_NEAR(on->transform().localPosition().x, c.place.x, 1e-3);
        EXPECT_NEAR(on->transform().localPosition().y, c.place.y, 1e-3);
        EXPECT_TRUE(on->GetComponent<Image>()->enabled()) << "unfolded";
        EXPECT_FALSE(f.ImageOf("Canvas/Dummy/Dress/Folded").enabled());
        EXPECT_TRUE(dummy.hasDress);
        // An occupied dummy ignores the next one.
        f.Drag("Canvas/Items/Other", f.WorldOf("Canvas/Dummy") + Vec2{0, -2});
        f.w.Frames(2);
        // ChildNames would list "Other" too if the dummy had accepted it.
        EXPECT_EQ(f.ChildNames("Canvas/Dummy"), "Dress");

        // Picked off the dummy: unfolded at 0.4, the dummy is free; dropped elsewhere: folded.
        f.pointer->Press(on->transform().position().xy());
        f.w.Frames(1);
        EXPECT_FALSE(dummy.hasDress);
        EXPECT_NEAR(on->transform().localScale().x, 0.4f, 1e-4);
        // GroundDetect keeps a scale of its own, so it has to change together with the transform;
        // for the boy's dress both go from 0.6 to 0.4.
        EXPECT_NEAR(on->GetComponent<GroundDetect>()->myLocalScale.x, 0.4f, 1e-4);
        // The pointer moves away and two frames pass before the release, so the dress is dropped
        // in the open and not back on the dummy.
        f.pointer->Move({6, -3});
        f.w.Frames(2);
        f.pointer->Release();
        f.w.Frames(1);
        // The dress is found under Items again, so picking it off the dummy also gave it back its
        // old parent.
        EXPECT_TRUE(f.ImageOf("Canvas/Items/Dress/Folded").enabled());
        EXPECT_FALSE(f.ImageOf("Canvas/Items/Dress").enabled());
    }

    CharacterFixture g(
        ItemScene(Item("Weight", -500, -300, "", R"("tag": "Weight", "scale": [0.9, 0.9, 1])"),
                  Dummy(0, 200)));
    // The weight is told apart by its tag. It gets its own height on the dummy and, unlike a
    // dress, no new scale.
    g.Drag("Canvas/Items/Weight", g.WorldOf("Canvas/Dummy") + Vec2{0, -2});
    g.w.Frames(2);
    GameObject* weight = g.w->Find("Canvas/Dummy/Weight");
    ASSERT_NE(weight, nullptr);
    EXPECT_NEAR(weight->transform().localPosition().y, -12.5f, 1e-3);
    EXPECT_NEAR(weight->transform().localScale().x, 0.9f, 1e-4) << "scale kept";
    EXPECT_TRUE(g.ImageOf("Canvas/Dummy/Weight/Shadow").enabled()) << "first child's image shown";
}

TEST(DressUp, TheLoadCheckNamesMissingAndMisnamedSpritesAndUnassignedParts) {
    // Sprites: body missing, one arm named without its word, one leg missing; the rest fine.
    std::string sprites =
        R"("handLeftU": "DressBoy2_upperArmLeft", "handLeftL": "DressBoy2_upperArmLeft",
        "handRightU": "DressBoy2_upperArmRight", "handRightL": "DressBoy2_lowerArmRight",
        "legLeftU": "DressBoy2_upperLegLeft", "legLeftL": "DressBoy2_lowerLegLeft", "legRightU": "DressBoy2_upperLegRight")";
    // The extra "clothInfo" replaces the kid's normal clothes: one part has an image and the
    // second, RightHand, has none. The dress named Good stands beside them to show that a full set
    // causes no error.
    CharacterFixture f(ItemScene(
        DressItem("Odd", "DressBoy2", -500, -300, sprites) + "," +
        Kid("Kid", 0, -300, "male", false, R"(, "clothInfo": {"body": "#KidBody", "otherParts": [
                {"dressPartsName": "LeftLegL", "dressPartImage": "#KidLeg"}, {"dressPartsName": "RightHand"}]})") +
        "," + DressItem("Good", "DressBoy3", 500, -300)));
    std::vector<std::string> errors;
    for (const std::string& line : LinesStartingWith(f.w.world(), ""))
        if (line.find("Dress") != std::string::npos || line.find("dress") != std::string::npos)
            errors.push_back(line);
    // The first three come from Odd: no body sprite, a lowerArmLeft slot filled with an
    // upperArmLeft sprite, and no legRightL. The last comes from the kid's RightHand without an
    // image.
    std::vector<std::string> expected = {"Body : Dress Missing", "Odd : Dress Not Set Properly",
                                         "Leg : Dress Missing", "Kid dress are Not Assign"};
    for (const std::string& e : expected) EXPECT_TRUE(f.w.Logged(e)) << e;
    // Four is the total for the whole world, so each fault is reported once and nothing else logs
    // an error.
    EXPECT_EQ(f.w.Errors(), 4) << "the good dress is silent";
    const auto& parts = f.Kid("Canvas/Items/Kid").clothInfo.otherParts;
    // The part without an image is reported but stays in the list, in its original order.
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].id, "LeftLegL");
    EXPECT_EQ(parts[1].id, "RightHand");
}
