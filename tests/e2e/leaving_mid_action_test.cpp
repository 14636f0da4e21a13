// A child leaves a place in the middle of an action (the bus button, the home button, the game
// closed) and comes back: the place is as if the child had waited for the action to end, never
// stuck in its middle, after the ride and after a restart.

#include <gtest/gtest.h>

#include "PlaceVisit.h"
#include "engine/core/World.h"
#include "widgets/MyButton.h"

using namespace clover;
using namespace clover::test;

TEST(LeavingMidAction, ThePianoLeftWhileItPlaysCanBePlayedAgain) {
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

TEST(LeavingMidAction, AnItemLeftOnTheScaleIsStillOnItAfterTheRideAndARestart) {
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
TEST(LeavingMidAction, ABedLeftWhileItIsSownOrWateredTakesABagAgain) {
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
            for (int visit = 0; visit < 2; ++visit) {
                if (visit == 0) {
                    v.LeaveAndComeBack();
                } else {
                    v.Restart();
                }
                GameObject* b = v.world().Find(bed);
                ASSERT_TRUE(b);
                EXPECT_TRUE(b->GetComponent<Collider2D>()->enabled()) << "visit " << visit;
                GameObject* item = v.world().Find(v.Path("Items/" + name));
                ASSERT_TRUE(item) << name << " is back among the free items, visit " << visit;
                EXPECT_NEAR(item->transform().localEulerAngles().z, 0, 0.5) << "visit " << visit;
            }
        }
    }
}
