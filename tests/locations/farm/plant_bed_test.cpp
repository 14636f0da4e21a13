/*
 * Plays the farm's sowing and watering through a scripted pointer: items are dragged onto a bed or
 * the seed machine, simulated time is advanced, and the scene is then read back. A fresh Beds
 * fixture holds the scene for each run, so nothing carries over from one run to the next. Where an
 * object hangs matters as much as its fields: an item that was taken is found under the bed or
 * machine, and one that was refused or has finished is found under Canvas/Items. The waits between
 * steps are part of the checks, because each one lands before, during or after a pour, a fade or
 * the growth.
 */
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "locations/farm/FarmScene.h"
#include "locations/farm/PlantManager.h"
#include "locations/farm/SeedMachine.h"
#include "locations/farm/WaterCanController.h"

using namespace clover;
using namespace clover::test;

namespace {
const std::string kMachine =
    R"({"type": "SeedMachine", "mySeedIndex": 2, "mySeedParticles": "Canvas/Items/SeedMachine/Seeds"})";
// Swaps the seed digit in a copy of kMachine. The search takes the first "2," in the text, so no
// such pair may come before the value of mySeedIndex. Machine(-1) turns "mySeedIndex": 2, into
// "mySeedIndex": -1, which stands for an empty machine.
std::string Machine(int seed, float x = -800) {
    std::string c = kMachine;
    c.replace(c.find("2,"), 1, std::to_string(seed));
    return FarmItem(
        "SeedMachine", x, -300, "", c,
        R"({"name": "Seeds", "components": [{"type": "ParticleSystem", "playOnAwake": false, "looping": false}]})");
}

// The order of grownflowers gives the seed numbers their meaning: 0 is Apple, 1 is Carrot and 2 is
// Banana. Reordering the list breaks the picture checks. Passing "" for the beds builds a scene
// without any, as the seed machine tests do.
struct Beds : ItemFixture {
    explicit Beds(const std::string& items, const std::string& beds = Bed("Bed", 0))
        : ItemFixture(FarmScene(items, beds, R"("grownflowers": ["Apple", "Carrot", "Banana"])")) {}
    // The component is dereferenced unchecked, so the name must belong to an object that has a
    // PlantManager.
    PlantManager& bed(const std::string& name = "Bed") {
        return *Obj("Canvas/" + name).GetComponent<PlantManager>();
    }
    Transform& plant(const std::string& name = "Bed") {
        return Obj("Canvas/" + name + "/Plant").transform();
    }
    std::string picture(const std::string& name = "Bed") {
        return Obj("Canvas/" + name + "/Plant").GetComponent<Image>()->sprite.name;
    }
    // Reads the alpha of the overlay on the bed: 1 once sown, back to 0 when the plant grows or
    // the plough passes.
    float soil(const std::string& name = "Bed") {
        return Obj("Canvas/" + name + "/Soil").GetComponent<Image>()->color.a;
    }
    // A bed shows that it is busy by switching its collider off, so the enabled flag tells whether
    // it can take an item.
    bool open(const std::string& name = "Bed") {
        return Obj("Canvas/" + name).GetComponent<Collider2D>()->enabled();
    }
    WaterCanController& can() { return *w->FindObjectOfType<WaterCanController>(); }
    // Lets the item go over the bed at canvas x.
    void DropOnBed(const std::string& path, float x = 0) { Drag(path, {x / 100, 0.1f}); }
};
}  // namespace

TEST(PlantBed, ASownAndWateredBedGrowsItsPlantInThreeSteps) {
    Beds f(Bag("BagCarrot", -300, -300, 1) + "," + Can(300, -300, 1));
    f.DropOnBed("Canvas/Items/BagCarrot");
    f.w.Seconds(0.55f);
    // Finding the bag under the bed shows that it was taken. The reference goes on serving after
    // that, whichever parent the bag has.
    GameObject& bag = f.Obj("Canvas/Bed/BagCarrot");
    EXPECT_NEAR(bag.transform().localEulerAngles().z, 45, 0.5) << "tipped over the bed";
    EXPECT_FALSE(f.open()) << "busy: takes nothing else";
    EXPECT_TRUE(bag.transform().GetChild(1)->gameObject().activeSelf()) << "its seeds fall";
    EXPECT_EQ(Requests(f, "Play", "Seed"), 1);
    // About 4.55 s after the drop, the pour is over and the bed has opened again.
    f.w.Seconds(4.0f);
    EXPECT_EQ(Requests(f, "Stop", "Seed"), 1);
    EXPECT_TRUE(f.bed().isSeedAvailable);
    EXPECT_EQ(f.picture(), "Carrot");
    EXPECT_NEAR(f.soil(), 1, 1e-3) << "the overlay faded in";
    EXPECT_TRUE(f.open());
    EXPECT_EQ(f.plant().localScale().x, 0) << "sowing alone grows nothing";
    f.w.Seconds(1.5f);
    EXPECT_TRUE(f.Ground("Canvas/Items/BagCarrot").isGrounded)
        << "the bag dropped back to the ground";

    f.DropOnBed("Canvas/Items/WaterCan");
    f.w.Seconds(0.55f);
    Transform& can = f.Obj("Canvas/Bed/WaterCan").transform();
    EXPECT_NEAR(can.localPosition().x, 268, 1);
    EXPECT_NEAR(can.localEulerAngles().z, 40, 0.5);
    EXPECT_EQ(Requests(f, "Play", "Shower"), 1) << "it pours";
    f.w.Seconds(4.0f);
    EXPECT_TRUE(f.w.Logged("Hello There 2"));
    EXPECT_TRUE(f.bed().growingSeed);
    // The bounds are wide on purpose: they accept a loss of between 0.1 and 0.7 from a full can,
    // so the exact pouring time may shift a little.
    EXPECT_GT(f.can().Level(), 0.3f) << "at most 4 s of pouring";
    EXPECT_LT(f.can().Level(), 0.9f);
    f.w.Seconds(1.1f);
    EXPECT_NEAR(f.soil(), 0, 1e-3) << "the overlay fades as the plant grows";
    EXPECT_GT(f.plant().localScale().x, 0);
    // With the 1.1 s above, this makes 10.1 s since growingSeed was seen set, just past the 10 s
    // that growth takes.
    f.w.Seconds(9.0f);
    EXPECT_FLOAT_EQ(f.plant().localScale().x, 1) << "full size 10 s after growth began";
    EXPECT_EQ(f.w.Errors(), 0);
}

TEST(PlantBed, AnEmptyCanIsNotTakenAndABedGrowsOncePerVisit) {
    Beds f(Can(300, -300, 0) + "," + Bag("BagApple", -300, -300, 0));
    f.DropOnBed("Canvas/Items/WaterCan");
    f.w.Seconds(0.5f);
    EXPECT_EQ(f.w->Find("Canvas/Bed/WaterCan"), nullptr) << "an empty can pours nothing";
    EXPECT_TRUE(f.open());
    f.w.Seconds(1.0f);
    f.Drag("Canvas/Items/WaterCan", {5, -3});  // taken away to be filled

    // Setting the flags by hand puts the bed in its grown state without playing a whole sowing and
    // watering first.
    f.bed().isSeedAvailable = true;
    f.bed().growingSeed = true;  // already grown this visit
    f.can().waterLevelIndicator->fillAmount = 1;
    f.DropOnBed("Canvas/Items/BagApple");
    f.w.Seconds(0.5f);
    EXPECT_EQ(f.w->Find("Canvas/Bed/BagApple"), nullptr)
        << "a growing bed refuses a bag: it keeps its first seed";
    f.w.Seconds(2.0f);
    f.DropOnBed("Canvas/Items/WaterCan");
    f.w.Seconds(5.0f);
    EXPECT_EQ(f.plant().localScale().x, 0) << "no second growth";
}

TEST(PlantBed, SowingAgainBeforeWateringChangesOnlyThePicture) {
    Beds f(Bag("BagApple", -300, -300, 0) + "," + Bag("BagBanana", 300, -300, 2));
    f.DropOnBed("Canvas/Items/BagApple");
    // The bed must be open again before the second bag arrives, and the first test shows it open
    // about 4.55 s after a drop.
    f.w.Seconds(5.0f);
    EXPECT_EQ(f.picture(), "Apple");
    f.DropOnBed("Canvas/Items/BagBanana");
    f.w.Seconds(5.0f);
    EXPECT_EQ(f.picture(), "Banana");
    EXPECT_FALSE(f.bed().growingSeed);
}

TEST(PlantBed, TakingTheCanAwayStillEndsTheWatering) {
    // The can is tipped by 0.55 s in the first test, so 0.2 s falls before the pour and 1.5 s well
    // inside it. The checks below use 0.5 as the dividing line.
    for (float after : {0.2f, 1.5f}) {  // before it tipped, and while it pours
        SCOPED_TRACE(after);
        Beds f(Can(300, -300, 1));
        f.bed().isSeedAvailable = true;
        f.DropOnBed("Canvas/Items/WaterCan");
        f.w.Seconds(after);
        f.Drag("Canvas/Bed/WaterCan", {6, -3});
        EXPECT_EQ(Requests(f, "Play", "Shower"), after > 0.5f ? 1 : 0)
            << "poured only once it tipped";
        // Read after the can has been pulled away, so any later drop in the level would mean that
        // it still pours.
        const float level = f.can().Level();
        // Both cases are checked about 4.5 s after the drop: 0.2 + 4.3 and 1.5 + 3.0.
        f.w.Seconds(4.5f - after);
        EXPECT_TRUE(f.open()) << "the bed takes things again";
        EXPECT_FLOAT_EQ(f.can().Level(), level) << "no more water left the can";
        EXPECT_EQ(f.bed().growingSeed, after > 0.5f) << "a watering that poured grows the sown bed";
        EXPECT_EQ(f.w->Find("Canvas/Bed/WaterCan"), nullptr);
    }
}

TEST(PlantBed, ALoadedMachineSowsEveryBedItEntersAnEmptyOneNone) {
    for (int seed : {2, -1}) {
        SCOPED_TRACE(seed);
        Beds f(Machine(seed), Bed("BedA", -300) + "," + Bed("BedB", 300));
        Vec2 from = f.WorldOf("Canvas/Items/SeedMachine");
        // The pointer is worked by hand here because one press has to last across both beds, with
        // no release between them.
        f.pointer->Press(from);
        f.w.Frames(2);
        for (Vec2 to : {Vec2{-6, 0.1f}, Vec2{6, 0.1f}})
            for (int i = 0; i < 20; ++i) {
                f.pointer->Move(Lerp(from, to, (i + 1) / 20.0f));
                f.w.Frames(1);
                // The start point may change only after the last step, since Lerp measures each
                // step from it. The second leg then starts where the first ended, covers 12 units
                // in steps of 0.6, and leaves the release point in from.
                if (i == 19) from = to;
            }
        f.pointer->Release(from);
        f.w.Frames(2);
        for (const char* bed : {"BedA", "BedB"}) {
            EXPECT_EQ(f.bed(bed).isSeedAvailable, seed >= 0) << bed;
            EXPECT_EQ(f.picture(bed), seed >= 0 ? "Banana" : "") << bed;
        }
        EXPECT_EQ(
            f.Obj("Canvas/Items/SeedMachine/Seeds").GetComponent<ParticleSystem>()->IsPlaying(),
            seed >= 0);
        EXPECT_EQ(f.w->Find("Canvas/BedA/SeedMachine"), nullptr) << "the machine is never taken";
    }
}

TEST(PlantBed, ThePloughFadesTheOverlayAndThePlantGrowsOn) {
    Beds f(Can(300, -300, 1),
           Bed("Bed", 0) + R"(, {"name": "Plough", "tag": "SandDestroyer", "position": [-700, 0],
        "components": [{"type": "Body2D", "bodyType": "Kinematic", "gravityScale": 0},
                       {"type": "BoxCollider2D", "size": [100, 100], "isTrigger": true}]})");
    f.bed().isSeedAvailable = true;
    f.DropOnBed("Canvas/Items/WaterCan");
    f.w.Seconds(4.8f);
    ASSERT_TRUE(f.bed().growingSeed);
    // Growth fades the overlay as well, so it is put back to full here to give the plough
    // something to clear.
    f.Obj("Canvas/Bed/Soil").GetComponent<Image>()->color.a = 1;
    // Bed and plough are both children of the canvas, so local position 0 puts the plough's
    // trigger right over the bed.
    f.Obj("Canvas/Plough").transform().SetLocalPosition(Vec3{0, 0, 0});
    f.w.Seconds(0.55f);
    EXPECT_NEAR(f.soil(), 0, 1e-3);
    f.w.Seconds(10.0f);
    EXPECT_FLOAT_EQ(f.plant().localScale().x, 1);
}

TEST(SeedMachine, ABagLetGoOverItLoadsItAfterItsPour) {
    Beds f(Machine(-1, 0) + "," + Bag("BagApple", -300, -300, 0) + "," +
               Bag("BagBanana", 300, -300, 2) + "," + FarmItem("Ball", 600, -300),
           "");
    SeedMachine& machine = *f.w->FindObjectOfType<SeedMachine>();
    const Vec2 at = f.WorldOf("Canvas/Items/SeedMachine");
    f.Drag("Canvas/Items/Ball", at);
    f.w.Seconds(0.5f);
    EXPECT_EQ(f.w->Find("Canvas/Items/SeedMachine/Ball"), nullptr) << "not a bag: ignored";

    // The two pours overlap. Apple lands first and Banana about 1 s later, so the check after 3.6
    // s finds Apple's pour finished and Banana's still running, and one more second lets Banana
    // overwrite the index.
    f.Drag("Canvas/Items/BagApple", at);
    f.w.Seconds(1.0f);
    EXPECT_NE(f.w->Find("Canvas/Items/SeedMachine/BagApple"), nullptr);
    GameObject& seeds = f.Obj("Canvas/Items/SeedMachine/BagApple/Seeds");
    EXPECT_TRUE(seeds.GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_TRUE(seeds.activeInHierarchy()) << "the bag's seeds, off until it pours, are seen";
    EXPECT_FALSE(seeds.GetComponent<ParticleSystem>()->Particles().empty());
    f.Drag("Canvas/Items/BagBanana", at);  // the machine is busy: taken too
    f.w.Seconds(3.6f);
    EXPECT_EQ(machine.mySeedIndex, 0) << "the first bag's pour ended";
    f.w.Seconds(1.0f);
    EXPECT_EQ(machine.mySeedIndex, 2) << "the bag whose pour ends last decides";
    f.w.Seconds(2.0f);
    EXPECT_TRUE(f.Ground("Canvas/Items/BagApple").isGrounded);
    EXPECT_TRUE(f.Ground("Canvas/Items/BagBanana").isGrounded);
}

TEST(SeedMachine, ABagThatFallsOntoItIsNotTaken) {
    Beds f(Machine(-1, 0) + "," + Bag("BagApple", -300, -300, 0), "");
    const Vec2 at = f.WorldOf("Canvas/Items/SeedMachine");
    f.Drag("Canvas/Items/BagApple", {at.x, at.y + 3});  // let go high above it
    // Shorter than a pour, so a bag that had been taken would still hang under the machine when it
    // is looked for.
    f.w.Seconds(2.0f);
    EXPECT_EQ(f.w->Find("Canvas/Items/SeedMachine/BagApple"), nullptr);
    EXPECT_EQ(f.w->FindObjectOfType<SeedMachine>()->mySeedIndex, -1);
}

TEST(SeedMachine, PickingTheBagUpWhileItPoursStopsItsSeedsButNotTheLoading) {
    Beds f(Machine(-1, 0) + "," + Bag("BagBanana", -300, -300, 2), "");
    f.Drag("Canvas/Items/BagBanana", f.WorldOf("Canvas/Items/SeedMachine"));
    f.w.Seconds(1.0f);
    // Held by reference because the bag is about to leave the machine, after which this path no
    // longer leads to it.
    ParticleSystem& seeds =
        *f.Obj("Canvas/Items/SeedMachine/BagBanana/Seeds").GetComponent<ParticleSystem>();
    ASSERT_TRUE(seeds.IsPlaying());
    f.Drag("Canvas/Items/SeedMachine/BagBanana", {-5, -3});
    EXPECT_FALSE(seeds.IsPlaying()) << "picked up: no more seeds";
    // Together with the second before the pick-up this gives the same 4.6 s after which the
    // previous test finds a bag's index loaded.
    f.w.Seconds(3.6f);
    EXPECT_EQ(f.w->FindObjectOfType<SeedMachine>()->mySeedIndex, 2)
        << "the pour's time still ran out";
    f.w.Seconds(1.0f);
    EXPECT_TRUE(f.Ground("Canvas/Items/BagBanana").isGrounded);
}
