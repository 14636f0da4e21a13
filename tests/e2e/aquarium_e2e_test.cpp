// The living room's fish tank, played with the pointer alone and read from the dumps.

#include "ScenePlay.h"

using namespace clover::test;

namespace {
// A path prefix rather than an object's own path: the fish's number is appended, so 0 to 2 give
// Fish0, Fish1 and Fish2.
const std::string kTank = "Canvas/Scroll View/Content/Aquarium/Fish";
float Speed(const Json& dump, int fish) {
    return Object(dump, kTank + std::to_string(fish))["components"]["MoveLeftRight"]["MovingSpeed"]
        .get<float>();
}
}  // namespace

TEST(AquariumE2E, FishSwimToAndFroAndATapSendsOneZippingForFiveSecondsFromTheLatestTap) {
    auto dumps = Play("house", "house_aquarium",
                      {"aquarium-swimming.json", "aquarium-fast.json", "aquarium-still-fast.json",
                       "aquarium-calm.json"});
    // Indexed by fish number. The loop below starts at 1, since fish 0 is the tapped one and takes
    // its expected speed from each step.
    const float base[] = {70, 50, 90};
    struct Step {
        const char* dump;
        float fish0;  // the tapped fish's speed
    } steps[] = {{"aquarium-swimming.json", 70},
                 {"aquarium-fast.json", 270},
                 {"aquarium-still-fast.json", 270},
                 {"aquarium-calm.json", 70}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.dump);
        const Json& d = dumps[s.dump];
        EXPECT_EQ(Speed(d, 0), s.fish0);
        for (int i = 1; i < 3; ++i) EXPECT_EQ(Speed(d, i), base[i]) << "only the tapped fish";
        for (int i = 0; i < 3; ++i) {
            const Json& fish = Object(d, kTank + std::to_string(i));
            const Json& move = fish["components"]["MoveLeftRight"];
            const float x = fish["localPosition"][0].get<float>();
            // Never more than one frame's travel past a bound, at the fast speed.
            EXPECT_GE(x, move["Left_X_Pos"].get<float>() - 5) << i;
            EXPECT_LE(x, move["Right_X_Pos"].get<float>() + 5) << i;
            // Compares two truth values, so both directions are covered: a positive x scale must
            // go with left being true, a negative one with false.
            EXPECT_EQ(fish["localScale"][0].get<float>() > 0, move["left"].get<bool>())
                << i << " faces the way it swims";
        }
    }
    // A speed in the dump does not show movement, so positions from two dumps are compared. Fish 1
    // keeps its speed of 50 throughout, so its change of place owes nothing to a tap.
    EXPECT_NE(Object(dumps["aquarium-swimming.json"], kTank + "1")["localPosition"][0],
              Object(dumps["aquarium-fast.json"], kTank + "1")["localPosition"][0])
        << "swimming";
}
