// Hens that sit, stand and lay, and the egg holders.

#include <gtest/gtest.h>

#include "BarnScene.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "locations/barn/EggCollisionHandling.h"
#include "locations/barn/HenEggsController.h"

using namespace clover;
using namespace clover::test;

namespace {
const std::string kHen = "Canvas/Nest/Hen";
const std::string kEggPos = "Canvas/Nest/EggPos";
}  // namespace

TEST(Hen, LaysOneEggAfterItsTimeAndNoMoreUntilTapped) {
    BarnFixture f;
    // The checks at 19.5 s and 20.5 s bracket a laying time of 20 s. The 45 s that follow would
    // hold two more such periods, so a timer that restarted by itself would show up as extra eggs
    // or sounds.
    f.w.Seconds(19.5f);
    EXPECT_EQ(f.Obj(kEggPos).transform().childCount(), 0);
    f.w.Seconds(1.0f);
    ASSERT_EQ(f.Obj(kEggPos).transform().childCount(), 1);
    EXPECT_EQ(f.Heard("PlaySingleShot", "LayingEgg"), 1);
    f.w.Seconds(45);
    EXPECT_EQ(f.Obj(kEggPos).transform().childCount(), 1);
    EXPECT_EQ(f.Heard("PlaySingleShot", "LayingEgg"), 1);
    EXPECT_EQ(f.w.Errors(), 0);
}

TEST(Hen, TapsMakeHerEggAvailableOrNotAndASitOnAnEmptyNestLaysAfterTheFullTime) {
    BarnFixture f;
    HenEggsController& hen = *f.Obj(kHen).GetComponent<HenEggsController>();
    Image& picture = *f.Obj(kHen).GetComponent<Image>();
    f.w.Seconds(20.5f);
    Collider2D& egg =
        *f.Obj(kEggPos).transform().GetChild(0)->gameObject().GetComponent<Collider2D>();
    EXPECT_TRUE(egg.enabled()) << "a fresh egg is as its template made it";
    // Each tap flips her between sitting (Apple) and standing (Banana). The egg's collider
    // follows: on while she stands, so that the egg can be picked up, and off while she sits on
    // it.
    f.Obj(kHen).GetComponent<Button>()->Click();  // she shows sit: she stands up
    EXPECT_EQ(picture.sprite.name, "Banana");
    EXPECT_TRUE(egg.enabled());
    EXPECT_FALSE(hen.startTimmerForEgg);
    f.Obj(kHen).GetComponent<Button>()->Click();  // sits down on the egg
    EXPECT_EQ(picture.sprite.name, "Apple");
    EXPECT_FALSE(egg.enabled());
    EXPECT_FALSE(hen.startTimmerForEgg) << "an egg under her: no timer";
    EXPECT_GE(f.Heard("Play", "ChickenReaction"), 1);
    // Up, the egg carried off while she is tapped down again: she lays after the full 20 s.
    f.Obj(kHen).GetComponent<Button>()->Click();
    // Lifting the egg takes it out of EggPos, so the tap that follows finds the nest empty and
    // starts the timer. The order matters: tapped before the egg was lifted, she would sit on it
    // with no timer, as above.
    f.Carry(kEggPos + "/Egg", {3, -3});
    f.Obj(kHen).GetComponent<Button>()->Click();
    EXPECT_TRUE(hen.startTimmerForEgg);
    f.Release();
    f.w.Seconds(19.5f);
    EXPECT_EQ(f.Obj(kEggPos).transform().childCount(), 0);
    f.w.Seconds(1.0f);
    EXPECT_EQ(f.Obj(kEggPos).transform().childCount(), 1);
}

TEST(EggHolder, TakesOneEggShowsItsHolderLookAndTheNextOnceFree) {
    BarnFixture f;
    auto& holder = *f.Obj("Canvas/EggHolder").GetComponent<EggCollisionHandling>();
    // Picked up, an egg shows its loose look.
    f.Carry("Canvas/Items/Egg1", {3, -1});
    EXPECT_FALSE(f.Obj("Canvas/Items/Egg1").GetComponent<Image>()->enabled());
    EXPECT_TRUE(f.Obj("Canvas/Items/Egg1/Loose").GetComponent<Image>()->enabled());
    f.Release();
    f.w.Seconds(0.3f);
    ASSERT_NE(f.Find("Canvas/EggHolder/Egg1"), nullptr);
    EXPECT_TRUE(holder.isbusy);
    EXPECT_TRUE(f.Obj("Canvas/EggHolder/Egg1").GetComponent<Image>()->enabled());
    EXPECT_FALSE(f.Obj("Canvas/EggHolder/Egg1/Loose").GetComponent<Image>()->enabled());
    EXPECT_NEAR(f.Obj("Canvas/EggHolder/Egg1").transform().localPosition().y, -22, 1e-3);
    // A second egg is not taken: it falls past the one held there, which stays put; once the
    // first is carried away the holder takes the next.
    f.Drag("Canvas/Items/Egg2", {3, -0.9f});
    f.w.Seconds(1.0f);
    EXPECT_EQ(f.Obj("Canvas/EggHolder").transform().childCount(), 1);
    EXPECT_NEAR(f.Obj("Canvas/EggHolder/Egg1").transform().localPosition().x, 0, 1e-3);
    EXPECT_NEAR(f.Obj("Canvas/EggHolder/Egg1").transform().localPosition().y, -22, 1e-3)
        << "not knocked out by the egg dropped on it";
    EXPECT_TRUE(f.Ground("Canvas/Items/Egg2").isGrounded);
    EXPECT_LT(f.WorldOf("Canvas/Items/Egg2").y, -2) << "on the floor";
    f.Carry("Canvas/EggHolder/Egg1", {-3, -3});
    f.w.Frames(1);
    EXPECT_FALSE(holder.isbusy);
    f.pointer->Move({3, -1.1f});
    f.w.Frames(2);
    f.Release();
    f.w.Seconds(0.3f);
    EXPECT_NE(f.Find("Canvas/EggHolder/Egg1"), nullptr) << "the one dropped last goes in";
}

// An egg taken from the nest and binned comes back to the floor in front of the nest: the nest
// holds one egg, and by then the hen may have laid the next one there.
TEST(Hen, ABinnedEggComesBackToTheFloorInFrontOfHerNest) {
    BarnFixture f;
    Button& hen = *f.Obj(kHen).GetComponent<Button>();
    f.w.Seconds(20.5f);
    ASSERT_EQ(f.Obj(kEggPos).transform().childCount(), 1);
    hen.Click();  // up: her egg can be taken
    f.Drag(kEggPos + "/Egg", {-3, -3});
    hen.Click();  // down on the empty nest: she lays again after her full time
    f.w.Seconds(20.5f);
    ASSERT_EQ(f.Obj(kEggPos).transform().childCount(), 1) << "a new egg in the nest";
    f.Drag("Canvas/Items/Egg", {-8, 1});  // into the bin
    f.w.Seconds(5.0f);
    EXPECT_EQ(f.Obj(kEggPos).transform().childCount(), 1) << "one egg in the nest";
    GameObject* back = f.Find("Canvas/Items/Egg");
    ASSERT_NE(back, nullptr) << "back among the loose items";
    const Vec2 at = back->transform().position().xy();
    EXPECT_NEAR(at.x, f.WorldOf(kEggPos).x, 1e-3) << "straight under the nest";
    EXPECT_NEAR(at.y, -3, 1e-3) << "on the floor";
    EXPECT_FLOAT_EQ(back->transform().localScale().x, 1);
    EXPECT_TRUE(f.Ground("Canvas/Items/Egg").isGrounded);
    EXPECT_EQ(f.w.Errors(), 0);
}
