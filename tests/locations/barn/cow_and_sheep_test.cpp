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
const Vec2 kBesideSheep{3.8f, 1};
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
    AudioManager& audio = *f.w->FindObjectOfType<AudioManager>();
    ASSERT_EQ(audio.sounds[13].name, "DrinkFlow");
    EXPECT_TRUE(audio.IsEntryPlaying(13));
    // Away before it is full, then back: the flow stops meanwhile, the cow moos again and the milk
    // goes on from where it was.
    f.pointer->Move({-3.5f, -2.5f});
    f.w.Seconds(3.0f);
    EXPECT_NEAR(Milk(f, kBucket), part, 0.02f) << "kept while away";
    EXPECT_FALSE(audio.IsEntryPlaying(13)) << "no milk flows with the bucket gone";
    f.pointer->Move({-6, -2.5f});
    f.w.Seconds(0.5f);
    EXPECT_TRUE(audio.IsEntryPlaying(13));
    f.w.Seconds(2.0f);
    EXPECT_GE(Milk(f, kBucket), 1.0f);
    EXPECT_LT(Milk(f, kBucket), 1.01f) << "at most one step past full";
    EXPECT_EQ(f.Heard("Play", "Cow"), 2);
    EXPECT_FALSE(audio.IsEntryPlaying(13)) << "the flow stops once full";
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
        EXPECT_EQ(f.Heard("Play", "MilkPress"), 1);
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

// Two empty bottles in the barn: the plate takes one, and whatever the child does with the other,
// the press fills the one standing there and no second one ever stands (hidden) behind it.
TEST(BottlePoint, HoldsOneBottleAndThePressFillsThatOne) {
    const std::string milk =
        R"({"name": "Milk", "components": [{"type": "Image", "imageType": "Filled", "fillAmount": 0}]})";
    BarnFixture f(BarnSceneJson(BarnItem("EmptyBottleForMilk", 500, -300, milk)));
    BarnIndoor& barn = f.barn();
    GameObject& plate = f.Obj("Canvas/BottlePoint");
    Transform& items = f.Obj("Canvas/Items").transform();
    GameObject& first = items.GetChild(1)->gameObject();
    GameObject& second = items.GetChild(items.childCount() - 1)->gameObject();
    ASSERT_EQ(first.name(), "EmptyBottleForMilk");
    ASSERT_EQ(second.name(), "EmptyBottleForMilk");
    auto drag = [&](GameObject& bottle, Vec2 to) {
        f.pointer->Press(bottle.transform().position().xy());
        f.w.Frames(2);
        f.pointer->Move(to);
        f.w.Frames(2);
        f.Release();
        f.w.Seconds(0.5f);
    };
    drag(first, {-2, -1});
    ASSERT_EQ(first.transform().parent(), &plate.transform());
    EXPECT_TRUE(barn.isBottleAvailable);
    // Picking up the other bottle leaves the press as it is; dropped on the plate, it is not taken.
    f.Carry("Canvas/Items/EmptyBottleForMilk", {-2, -1});
    EXPECT_TRUE(barn.isBottleAvailable) << "another bottle picked up elsewhere";
    f.Release();
    f.w.Seconds(0.5f);
    EXPECT_EQ(plate.transform().childCount(), 1);
    barn.isMilkPoured = true;
    barn.PackMilkBottle();
    f.w.Seconds(1.1f);
    auto fill = [](GameObject& bottle) {
        return bottle.transform().GetChild(0)->gameObject().GetComponent<Image>()->fillAmount;
    };
    EXPECT_FLOAT_EQ(fill(first), 1.0f) << "the bottle on the plate is filled";
    EXPECT_FLOAT_EQ(fill(second), 0.0f);
    // The full bottle stays on the plate after the press: the other bottle is still not taken.
    drag(second, {-2, -1});
    EXPECT_EQ(plate.transform().childCount(), 1);
    EXPECT_EQ(first.transform().parent(), &plate.transform());
    EXPECT_EQ(f.w.Errors(), 0);
}

TEST(Hatcher, OneEggAtATimeAndEachHatchingEggGivesItsChick) {
    BarnFixture f(BarnSceneJson(Egg("Egg3", 300, -300)));
    BarnIndoor& barn = f.barn();
    barn.StartEggFetching();
    EXPECT_EQ(f.Heard("PlaySingleShot", "EggToChick"), 0) << "an empty tray hatches nothing";
    EXPECT_EQ(f.Heard("Play", "Knock"), 1) << "but the button still answers";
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
    Transform& chicks = f.Obj("Canvas/ChickPos").transform();
    ASSERT_EQ(chicks.childCount(), 2);
    EXPECT_EQ(f.Obj("Canvas/Mask").transform().childCount(), 0);
    // Each chick in its own place beside the hatcher, and at home there.
    const Vec3 a = chicks.GetChild(0)->localPosition(), b = chicks.GetChild(1)->localPosition();
    EXPECT_GE(std::abs(a.x - b.x), 120.0f) << "the second chick is not hidden behind the first";
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(chicks.GetChild(1)->gameObject().GetComponent<GroundDetect>()->myInitinalPos.x, b.x);
    EXPECT_NEAR(f.Obj("Canvas/Hatched").transform().position().x, chicks.GetChild(1)->position().x,
                1e-4)
        << "the stars burst where the chick comes out";
    // Taken away, a chick leaves its place free for the next.
    f.Drag("Canvas/ChickPos/Chick", {-1, -3});
    f.w.Frames(2);
    f.Drag("Canvas/Items/Egg3", {2, 1});
    f.w.Seconds(0.3f);
    barn.StartEggFetching();
    f.w.Seconds(3.2f);
    ASSERT_EQ(chicks.childCount(), 2);
    EXPECT_EQ(chicks.GetChild(1)->localPosition().x, a.x) << "the first place again";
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
    f.pointer->Move(kBesideSheep);
    f.w.Frames(3);
    EXPECT_NEAR(wool.localScale().x, 0.8f, 0.03f);
    EXPECT_EQ(items.transform().childCount(), before);
    EXPECT_FALSE(f.Obj("Canvas/Clippings").GetComponent<ParticleSystem>()->IsPlaying())
        << "back beside the sheep";
    // A long pass: below 0.2 on leaving, one wool item, first among the loose items.
    f.pointer->Move({6, 1});
    f.w.Seconds(3.5f);
    f.pointer->Move(kBesideSheep);
    f.w.Frames(3);
    EXPECT_LT(wool.localScale().x, 0.2f);
    ASSERT_EQ(items.transform().childCount(), before + 1);
    EXPECT_EQ(items.transform().GetChild(0)->gameObject().name(), "Wool");
    EXPECT_TRUE(barn.generateSheepHair);
    EXPECT_FALSE(f.Obj("Canvas/SheepWool2").GetComponent<Image>()->enabled());
    // Another pass while it regrows makes nothing.
    f.pointer->Move({6, 1});
    f.w.Seconds(0.5f);
    f.pointer->Move(kBesideSheep);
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

TEST(Shearing, AShornSheepGivesNothingMoreAndAShowerLeavesHerRegrowthAlone) {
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
    f.pointer->Move(kBesideSheep);
    f.w.Frames(3);
    f.Release();
    ASSERT_TRUE(barn.generateSheepHair);
    // ...and a shower during the 11 s wait turns its wheel and leaves the regrowth to carry on.
    f.w.Seconds(5);
    barn.ShowerBtnClicked();
    EXPECT_TRUE(barn.rotateWheelNow());
    f.w.Seconds(2.1f);
    EXPECT_FALSE(barn.rotateWheelNow());
    f.w.Seconds(3.0f);  // 10.1 s after the shearing: still waiting
    EXPECT_LT(wool.localScale().x, 0.2f);
    f.w.Seconds(6.0f);  // 16.1 s
    EXPECT_FLOAT_EQ(wool.localScale().x, 1);
    EXPECT_FALSE(barn.generateSheepHair);
    EXPECT_TRUE(f.Obj("Canvas/SheepWool2").GetComponent<Image>()->enabled());
}

// A trimmer let go on the sheep falls and lies on the floor inside her spot. Only a trimmer in the
// child's hand shears: letting go ends the pass as leaving does, and the one lying there neither
// shaves her bald nor puffs clippings.
TEST(Shearing, ATrimmerLetGoOnTheSheepEndsItsPass) {
    struct Case {
        float held;  // seconds on the sheep before it is let go
        float wool;  // the wool's scale then
        int made;    // wool items
    } cases[] = {{1.0f, 0.8f, 0}, {4.5f, 0.1f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        BarnFixture f;
        Transform& wool = f.Obj("Canvas/SheepWool").transform();
        const int before = f.Obj("Canvas/Items").transform().childCount();
        f.Carry("Canvas/Items/Trimmer", {6, 1});
        f.w.Seconds(c.held);
        f.Release();
        f.w.Seconds(6.0f);
        GameObject& trimmer = f.Obj("Canvas/Items/Trimmer");
        ASSERT_TRUE(f.Ground("Canvas/Items/Trimmer").isGrounded);
        ASSERT_GT(trimmer.transform().position().y, -4.0f) << "lying in the sheep's spot";
        EXPECT_NEAR(wool.localScale().x, c.wool, 0.03f) << "no shorter than when let go";
        EXPECT_EQ(f.Obj("Canvas/Items").transform().childCount(), before + c.made);
        ASSERT_NE(f.Find("Canvas/Clippings"), nullptr) << "back beside the sheep";
        EXPECT_FALSE(f.Obj("Canvas/Clippings").GetComponent<ParticleSystem>()->IsPlaying());
        EXPECT_EQ(f.Heard("Play", "Sheep"), c.made);
        // Picked up where it lies and held there, it shears again.
        f.Carry("Canvas/Items/Trimmer", {6, 1});
        f.w.Seconds(0.5f);
        EXPECT_TRUE(
            f.Obj("Canvas/Items/Trimmer/Clippings").GetComponent<ParticleSystem>()->IsPlaying());
        EXPECT_LT(wool.localScale().x, c.wool - 0.05f);
        f.Release();
    }
}
