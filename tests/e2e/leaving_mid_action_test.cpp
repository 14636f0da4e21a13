// A child leaves a place in the middle of an action (the bus button, the home button, the game
// closed) and comes back: the place is as if the child had waited for the action to end, never
// stuck in its middle, after the ride and after a restart.

#include <gtest/gtest.h>

#include <ostream>

#include "PlacePicture.h"
#include "PlaceVisit.h"
#include "characters/CharacterController.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "locations/farm/FarmingView.h"
#include "locations/farm/PlantManager.h"
#include "locations/farm/WaterCanController.h"
#include "widgets/MyButton.h"

using namespace clover;
using namespace clover::test;

namespace {

const std::string C = "Canvas/Scroll View/Content/";
// Seconds after coming back before the place is looked at: an item that the end of an action let
// go (a bag back from a bed) falls to the ground by physics, which leaving does not settle. The
// child who left early stays on after coming back for as long as the other one stayed before
// leaving: both have spent as long in the place, so its own clocks (a hen laying) agree.
constexpr float kBack = 2;

struct MidAction {
    const char* name;
    const char* scene;
    std::string before;  // script lines that lead up to the action
    std::string action;  // the action the child leaves in the middle of
    std::vector<float> moments;
    float stay = 12;  // how long the child who waits stays: past the action's end
};

void PrintTo(const MidAction& m, std::ostream* os) {
    *os << m.name;
}

const std::vector<MidAction> kCases = {
    // The piano's button is off while it plays, 5 s.
    {"house_piano", "house", "frames 10\n", "tap \"" + C + "Piano\"\n", {0.5f, 2, 4.5f}},
    // The bag tips over the bed and the bed is closed while it sows.
    {"farmyard_sowing",
     "farmyard",
     "frames 10\n",
     "drag \"" + C + "Items/SeedBagTomato\" \"" + C + "PlantBed1\"\n",
     {0.2f, 1, 3}},
    // The can tips over the bed and pours for 4 s; the can keeps the water it did not pour.
    {"farmyard_watering",
     "farmyard",
     "frames 10\n",
     "drag \"" + C + "CanHook/WateringCan\" \"" + C + "PlantBed1\"\n",
     {0.2f, 1, 3}},
    // And watering a sown bed grows its plant.
    {"farmyard_watering_sown",
     "farmyard",
     "frames 10\ndrag \"" + C + "Items/SeedBagTomato\" \"" + C + "PlantBed1\"\nwait 5\n",
     "drag \"" + C + "CanHook/WateringCan\" \"" + C + "PlantBed1\"\n",
     {1, 3}},
    // The hammer's blow on the log closes the chopping spot until the halves have landed.
    {"farmyard_chopping",
     "farmyard",
     "frames 30\npress 3 4\nmove -2 4\nmove -7 4\nmove -12 4\nframes 30\nrelease\n"
     "press 3 4\nmove -2 4\nmove -7 4\nmove -12 4\nframes 30\nrelease\nwait 0.5\n",
     "drag \"" + C + "HammerPeg/Hammer\" \"" + C + "ChoppingSpot/Log\"\n",
     {0.2f, 0.8f, 1.4f}},
    // The hammer's work on a brick makes a tool on the spot.
    {"shop_tool",
     "shop",
     "press 8 0\nmove 0 0\nmove -8 0\nmove -16 0\nmove -19 0\nrelease\nwait 1\n",
     "drag \"" + C + "Items/Hammer\" \"" + C + "BrickSpot1/Brick\"\n",
     {0.2f, 0.8f, 1.5f}},
    // The bread machine bakes and its gate opens on the loaf.
    {"shop_bread",
     "shop",
     "drag \"" + C + "Items/Wheat Bag 1\" \"" + C + "BreadMachine/Hopper\"\nwait 2\n",
     "tap \"" + C + "BreadMachine/StartButton\"\n",
     {0.5f, 2, 3}},
    // The press fills the bottle in 1 s.
    {"barn_press",
     "barn",
     "frames 10\ndrag \"" + C + "Items/Bucket\" \"" + C +
         "MilkPoint\"\nwait 3.2\npress -3.15 -3.7\nmove -2 -2\nmove 0 0\nmove 2 1.5\n"
         "move 3.6 2.5\nwait 3.2\nmove 1.5 -3\nrelease\nwait 1\ndrag \"" +
         C + "Items/EmptyBottleForMilk\" \"" + C + "BottlePoint\"\nwait 0.5\n",
     "tap \"" + C + "PressButton\"\n",
     {0.2f, 0.6f},
     2},
    // The scale seats an item dropped on it.
    {"honeyshed_scale",
     "honeyshed",
     "frames 10\n",
     "drag \"Canvas/JarShelf/ShelfSpot2/Honeycomb\" \"Canvas/WeighingMachine\"\n",
     {0.2f, 1}},
};

class LeavingMidAction : public testing::TestWithParam<MidAction> {};

}  // namespace

TEST_P(LeavingMidAction, IsAsIfTheChildHadWaitedAfterTheRideAndWhenTheGameWasClosed) {
    const MidAction& m = GetParam();
    PlaceVisit stay(m.scene);
    stay.Play(m.before + m.action);
    stay.Wait(m.stay);
    stay.LeaveAndComeBack();
    stay.Wait(kBack);
    const Picture stayed = Take(stay.world());
    for (float moment : m.moments) {
        SCOPED_TRACE("left " + std::to_string(moment) + " s after");
        PlaceVisit left(m.scene);
        left.Play(m.before + m.action);
        left.Wait(moment);
        left.LeaveAndComeBack();
        left.Wait(m.stay - moment + kBack);
        const auto back = Differences(stayed, Take(left.world()));
        EXPECT_TRUE(back.empty()) << "back from the bus stop" << Lines(back);

        PlaceVisit closed(m.scene);
        closed.Play(m.before + m.action);
        closed.Wait(moment);
        closed.Restart();
        closed.Wait(m.stay - moment + kBack);
        const auto restarted = Differences(stayed, Take(closed.world()));
        EXPECT_TRUE(restarted.empty()) << "the game closed and started again" << Lines(restarted);
        EXPECT_EQ(left.test().Errors() + closed.test().Errors(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LeavingMidAction, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LeavingMidActionCases, ThePianoLeftWhileItPlaysCanBePlayedAgain) {
    PlaceVisit v("house");
    v.Tap(v.Path("Piano"));
    v.Wait(1);
    auto pianoOn = [&](const char* when) {
        SCOPED_TRACE(when);
        GameObject* piano = v.world().Find(v.Path("Piano"));
        ASSERT_TRUE(piano);
        ASSERT_TRUE(piano->GetComponent<MyButton>());
        EXPECT_TRUE(piano->GetComponent<MyButton>()->enabled());
    };
    v.LeaveAndComeBack();
    pianoOn("back from the bus stop");
    v.Tap(v.Path("Piano"));
    v.Wait(0.5f);
    v.Restart();
    pianoOn("after the game was closed while it played");
}

TEST(LeavingMidActionCases, AnItemLeftOnTheScaleIsStillOnItAfterTheRideAndARestart) {
    PlaceVisit v("honeyshed");
    v.Frames(10);
    v.Drag("Canvas/JarShelf/ShelfSpot2/Honeycomb", "Canvas/WeighingMachine");
    v.Wait(1.5f);
    ASSERT_TRUE(v.world().Find("Canvas/WeighingMachine/Honeycomb")) << "the scale took it";
    v.LeaveAndComeBack();
    EXPECT_TRUE(v.world().Find("Canvas/WeighingMachine/Honeycomb")) << "back from the bus stop";
    v.Restart();
    EXPECT_TRUE(v.world().Find("Canvas/WeighingMachine/Honeycomb")) << "after a restart";
}

// Sowing and watering tip the bag or the can over the bed and close the bed for the visit; the
// ride away in the middle of it ends the visit: the bed takes a bag again, and the bag and can
// stand upright among the free items.
TEST(LeavingMidActionCases, ABedLeftWhileItIsSownOrWateredTakesABagAgain) {
    const std::string bed = std::string(PlaceVisit::kContent) + "PlantBed1";
    for (const char* tool : {"Items/SeedBagTomato", "CanHook/WateringCan"}) {
        for (float after : {0.3f, 1.0f, 3.0f}) {
            SCOPED_TRACE(std::string(tool) + " left " + std::to_string(after) + " s after");
            PlaceVisit v("farmyard");
            v.Frames(10);
            const std::string name = std::string(tool).substr(std::string(tool).find('/') + 1);
            v.Drag(v.Path(tool), bed);
            v.Wait(after);
            ASSERT_TRUE(v.world().Find(bed + "/" + name)) << "the bed took it";
            v.LeaveAndComeBack();
            GameObject* b = v.world().Find(bed);
            ASSERT_TRUE(b);
            EXPECT_TRUE(b->GetComponent<Collider2D>()->enabled());
            GameObject* item = v.world().Find(v.Path("Items/" + name));
            ASSERT_TRUE(item) << name << " is back among the free items";
            EXPECT_NEAR(item->transform().localEulerAngles().z, 0, 0.5);
        }
    }
}

// A bed grows once per visit: one that grew is found grown on the next visit and after a restart,
// and takes a new seed then, which grows with the next watering.
TEST(LeavingMidActionCases, AGrownBedTakesSeedsAgainOnTheNextVisit) {
    const std::string bed = C + "PlantBed1";
    PlaceVisit v("farmyard");
    v.Play("frames 10\ndrag \"" + C + "Items/SeedBagTomato\" \"" + bed + "\"\nwait 5\ndrag \"" + C +
           "CanHook/WateringCan\" \"" + bed + "\"\nwait 5\n");
    auto plant = [&] { return v.world().Find(bed)->GetComponent<PlantManager>(); };
    ASSERT_TRUE(plant()->growingSeed) << "growing";
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit == 0 ? "back from the bus stop" : "after a restart");
        if (visit == 0) {
            v.LeaveAndComeBack();
        } else {
            v.Restart();
        }
        EXPECT_TRUE(plant()->grownPlant);
        EXPECT_FALSE(plant()->growingSeed) << "a new visit";
        EXPECT_FLOAT_EQ(plant()->myFlower->transform().localScale().x, 1) << "shown grown";
    }
    v.Play("drag \"" + C + "Items/SeedBagCarrot\" \"" + bed + "\"\nwait 5\n");
    EXPECT_EQ(plant()->sownPlant.name, "PlantCarrot") << "sown again";
    EXPECT_FLOAT_EQ(plant()->myFlower->transform().localScale().x, 0) << "a new plant";
    World& w = v.world();
    WaterCanController* c = w.FindObjectOfType<WaterCanController>();
    c->waterLevelIndicator->fillAmount = 1;  // filled at the tap meanwhile
    const std::string can = w.PathOf(&c->gameObject());
    v.Play("drag \"" + can + "\" \"" + bed + "\"\nwait 15\n");
    EXPECT_FLOAT_EQ(plant()->myFlower->transform().localScale().x, 1) << "grown again";
}

// A can under the running tap fills, and a full can turns the tap off: leaving while it fills
// finishes that. A save written while it filled (the game killed then) still fills it on.
TEST(LeavingMidActionCases, ACanUnderTheRunningTapFillsOnAfterTheRideAndFromASaveWrittenMidFill) {
    const std::string spot = C + "WaterPotSpot";
    const std::string fill = "frames 10\ntap \"" + C + "TapHead\"\ndrag \"" + C +
                             "CanHook/WateringCan\" \"" + spot + "\"\nwait 1.5\n";
    auto level = [](PlaceVisit& p) {
        GameObject* can = p.world().Find(C + "WaterPotSpot/WateringCan");
        return can ? can->GetComponent<WaterCanController>()->Level() : -1.0f;
    };
    {
        PlaceVisit v("farmyard");
        v.Play(fill);
        ASSERT_GT(level(v), 0.3f) << "filling";
        ASSERT_LT(level(v), 1.0f);
        v.LeaveAndComeBack();
        EXPECT_FLOAT_EQ(level(v), 1.0f) << "full, as if the child had waited";
        EXPECT_FALSE(v.world().Find("FarmManager")->GetComponent<FarmingView>()->tapWaterStatus)
            << "and the tap turned itself off";
    }
    PlaceVisit v("farmyard");
    v.Play(fill);
    // What the saver writes while the yard is played.
    ASSERT_TRUE(v.world().GetService<WorldSaver>()->Flush());
    auto midFill = std::make_shared<MemorySaveStorage>();
    midFill->Put("farmyard", v.saves()->texts().at("farmyard"));
    PlaceVisit killed("farmyard", midFill);
    const float start = level(killed);
    ASSERT_GT(start, 0.3f);
    ASSERT_LT(start, 1.0f);
    killed.Wait(1);
    EXPECT_GT(level(killed), start + 0.05f) << "the can fills on under the running tap";
}

// Settling belongs to leaving: the saver's collections while the child plays leave the live place
// as it is (the piano plays its tune to the end, its button off meanwhile).
TEST(LeavingMidActionCases, WhileTheChildPlaysTheSaverSettlesNothing) {
    PlaceVisit v("house");
    v.Tap(v.Path("Piano"));
    v.Wait(2.5f);  // collected twice meanwhile
    ASSERT_TRUE(v.world().GetService<WorldSaver>()->Flush());
    GameObject* piano = v.world().Find(v.Path("Piano"));
    EXPECT_FALSE(piano->GetComponent<MyButton>()->enabled()) << "still playing";
    v.Wait(3);
    EXPECT_TRUE(piano->GetComponent<MyButton>()->enabled()) << "the tune ended by itself";
}

// A child stood up off a seat blinks; the house left while the eyes are shut keeps them open.
TEST(LeavingMidActionCases, ACharacterLeftMidBlinkComesBackWithItsEyesOpen) {
    PlaceVisit v("house");
    v.Play(
        "frames 10\ntap \"Canvas/CharacterIcon\"\nwait 0.5\ndrag \"Canvas/CharacterPanel/Boy2\" "
        "\"" +
        C + "Sofa/SeatRight\"\nwait 1\ntap \"Canvas/CharacterIcon\"\nwait 0.5\n");
    auto boy = [&] { return v.world().Find(C + "Items/Boy2"); };
    GameObject* seated = v.world().Find(C + "Sofa/SeatRight/Boy2");
    ASSERT_TRUE(seated);
    v.Drag(seated->transform().position().xy() + Vec2{0, 0.5f}, Vec2{-2, -3});
    ASSERT_TRUE(boy()) << "stood up among the free items";
    CharacterController* c = boy()->GetComponent<CharacterController>();
    for (int i = 0; i < 200 && !c->eye->enabled(); ++i) v.Frames(1);
    ASSERT_TRUE(c->eye->enabled()) << "mid-blink, the eyes shut";
    v.LeaveAndComeBack();
    ASSERT_TRUE(boy());
    EXPECT_FALSE(boy()->GetComponent<CharacterController>()->eye->enabled()) << "back";
    v.Restart();
    ASSERT_TRUE(boy());
    EXPECT_FALSE(boy()->GetComponent<CharacterController>()->eye->enabled()) << "restarted";
}
