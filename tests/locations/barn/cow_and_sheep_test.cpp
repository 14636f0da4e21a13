// The barn's spots: milking, pouring, the bottle and egg spots, shearing; and the press and the
// wool's regrowth they start.

#include <gtest/gtest.h>

#include "BarnScene.h"
#include "audio/AudioManager.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Image.h"
#include "locations/barn/CowCollision.h"

using namespace clover;
using namespace clover::test;

namespace {
const std::string kBucket = "Canvas/Items/Bucket";
float Milk(BarnFixture& f, const std::string& bucket) {
    return f.Obj(bucket + "/Milk").GetComponent<Image>()->color.a;
}
}  // namespace

TEST(MilkPoint, ABucketHeldAtTheCowFillsOnceAndTheCowMoos) {
    BarnFixture f;
    f.Carry(kBucket, {-6, -2.5f});
    f.w.Seconds(1.0f);
    const float part = Milk(f, kBucket);
    EXPECT_NEAR(part, 0.4f, 0.05f) << "0.4 a second";
    // Away before it is full, then back: the cow moos again and the milk goes on from where it was.
    f.pointer->Move({-3.5f, -2.5f});
    f.w.Seconds(3.0f);
    EXPECT_NEAR(Milk(f, kBucket), part, 0.02f) << "kept while away";
    f.pointer->Move({-6, -2.5f});
    f.w.Seconds(2.5f);
    EXPECT_GE(Milk(f, kBucket), 1.0f);
    EXPECT_LT(Milk(f, kBucket), 1.01f) << "at most one step past full";
    EXPECT_EQ(f.Heard("Play", "Cow"), 2);
    EXPECT_FALSE(f.w->FindObjectOfType<AudioManager>()->IsEntryPlaying(13))
        << "the flow stops once full";
    f.Release();
    EXPECT_EQ(f.w.Errors(), 0);
}

TEST(MilkPoint, AFullBucketAtTheCowChangesNothing) {
    BarnFixture f;
    f.Obj(kBucket + "/Milk").GetComponent<Image>()->color.a = 1;
    f.Carry(kBucket, {-6, -2.5f});
    f.w.Seconds(1.0f);
    EXPECT_FLOAT_EQ(Milk(f, kBucket), 1.0f);
    EXPECT_EQ(f.Heard("Play", "Cow"), 0);
}

TEST(MilkPouringPoint, AFullBucketTipsTowardsThePressAndPoursWhileItStays) {
    BarnFixture f;
    f.Obj(kBucket + "/Milk").GetComponent<Image>()->color.a = 1;
    // Held left of the pouring point: it tips right (z -40), the stream on its right.
    f.Carry(kBucket, {-2.3f, 1});
    f.w.Frames(2);
    GameObject& bucket = f.Obj(kBucket);
    EXPECT_FLOAT_EQ(bucket.transform().localEulerAngles().z, -40);
    EXPECT_FLOAT_EQ(f.Obj(kBucket + "/Stream").transform().localPosition().x, 47.2f);
    EXPECT_TRUE(f.barn().isMilkPoured);
    EXPECT_TRUE(f.Obj(kBucket + "/Stream").GetComponent<ParticleSystem>()->IsPlaying());
    f.w.Seconds(1.0f);
    EXPECT_NEAR(Milk(f, kBucket), 0.6f, 0.05f);
    EXPECT_EQ(f.Heard("Play", "Water"), 1);
    // Taken away half way: straight again, no stream, the rest of the milk kept.
    f.pointer->Move({-5, 3});
    f.w.Frames(3);
    EXPECT_FLOAT_EQ(bucket.transform().localEulerAngles().z, 0);
    EXPECT_FALSE(f.Obj(kBucket + "/Stream").GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_GE(f.Heard("Stop", "Water"), 1);
    const float kept = Milk(f, kBucket);
    EXPECT_NEAR(kept, 0.6f, 0.05f);
    // From the right side it tips the other way.
    f.pointer->Move({-1.7f, 1});
    f.w.Frames(2);
    EXPECT_FLOAT_EQ(bucket.transform().localEulerAngles().z, 40);
    f.Release();
}

TEST(MilkPouringPoint, AnEmptyBucketNeitherTipsNorFillsThePress) {
    BarnFixture f;
    f.Carry(kBucket, {-8, 1});  // round the cow, or it gives a little milk on the way
    f.pointer->Move({-2.3f, 1});
    f.w.Seconds(0.5f);
    EXPECT_FLOAT_EQ(f.Obj(kBucket).transform().localEulerAngles().z, 0);
    EXPECT_FALSE(f.barn().isMilkPoured);
    f.Release();
}

TEST(MilkPress, PressesOnlyWithBothABottleAndMilk) {
    struct Case {
        bool bottle, milk, fills;
    } cases[] = {
        {false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const Case& c : cases) {
        BarnFixture f;
        BarnIndoor& barn = f.barn();
        f.Drag("Canvas/Items/EmptyBottleForMilk", {-2, -1});
        f.w.Seconds(0.5f);
        ASSERT_EQ(f.Obj("Canvas/BottlePoint").transform().childCount(), 1);
        barn.isBottleAvailable = c.bottle;
        barn.isMilkPoured = c.milk;
        barn.PackMilkBottle();
        EXPECT_EQ(f.Heard("Play", "Clicked"), 1);
        EXPECT_EQ(f.Heard("Play", "DrinkPouring"), c.fills ? 1 : 0);
        f.w.Seconds(1.1f);
        Image& milk = *f.Obj("Canvas/BottlePoint/EmptyBottleForMilk/Milk").GetComponent<Image>();
        EXPECT_FLOAT_EQ(milk.fillAmount, c.fills ? 1.0f : 0.0f) << c.bottle << c.milk;
        EXPECT_EQ(barn.isMilkPoured, c.fills ? false : c.milk);
        EXPECT_FALSE(f.Obj("Canvas/PressMilk").GetComponent<ParticleSystem>()->IsPlaying());
    }
}

TEST(MilkPress, TheBottleTakenMidPressStillFillsAndMustComeBackForTheNext) {
    BarnFixture f;
    BarnIndoor& barn = f.barn();
    f.Drag("Canvas/Items/EmptyBottleForMilk", {-2, -1});
    f.w.Seconds(0.5f);
    EXPECT_TRUE(barn.isBottleAvailable);
    barn.isMilkPoured = true;
    barn.PackMilkBottle();
    f.w.Seconds(0.3f);
    f.Carry("Canvas/BottlePoint/EmptyBottleForMilk", {3, -3});
    EXPECT_FALSE(barn.isBottleAvailable) << "picking up the bottle frees the press";
    f.w.Seconds(1.0f);
    f.Release();
    EXPECT_FLOAT_EQ(f.Obj("Canvas/Items/EmptyBottleForMilk/Milk").GetComponent<Image>()->fillAmount,
                    1.0f);
    EXPECT_GE(f.Heard("Stop", "DrinkPouring"), 1);
    EXPECT_EQ(f.w.Errors(), 0);
}

TEST(BottlePoint, TakesOnlyTheEmptyBottleByItsExactName) {
    BarnFixture f(BarnSceneJson(BarnItem("EmptyBottleForMilk2", 500, -300, "")));
    f.Drag("Canvas/Items/EmptyBottleForMilk2", {-2, -1});
    f.w.Seconds(0.5f);
    EXPECT_EQ(f.Obj("Canvas/BottlePoint").transform().childCount(), 0);
    EXPECT_FALSE(f.barn().isBottleAvailable);
    f.Drag("Canvas/Items/EmptyBottleForMilk", {-2, -1});
    f.w.Seconds(0.5f);
    ASSERT_NE(f.Find("Canvas/BottlePoint/EmptyBottleForMilk"), nullptr);
    EXPECT_NEAR(f.Obj("Canvas/BottlePoint/EmptyBottleForMilk").transform().localPosition().x, 0,
                1e-3);
    EXPECT_TRUE(f.Ground("Canvas/BottlePoint/EmptyBottleForMilk").isGrounded);
}

TEST(Hatcher, OneEggAtATimeAndEachHatchingEggGivesItsChick) {
    BarnFixture f;
    BarnIndoor& barn = f.barn();
    barn.StartEggFetching();
    EXPECT_EQ(f.Heard("PlaySingleShot", "EggToChick"), 0) << "an empty egg spot: not even a sound";
    f.Drag("Canvas/Items/Egg1", {2, 1});
    f.w.Seconds(0.3f);
    f.Drag("Canvas/Items/Egg2", {2, 1});
    f.w.Seconds(0.3f);
    EXPECT_EQ(f.Obj("Canvas/EggBtn").transform().childCount(), 1) << "the second egg is not taken";
    barn.StartEggFetching();
    EXPECT_TRUE(f.Obj("Canvas/Hatching").activeSelf());
    EXPECT_EQ(f.Obj("Canvas/Mask").transform().childCount(), 1);
    EXPECT_FALSE(f.Obj("Canvas/Mask/Egg1").GetComponent<Collider2D>()->enabled());
    // The spot is free again at once: the second egg goes in and hatches 1 s behind the first.
    f.Drag("Canvas/Items/Egg2", {2, 1});
    f.w.Seconds(0.3f);
    ASSERT_EQ(f.Obj("Canvas/EggBtn").transform().childCount(), 1);
    barn.StartEggFetching();
    f.w.Seconds(2.7f);
    EXPECT_EQ(f.Obj("Canvas/ChickPos").transform().childCount(), 1);
    EXPECT_EQ(f.Find("Canvas/Mask/Egg1"), nullptr) << "the hatched egg is gone";
    EXPECT_TRUE(f.Obj("Canvas/Hatched").activeSelf());
    f.w.Seconds(1.5f);
    EXPECT_EQ(f.Obj("Canvas/ChickPos").transform().childCount(), 2);
    EXPECT_EQ(f.Obj("Canvas/Mask").transform().childCount(), 0);
    EXPECT_GE(f.Heard("PlaySingleShot", "EggToChick"), 1);
    EXPECT_EQ(f.w.Errors(), 0);
}

TEST(Shearing, AShortPassMakesNoWoolALongOneMakesOneAndItGrowsBack) {
    BarnFixture f;
    BarnIndoor& barn = f.barn();
    Transform& wool = f.Obj("Canvas/SheepWool").transform();
    GameObject& items = f.Obj("Canvas/Items");
    const int before = items.transform().childCount();
    // Brushing the sheep: clippings fly, the wool shrinks a little, no wool item.
    f.Carry("Canvas/Items/Trimmer", {6, 1});
    f.w.Seconds(1.0f);
    EXPECT_TRUE(
        f.Obj("Canvas/Items/Trimmer/Clippings").GetComponent<ParticleSystem>()->IsPlaying());
    f.pointer->Move({6, -3});
    f.w.Frames(3);
    EXPECT_NEAR(wool.localScale().x, 0.8f, 0.03f);
    EXPECT_EQ(items.transform().childCount(), before);
    EXPECT_FALSE(f.Obj("Canvas/Clippings").GetComponent<ParticleSystem>()->IsPlaying())
        << "back beside the sheep";
    // A long pass: below 0.2 on leaving, one wool item, first among the loose items.
    f.pointer->Move({6, 1});
    f.w.Seconds(3.5f);
    f.pointer->Move({6, -3});
    f.w.Frames(3);
    EXPECT_LT(wool.localScale().x, 0.2f);
    ASSERT_EQ(items.transform().childCount(), before + 1);
    EXPECT_EQ(items.transform().GetChild(0)->gameObject().name(), "Wool");
    EXPECT_TRUE(barn.generateSheepHair);
    EXPECT_FALSE(f.Obj("Canvas/SheepWool2").GetComponent<Image>()->enabled());
    // Another pass while it regrows makes nothing.
    f.pointer->Move({6, 1});
    f.w.Seconds(0.5f);
    f.pointer->Move({6, -3});
    f.w.Frames(3);
    f.Release();
    EXPECT_EQ(items.transform().childCount(), before + 1);
    // The loose wool falls to the floor; 16 s after the shearing the sheep is woolly again.
    f.w.Seconds(16.0f);
    EXPECT_TRUE(f.Ground("Canvas/Items/Wool").isGrounded);
    EXPECT_LT(f.WorldOf("Canvas/Items/Wool").y, -2);
    EXPECT_NEAR(f.Ground("Canvas/Items/Wool").myInitinalPos.y, -300, 1)
        << "its home is the floor under the sheep";
    EXPECT_FLOAT_EQ(wool.localScale().x, 1);
    EXPECT_FALSE(barn.generateSheepHair);
    EXPECT_TRUE(f.Obj("Canvas/SheepWool2").GetComponent<Image>()->enabled());
    EXPECT_EQ(f.Heard("Play", "Sheep"), 1);
}

TEST(Shearing, AShornSheepGivesNothingMoreAndTheShowerCancelsRegrowth) {
    BarnFixture f;
    BarnIndoor& barn = f.barn();
    Transform& wool = f.Obj("Canvas/SheepWool").transform();
    wool.SetLocalScale(Vec3{0, 0, 0});
    f.Carry("Canvas/Items/Trimmer", {6, 1});
    f.w.Seconds(0.5f);
    EXPECT_FALSE(f.Obj("Canvas/Clippings").GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_FLOAT_EQ(wool.localScale().x, 0);
    // A sheep shorn short by a trimmer that then leaves gives one wool item...
    wool.SetLocalScale(Vec3{0.1f, 0.1f, 1});
    f.w.Frames(2);
    f.pointer->Move({6, -3});
    f.w.Frames(3);
    f.Release();
    ASSERT_TRUE(barn.generateSheepHair);
    // ...and a shower during the 11 s wait keeps the sheep shorn for good.
    f.w.Seconds(5);
    barn.ShowerBtnClicked();
    f.w.Seconds(20);
    EXPECT_LT(wool.localScale().x, 0.2f);
    EXPECT_TRUE(barn.generateSheepHair);
    EXPECT_FALSE(f.Obj("Canvas/SheepWool2").GetComponent<Image>()->enabled());
}
