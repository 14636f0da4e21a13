// Plays the shop through the headless runner with the pointer alone and checks the dumps.

#include "ScenePlay.h"

using namespace clover::test;

namespace {
// Object paths in a dump run from the scene's root, so the shop objects below are named by this
// prefix plus the rest of their path.
const std::string kContent = "Canvas/Scroll View/Content";
}

TEST(ShopE2E, AWheatBagBakesALoafTheChildTakesOut) {
    // One play gives both dumps, read back by file name. The first must show the machine at work,
    // with bread inside and the gate's fill at 1; the second must show it empty, with the fill
    // back at 0.
    auto dumps = Play("shop", "shop_bake", {"shop-baking.json", "shop-bread.json"});
    const Json& baking = dumps["shop-baking.json"];
    EXPECT_TRUE(
        Object(baking, kContent + "/BreadMachine")["components"]["BreadMaker"]["isBreadAvailable"]);
    EXPECT_EQ(Object(baking, kContent + "/BreadMachine/Gate")["components"]["Image"]["fillAmount"],
              1.0)
        << "the gate is closed while it bakes";
    // One or more starts of this sound will do, while the sound on the next line must have been
    // asked for exactly once.
    EXPECT_GE(Requests(baking, "Play", "BackingMachine"), 1);
    EXPECT_EQ(Requests(baking, "Play", "InMachine"), 1);

    const Json& bread = dumps["shop-bread.json"];
    const Json& loaf = Object(bread, kContent + "/Items/Loaf");
    EXPECT_TRUE(loaf["components"]["GroundDetect"]["isGrounded"])
        << "taken out and resting on the floor";
    // The grounded flag does not say where the loaf rests, so its height is bounded too; index 1
    // of a position is y.
    EXPECT_LT(loaf["position"][1].get<float>(), -2.8f);
    EXPECT_FALSE(
        Object(bread, kContent + "/BreadMachine")["components"]["BreadMaker"]["isBreadAvailable"]);
    EXPECT_EQ(Object(bread, kContent + "/BreadMachine/Gate")["components"]["Image"]["fillAmount"],
              0.0);
    const Json& note = Object(bread, kContent + "/Till/DollarNote_1");
    EXPECT_EQ(note["localScale"][0], 0.0) << "the note stays in the till";
    // Up at the loft, the upper stop.
    EXPECT_NEAR(Object(bread, kContent + "/CartRide/Cart")["localPosition"][1].get<float>(), 70,
                1e-3);
}

TEST(ShopE2E, AGlassFillsUnderADrumAndTheHammerMakesATool) {
    auto dumps =
        Play("shop", "shop_juice_and_tool", {"shop-tool.json", "shop-standing-glass.json"});
    const Json& d = dumps["shop-tool.json"];
    const Json& juice = Object(d, kContent + "/Items/JuiceGlass1/Juice")["components"]["Image"];
    EXPECT_EQ(juice["sprite"], "JuiceLayerOrange");
    EXPECT_EQ(juice["fillAmount"], 1.0);
    EXPECT_GE(Requests(d, "PlaySingleShot", "DrinkPouring"), 1);
    // The result is dropped: the line is there for the lookup of the tool under its spot.
    Object(d, kContent + "/BrickSpot1/Tool");
    EXPECT_TRUE(
        Object(d, kContent + "/BrickSpot1")["components"]["ShelfColliderController"]["isBusy"]);
    EXPECT_EQ(Requests(d, "Play", "Happy"), 1);
    const Json& hammer = Object(d, kContent + "/Items/Hammer");
    EXPECT_TRUE(hammer["components"]["GroundDetect"]["isGrounded"]);
    EXPECT_LT(hammer["position"][1].get<float>(), -2.8f);
    // The brick must be absent, so the path of every object in the dump is compared with the
    // brick's.
    for (const Json& o : d["objects"])
        EXPECT_NE(o["path"], kContent + "/BrickSpot1/Brick") << "the brick is gone";
    // The glass standing under the grape drum took its juice when the drum was tapped.
    const Json& standing = Object(dumps["shop-standing-glass.json"],
                                  kContent + "/Items/JuiceGlass3/Juice")["components"]["Image"];
    EXPECT_EQ(standing["sprite"], "JuiceLayerGrape");
    EXPECT_EQ(standing["fillAmount"], 1.0);
}
