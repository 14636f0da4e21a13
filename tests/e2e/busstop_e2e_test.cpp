// The bus stop played with the pointer alone, from the menu: the red bus called, its door tapped,
// the ride to the farm yard: tapped as it drives in, the bus pulls up at once, and the loading
// screen comes while it drives off.

#include <gtest/gtest.h>

#include "GameRun.h"

using namespace clover::e2e;

TEST(BusStopE2E, FromTheMenuTheRedBusRidesToTheFarmYard) {
    GameRun run = RunGame("busride", {"busstop_ride"}, "--scene menu");
    EXPECT_EQ(run.Dump("ride-busstop.json")["scene"], "busstop");
    Json places = run.Dump("ride-places.json");
    const Json* red = FindObject(places, "Canvas/Buses/RedBus");
    ASSERT_TRUE(red);
    EXPECT_TRUE((*red)["activeInHierarchy"].get<bool>());
    EXPECT_NEAR((*red)["localPosition"][0].get<double>(), 300, 1) << "standing at the shelter";
    for (const char* other : {"Canvas/Buses/PurpleBus", "Canvas/Buses/YellowBus"})
        EXPECT_FALSE((*FindObject(places, other))["activeInHierarchy"].get<bool>()) << other;
    EXPECT_TRUE((*FindObject(places, "Canvas/Places"))["activeInHierarchy"].get<bool>());
    Json left = run.Dump("ride-left.json");
    EXPECT_EQ(left["scene"], "loading") << "the bus drove off and the loading screen came";
    EXPECT_EQ(run.Dump("ride-farmyard.json")["scene"], "farmyard");
    run.Clean();
}
