// Plays the honey shed through the headless runner with the pointer alone and checks the dump.

#include "ScenePlay.h"

using namespace clover::test;

TEST(HoneyShedE2E, TheBeesBringHoneyAndTheTapFillsTheJar) {
    auto dumps =
        Play("honeyshed", "honeyshed_honey", {"honeyshed-home.json", "honeyshed-honey.json"});
    const Json& home = dumps["honeyshed-home.json"];
    const Json& shed = Object(home, "HoneyShed")["components"]["HoneyShedController"];
    EXPECT_FALSE(shed["beeCollection"]) << "every bee is home";
    // Bee and flower share an index from 0 to 3, and both must have changed: the bee is hidden
    // again and its flower shows BeeFruit.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(Object(home, "Canvas/Bees/Bee" + std::to_string(i))["active"]);
        EXPECT_EQ(Object(home, "Canvas/Garden/Flower" +
                                   std::to_string(i))["components"]["Image"]["sprite"],
                  "BeeFruit");
    }
    // Four bees add 0.1 each to the initial 0.3, giving 0.7. The tolerance absorbs the rounding of
    // repeated float additions.
    EXPECT_NEAR(
        Object(home, "Canvas/HoneyBar/Fill")["components"]["Image"]["fillAmount"].get<float>(),
        0.7f, 1e-4)
        << "0.3 to start with and a tenth per bee";
    EXPECT_EQ(Requests(home, "Play", "Bee"), 1) << "the tap during the flight sent no bees";

    const Json& honey = dumps["honeyshed-honey.json"];
    // The whole 0.7 has moved: the bar must be at exactly 0 while the jar below holds what the bar
    // lost.
    EXPECT_EQ(
        Object(honey, "Canvas/HoneyBar/Fill")["components"]["Image"]["fillAmount"].get<float>(),
        0.0f);
    EXPECT_NEAR(Object(honey, "Canvas/JarHolder/Jar/Honey")["components"]["Image"]["fillAmount"]
                    .get<float>(),
                0.7f, 1e-4);
    EXPECT_EQ(Requests(honey, "Stop", "Water"), 1);
}

TEST(HoneyShedE2E, TheWeighingMachineCountsUpToTheWeightOfWhatIsOnIt) {
    auto dumps =
        Play("honeyshed", "honeyshed_weigh", {"honeyshed-counting.json", "honeyshed-weigh.json"});
    const Json& counting = dumps["honeyshed-counting.json"];
    // Taken while the count is still running, at 4 on the way to 50, so this value depends on the
    // script's timing and on the counting speed.
    EXPECT_EQ(Object(counting, "Canvas/Readout")["components"]["Text"]["text"], "4");
    const Json& weigh = dumps["honeyshed-weigh.json"];
    // The results are unused: these two calls are there to look the jar and the honeycomb up as
    // children of the machine.
    Object(weigh, "Canvas/WeighingMachine/Jar");
    Object(weigh, "Canvas/WeighingMachine/Honeycomb");
    EXPECT_EQ(Object(weigh, "Canvas/Readout")["components"]["Text"]["text"], "50");
    bool weighing = false;
    // Element 2 of a request is the sound's name. The kind of request, in element 1, is not
    // compared here.
    for (const Json& r : weigh["sounds"]["requests"]) weighing = weighing || r[2] == "Weighing";
    EXPECT_TRUE(weighing) << "the button's own sound";
    // Standing on the plate: the jar's picture (170 high, its pivot in the middle) from the plate's
    // top, a quarter unit above the machine's centre.
    const float plateTop =
        Object(weigh, "Canvas/WeighingMachine")["position"][1].get<float>() + 0.25f;
    // Half of the 170 high picture is 85, which is 0.85 world units at 100 to the unit, so the
    // jar's middle belongs that far above the plate.
    EXPECT_NEAR(Object(weigh, "Canvas/WeighingMachine/Jar")["position"][1].get<float>(),
                plateTop + 0.85f, 0.01f);
}

namespace {
// Tells whether a sound is sounding at the moment of the dump; Requests counts what was asked for
// up to then, whether or not it has ended.
bool Playing(const Json& dump, const std::string& sound) {
    for (const Json& s : dump["sounds"]["playing"])
        if (s == sound) return true;
    return false;
}
}  // namespace

TEST(HoneyShedE2E, TheCrabScuttlesAndSingsWhileTappedOnAndLeavesNoSoundBehind) {
    auto dumps = Play("honeyshed", "honeyshed_crab",
                      {"crab-walking.json", "crab-singing.json", "crab-quiet.json",
                       "crab-left.json", "crab-back.json"});
    const Json& walking = Object(dumps["crab-walking.json"], "Canvas/Crab");
    const float x = walking["localPosition"][0].get<float>();
    // 530 is where the crab stands before it moves, so any step away from it passes. The two
    // bounds below are the ends of its walk, 425 to 625.
    EXPECT_NE(x, 530.0f) << "scuttling from the start";
    EXPECT_GE(x, 425.0f);
    EXPECT_LE(x, 625.0f);
    EXPECT_FALSE(Playing(dumps["crab-walking.json"], "Crab"));

    EXPECT_TRUE(Playing(dumps["crab-singing.json"], "Crab"));
    EXPECT_FALSE(Playing(dumps["crab-quiet.json"], "Crab"));
    // Together with the silence above, this shows that the song was ended by a single Stop
    // request.
    EXPECT_EQ(Requests(dumps["crab-quiet.json"], "Stop", "Crab"), 1);

    // Switched on as the child left: the song ends with the shed, the tap on the loading screen
    // finds nothing, and no error is written (Play checks the log).
    const Json& left = dumps["crab-left.json"];
    EXPECT_EQ(left["scene"], "busstop");
    EXPECT_FALSE(Playing(left, "Crab"));

    const Json& back = dumps["crab-back.json"];
    EXPECT_EQ(back["scene"], "honeyshed");
    // A tap switches the song on or off. Had the switched-on state outlived the visit, this first
    // tap would have turned the song off instead.
    EXPECT_TRUE(Playing(back, "Crab")) << "the first tap after coming back starts the song";
}
