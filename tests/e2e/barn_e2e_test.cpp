// Plays the barn through the headless runner with the pointer alone and checks the dumps.

#include "GameRun.h"

using namespace clover::e2e;

namespace {
const std::string kContent = "Canvas/Scroll View/Content";

// Returns a reference into the dump, so the dump must outlive the result. When the object is
// absent the test is marked failed and a shared null value comes back, on which a caller's
// get<float>() or get<bool>() throws. The component and field must exist in the object, as the
// const lookup does not check for them.
const Json& Field(const Json& dump, const std::string& path, const char* component,
                  const char* field) {
    // Static, so that the returned reference stays valid after the call.
    static const Json none;
    const Json* o = FindObject(dump, path);
    if (!o) {
        ADD_FAILURE() << "no " << path;
        return none;
    }
    return o->at("components")[component][field];
}
}  // namespace

TEST(BarnE2E, ABottleOfMilkFromTheCowThroughThePress) {
    // The name goes into the run's folder, and RunGame deletes a folder of that name before it
    // starts, so each test here uses a different one.
    GameRun run = RunGame("barn-milk", {"barn_milk"}, "--scene barn");
    Json dump = run.Dump("barn-milk.json");
    const std::string bottle = kContent + "/BottlePoint/EmptyBottleForMilk";
    ASSERT_NE(FindObject(dump, bottle), nullptr) << "the bottle stands on the press's plate";
    EXPECT_FLOAT_EQ(Field(dump, bottle + "/Milk", "Image", "fillAmount").get<float>(), 1.0f)
        << "full of milk";
    EXPECT_FALSE(Field(dump, "BarnManager", "BarnIndoor", "isMilkPoured").get<bool>())
        << "the press used it";
    // Index 3 of the colour is its alpha. The bound is one-sided, so a fade that ends slightly
    // below zero also passes.
    EXPECT_LE(Field(dump, kContent + "/Items/Bucket/Milk", "Image", "color")[3].get<float>(), 0.0f)
        << "the bucket poured it all";
    for (const char* sound : {"Cow", "Water", "DrinkPouring"})
        EXPECT_TRUE(Requested(dump, "Play", sound)) << sound;
    EXPECT_TRUE(fs::exists(run.dir / "barn-milk.png"));
    run.Clean();
}

TEST(BarnE2E, AHensEggHatchesIntoAChickAndAnotherGoesInTheCrate) {
    GameRun run = RunGame("barn-eggs", {"barn_eggs"}, "--scene barn");
    Json dump = run.Dump("barn-eggs.json");
    // ChildCount matches the parent path exactly, so only direct children count, not objects
    // deeper down.
    EXPECT_EQ(ChildCount(dump, kContent + "/ChickPos"), 1u) << "one chick out of the hatcher";
    EXPECT_EQ(ChildCount(dump, kContent + "/Mask"), 0u) << "the egg is gone";
    ASSERT_NE(FindObject(dump, kContent + "/EggHolder1/Egg"), nullptr);
    EXPECT_TRUE(
        Field(dump, kContent + "/EggHolder1", "EggCollisionHandling", "isbusy").get<bool>());
    EXPECT_TRUE(Requested(dump, "PlaySingleShot", "LayingEgg"));
    EXPECT_TRUE(Requested(dump, "PlaySingleShot", "EggToChick"));
    run.Clean();
}

TEST(BarnE2E, TheBallRidesTheBeltIntoThePackingMachineAndComesHome) {
    GameRun run = RunGame("barn-belt", {"barn_belt"}, "--scene barn");
    Json riding = run.Dump("barn-belt-riding.json");
    // The path is part of the check: the ball is found here only while it is a child of the belt,
    // and in the later dump only once it is back under Items.
    EXPECT_TRUE(Field(riding, kContent + "/ConvarBelt/Ball", "GroundDetect", "conveirBeltMovement")
                    .get<bool>());
    EXPECT_NE(FindObject(riding, kContent + "/PackingMachine/PackingSpot/Box/TeddyBear"), nullptr)
        << "the teddy slid into the packing box";
    Json home = run.Dump("barn-belt.json");
    const Json* ball = FindObject(home, kContent + "/Items/Ball");
    // Has to stop the test, because the next line dereferences the pointer.
    ASSERT_NE(ball, nullptr) << "packed and back home";
    EXPECT_TRUE(ball->at("active").get<bool>());
    EXPECT_TRUE(Field(home, "BarnManager", "BarnIndoor", "conveyerWorking").get<bool>());
    EXPECT_TRUE(Requested(home, "Play", "Belt"));
    EXPECT_TRUE(Requested(home, "Play", "ShutterGate"));
    run.Clean();
}

TEST(BarnE2E, TheShowerWashesTheCowAndTheTrimmerShearsTheSheep) {
    GameRun run = RunGame("barn-shear", {"barn_shear_and_shower"}, "--scene barn");
    Json shower = run.Dump("barn-shower.json");
    EXPECT_LE(Field(shower, kContent + "/Cow/Body/Mud", "Image", "color")[3].get<float>(), 0.01f)
        << "washed off";
    EXPECT_TRUE(Requested(shower, "Play", "Shower"));
    Json shorn = run.Dump("barn-shorn.json");
    // The wool on the sheep is shrunk, not removed, so the object is still in the dump and its x
    // scale can be read.
    EXPECT_LT(FindObject(shorn, kContent + "/Sheep/Body/Wool")->at("localScale")[0].get<float>(),
              0.2f);
    const Json* wool = FindObject(shorn, kContent + "/Items/Wool");
    ASSERT_NE(wool, nullptr) << "one loose wool item";
    EXPECT_TRUE(wool->at("components")["GroundDetect"]["isGrounded"].get<bool>()) << "on the floor";
    EXPECT_TRUE(Field(shorn, "BarnManager", "BarnIndoor", "generateSheepHair").get<bool>())
        << "growing back";
    EXPECT_TRUE(Requested(shorn, "Play", "Trimmer"));
    EXPECT_TRUE(Requested(shorn, "Play", "Sheep"));
    run.Clean();
}

TEST(BarnE2E, LeftMidHatchWithTheMouseHiddenTheBarnIsWholeOnReturn) {
    // RunGame changes into the fresh folder first, so the relative data folder lies inside it and
    // nothing saved by an earlier run is picked up.
    GameRun run = RunGame("barn-return", {"barn_leave_and_return"}, "--scene barn --data-dir data");
    Json left = run.Dump("left.json");
    // Establishes the starting point: the checks on the second dump only mean something if the egg
    // was still in the hatcher on leaving, so the test stops here otherwise.
    ASSERT_EQ(ChildCount(left, kContent + "/Mask"), 1u)
        << "an egg in the hatcher when the child left";
    // Any alpha below 1 counts, so the mouse may be caught partway through its fade; on return it
    // must be fully opaque again.
    EXPECT_LT(Field(left, kContent + "/Mouse", "Image", "color")[3].get<float>(), 1.0f)
        << "the mouse hiding";
    Json back = run.Dump("back.json");
    EXPECT_EQ(ChildCount(back, kContent + "/Mask"), 0u);
    EXPECT_EQ(ChildCount(back, kContent + "/ChickPos"), 1u) << "the egg hatched";
    EXPECT_FALSE(FindObject(back, kContent + "/Hatching")->at("active").get<bool>());
    EXPECT_FLOAT_EQ(Field(back, kContent + "/Mouse", "Image", "color")[3].get<float>(), 1.0f)
        << "the mouse is out";
    EXPECT_TRUE(
        FindObject(back, kContent + "/Mouse")->at("components")["Button"]["enabled"].get<bool>());
    // Index 1 is the local y. The gate's position and the belt's collider are checked as a pair,
    // since both must come back in the same working state.
    EXPECT_FLOAT_EQ(FindObject(back, kContent + "/ShutterGateFrame/ShutterGate")
                        ->at("localPosition")[1]
                        .get<float>(),
                    428.0f)
        << "the gate still open, as its belt is";
    EXPECT_TRUE(FindObject(back, kContent + "/ConvarBelt")
                    ->at("components")["BoxCollider2D"]["enabled"]
                    .get<bool>());
    run.Clean();
}
