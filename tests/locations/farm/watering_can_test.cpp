/*
 * Checks the can's level while the yard's tap fills it and while it pours. The can must sit in the
 * spot under the tap to be refilled, and the refill starts either when the tap is turned on or
 * when the can is set down under running water. A full can switches the tap off, and picking the
 * can up freezes its level. Levels follow an out-quad curve at ten seconds for a whole can, so the
 * expected values are worked out from that.
 */
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "locations/farm/FarmScene.h"
#include "locations/farm/FarmingView.h"
#include "locations/farm/WaterCanController.h"

using namespace clover;
using namespace clover::test;

namespace {
// A yard with the tap, its water and the can's spot always present; `running` sets whether the tap
// is on from the start.
struct Yard : ItemFixture {
    explicit Yard(const std::string& items, bool running = false, const std::string& more = "")
        : ItemFixture(
              FarmScene(items, kTapParts + (more.empty() ? "" : ", " + more), TapYard(running))) {}
    FarmingView& yard() { return *Obj("Manager").GetComponent<FarmingView>(); }
    // Looked up by type, since the can's path changes once it sits in its spot.
    WaterCanController& can() { return *w->FindObjectOfType<WaterCanController>(); }
    float level() { return can().Level(); }
    ParticleSystem& tapWater() { return *Obj("Canvas/TapWater").GetComponent<ParticleSystem>(); }
    // The can let go over its spot; it sits down there in 0.3 s.
    void CanToSpot() {
        // The spot is centred at world (-6, -1) and is 2 units high, so this point lies inside it,
        // a little above the centre.
        Drag("Canvas/Items/WaterCan", {-6, -0.8f});
        w.Seconds(0.4f);
    }
};
}  // namespace

TEST(WateringCan, TheTapRefillsTheCanInItsSpotAndStopsWithTheLevelKept) {
    Yard f(Can(-300, -300, 0.2f));
    f.CanToSpot();
    ASSERT_EQ(f.yard().CanInSpot(), &f.can());
    EXPECT_NEAR(f.Obj("Canvas/WaterPotSpot/WaterCan").transform().localPosition().x, 0, 1e-3)
        << "sits in its spot";
    EXPECT_FLOAT_EQ(f.level(), 0.2f) << "the tap is off: it only sits";

    f.yard().TapClicked();
    EXPECT_TRUE(f.can().refilling) << "the refill starts at once";
    EXPECT_TRUE(f.tapWater().IsPlaying());
    EXPECT_EQ(Requests(f, "Play", "Water"), 1);
    f.w.Seconds(3.0f);
    // 0.8 of a can in 8 s on the default curve (out-quad): 3 s in, 1 - (5/8)^2 of the way.
    EXPECT_NEAR(f.level(), 0.2f + 0.8f * (1 - 0.625f * 0.625f), 0.01f);
    f.yard().TapClicked();
    EXPECT_FALSE(f.can().refilling);
    EXPECT_FALSE(f.tapWater().IsPlaying());
    EXPECT_EQ(Requests(f, "Stop", "Water"), 1);
    const float kept = f.level();
    f.w.Seconds(2.0f);
    EXPECT_FLOAT_EQ(f.level(), kept) << "the level stays where the refill stopped";
}

TEST(WateringCan, AFullCanTurnsTheTapOffAndAFullOneStartsNoRefill) {
    Yard f(Can(-300, -300, 0.9f), true);
    f.CanToSpot();
    EXPECT_TRUE(f.can().refilling) << "set down under the running tap";
    // The missing 0.1 of a can takes 1 s, so 1.1 s is enough to fill it and let the tap react.
    f.w.Seconds(1.1f);
    EXPECT_FLOAT_EQ(f.level(), 1.0f);
    EXPECT_FALSE(f.yard().tapWaterStatus) << "the tap turned itself off";
    EXPECT_FALSE(f.can().refilling);
    EXPECT_EQ(Requests(f, "Stop", "Water"), 1);

    f.yard().TapClicked();  // on again with the can full
    f.w.Seconds(1.0f);
    EXPECT_FALSE(f.can().refilling);
    EXPECT_TRUE(f.yard().tapWaterStatus) << "runs until switched off";
}

TEST(WateringCan, TheTapWithNoCanInItsSpotOnlyRunsWater) {
    Yard f(Can(-300, -300, 0.2f) + "," + FarmItem("Bucket", 300, -300));
    // The bucket lands in the spot but has no can controller, so it must not count as a can there.
    f.Drag("Canvas/Items/Bucket", {-6, -0.8f});
    f.w.Seconds(0.5f);
    f.yard().TapClicked();
    f.w.Seconds(1.0f);
    EXPECT_TRUE(f.tapWater().IsPlaying());
    EXPECT_FALSE(f.can().refilling);
    EXPECT_FLOAT_EQ(f.level(), 0.2f);
}

TEST(WateringCan, PickedUpWhileRefillingItStaysMarkedUntilTheTapIsTurnedAgain) {
    Yard f(Can(-300, -300, 0.1f), true);
    f.CanToSpot();
    f.w.Seconds(1.0f);
    f.Drag("Canvas/WaterPotSpot/WaterCan", {3, -3});
    const float level = f.level();
    EXPECT_TRUE(f.can().refilling);
    f.CanToSpot();
    f.w.Seconds(1.0f);
    EXPECT_FLOAT_EQ(f.level(), level) << "not refilled by its spot";
    // The first click turns the running tap off and clears the mark, and the second starts a new
    // refill. One click alone would leave the can dry.
    f.yard().TapClicked();
    f.yard().TapClicked();
    f.w.Seconds(1.0f);
    EXPECT_GT(f.level(), level + 0.05f) << "off and on again refills it";
}

TEST(WateringCan, PouringEmptiesTheCanAndAnEmptyCanPoursNothing) {
    Yard f(Can(-300, -300, 0.3f));
    WaterCanController& can = f.can();
    ParticleSystem& spout = *f.Obj("Canvas/Items/WaterCan/Spout").GetComponent<ParticleSystem>();
    // Called directly, without a bed, so only the can's own behaviour is measured.
    can.CusumeWater();
    EXPECT_TRUE(spout.IsPlaying());
    EXPECT_EQ(Requests(f, "Play", "Shower"), 1);
    f.w.Seconds(1.0f);
    // One third of the way through, (2/3)^2 = 4/9 of the water is left: 0.3 * 4/9 is about 0.133.
    EXPECT_NEAR(f.level(), 0.3f - 0.3f * (1 - 4.0f / 9), 0.01f) << "3 s for 0.3 of a can, 1 s in";
    f.Drag("Canvas/Items/WaterCan", {3, -3});  // a pick-up stops the pour where it is
    EXPECT_FALSE(spout.IsPlaying());
    const float kept = f.level();
    f.w.Seconds(1.0f);
    EXPECT_FLOAT_EQ(f.level(), kept);

    can.CusumeWater();
    // The 0.133 left needs about 1.3 s, so 3 s surely empties the can.
    f.w.Seconds(3.0f);
    EXPECT_FLOAT_EQ(f.level(), 0.0f);
    EXPECT_FALSE(spout.IsPlaying()) << "stops when it runs dry";
    can.CusumeWater();
    EXPECT_FALSE(spout.IsPlaying());
    EXPECT_EQ(Requests(f, "Play", "Shower"), 2) << "an empty can makes no sound";
}
