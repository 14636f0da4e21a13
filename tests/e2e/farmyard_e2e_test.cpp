// Plays the farm yard through the headless runner with the pointer alone and checks the dumps.

#include "ScenePlay.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace clover::test;

namespace {
const std::string kContent = "Canvas/Scroll View/Content";
// Takes paths below the content root; objects outside it, such as FarmManager, are looked up
// through Object with their own path. The result is a reference into the dump, so the dump has to
// outlive it.
const Json& Field(const Json& dump, const std::string& path, const char* type) {
    return Object(dump, kContent + "/" + path)["components"][type];
}
}  // namespace

TEST(FarmyardE2E, ATomatoGrowsFromSeedToFullSize) {
    auto dumps = Play("farmyard", "farmyard_grow",
                      {"farmyard-sown.json", "farmyard-filled.json", "farmyard-grown.json"});
    const Json& sown = dumps["farmyard-sown.json"];
    EXPECT_TRUE(Field(sown, "PlantBed1", "PlantManager")["isSeedAvailable"]);
    EXPECT_EQ(Field(sown, "PlantBed1/Plant", "Image")["sprite"], "PlantTomato");
    // The sprite is already PlantTomato at this point, so a scale of 0 is what keeps the plant out
    // of sight. Growth is then read as the same scale going from 0 here to 1 in the last dump.
    EXPECT_EQ(Object(sown, kContent + "/PlantBed1/Plant")["localScale"][0], 0.0)
        << "sown, not yet watered";
    EXPECT_EQ(Requests(sown, "Play", "Seed"), 1);

    const Json& filled = dumps["farmyard-filled.json"];
    EXPECT_EQ(Field(filled, "WaterPotSpot/WateringCan/Level", "Image")["fillAmount"], 1.0)
        << "filled under the tap";
    EXPECT_FALSE(Object(filled, "FarmManager")["components"]["FarmingView"]["tapWaterStatus"])
        << "the full can turned the tap off";
    EXPECT_EQ(Requests(filled, "Stop", "Water"), 1);

    const Json& grown = dumps["farmyard-grown.json"];
    // The flag is still set on the full-size plant within the same visit. After a trip away the
    // bed is expected to have cleared it, as the last test in this file checks.
    EXPECT_TRUE(Field(grown, "PlantBed1", "PlantManager")["growingSeed"]);
    EXPECT_EQ(Object(grown, kContent + "/PlantBed1/Plant")["localScale"][0], 1.0) << "full size";
    // The can was under WaterPotSpot in the filled dump and is looked up under Items here, so the
    // path also checks that it left the tap. It started from a level of 1.0, so the bounds below
    // mean that between a fifth and four fifths of the water was poured.
    const float level = Field(grown, "Items/WateringCan/Level", "Image")["fillAmount"];
    EXPECT_GT(level, 0.2f) << "four seconds of pouring leave some water";
    EXPECT_LT(level, 0.8f);
    EXPECT_TRUE(Field(grown, "Items/WateringCan", "GroundDetect")["isGrounded"])
        << "the can is back on the grass";
    EXPECT_GE(Requests(grown, "Play", "Shower"), 1);
}

TEST(FarmyardE2E, TheControlsAnswerAndTheHammerSplitsTheLog) {
    auto dumps = Play("farmyard", "farmyard_chop",
                      {"farmyard-controls.json", "farmyard-chopped.json", "farmyard-pegged.json"});
    const Json& c = dumps["farmyard-controls.json"];
    EXPECT_TRUE(Field(c, "Lamp/Glow", "Image")["enabled"]) << "the lamp is lit";
    // Index 3 of a colour is its alpha: the "off" picture is hidden by being fully transparent, so
    // its enabled flag would not tell the two states apart.
    EXPECT_EQ(Field(c, "LampSwitch/SwitchOff", "Image")["color"][3], 0.0);
    const Json& tractor = Field(c, "Tractor", "MoveLeftRight");
    EXPECT_TRUE(tractor["isStart"]);
    EXPECT_TRUE(tractor["playhorn"]);
    EXPECT_TRUE(Object(c, kContent + "/Tractor/Trailer")["active"]);
    EXPECT_FALSE(Object(c, kContent + "/Tractor/Plough")["active"]);
    // An exact count of 1 also fails when one tap starts its sound twice.
    for (const char* sound : {"Switch", "Well", "Clicked", "Tractor", "TractorHorn", "Crow"})
        EXPECT_EQ(Requests(c, "Play", sound), 1) << sound;

    const Json& d = dumps["farmyard-chopped.json"];
    for (const char* path : {"Items/FirewoodLeft", "Items/FirewoodRight", "Items/Hammer"}) {
        const Json& o = Object(d, kContent + "/" + path);
        EXPECT_TRUE(o["components"]["GroundDetect"]["isGrounded"]) << path;
        // An upper bound only: the centre must be below -3.1. That the object has stopped falling
        // comes from isGrounded above.
        EXPECT_LT(o["position"][1].get<float>(), -3.2f + 0.1f) << path << " rests on the grass";
    }
    const float block = Object(d, kContent + "/ChoppingSpot")["position"][0];
    // The halves must land more than 2 units to either side of the block. With the block at x =
    // 10, the right half has to be beyond 12 and the left one below 8.
    EXPECT_GT(Object(d, kContent + "/Items/FirewoodRight")["position"][0].get<float>(), block + 2);
    EXPECT_LT(Object(d, kContent + "/Items/FirewoodLeft")["position"][0].get<float>(), block - 2);
    EXPECT_FALSE(Field(d, "ChoppingSpot", "ShelfColliderController")["isBusy"]);
    // Absence is checked by comparing every path in the dump, because here no object may match.
    for (const Json& o : d["objects"])
        EXPECT_NE(o["path"], kContent + "/ChoppingSpot/Log") << "the log is split";
    EXPECT_EQ(Requests(d, "Play", "HammerHit"), 1);
    EXPECT_EQ(Object(d, kContent + "/Bin/Apple")["components"]["GroundDetect"]["isGrounded"], true)
        << "the apple jumped into the bin";
    EXPECT_EQ(Requests(d, "Play", "Bin"), 1);

    const Json& pegged = dumps["farmyard-pegged.json"];
    const Json& hammer = Object(pegged, kContent + "/HammerPeg/Hammer");
    // The position is relative to the peg, so the check holds wherever the peg itself stands in
    // the yard.
    EXPECT_EQ(hammer["localPosition"][1], -100) << "back on its peg, where it hung at the start";
}

TEST(FarmyardE2E, TheYardIsAsTheChildLeftItAfterATrip) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's saves. The
    // directory is still cleared first, since saves left under a reused id would change the state
    // the yard starts in.
    const fs::path dir =
        fs::temp_directory_path() / ("clover-farm-remembers-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // The game runs from inside the temporary directory, so the relative data directory and
    // run.log land there, as does the dump read below. CLOVER_BINARY and CLOVER_TEST_DIR must
    // therefore be absolute paths.
    const std::string cmd = "cd '" + dir.string() + "' && '" + CLOVER_BINARY +
                            "' --headless --data-dir data --scene farmyard --script '" +
                            CLOVER_TEST_DIR + "/e2e/farmyard_remembers.script' > run.log 2>&1";
    // A failure returns from the test before the directory is removed, which leaves run.log in
    // place to be read.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dir / "farmyard-back.json");
    ASSERT_TRUE(in) << "no dump";
    const Json d = Json::parse(in);
    fs::remove_all(dir);
    EXPECT_EQ(d["log"]["errors"], 0);
    const Json& bed = Field(d, "PlantBed1", "PlantManager");
    EXPECT_TRUE(bed["isSeedAvailable"]);
    EXPECT_TRUE(bed["grownPlant"]);
    EXPECT_FALSE(bed["growingSeed"]) << "a new visit: the bed may grow once more";
    EXPECT_EQ(Field(d, "PlantBed1/Plant", "Image")["sprite"], "PlantTomato");
    EXPECT_EQ(Object(d, kContent + "/PlantBed1/Plant")["localScale"][0], 1.0)
        << "grown while the child was away";
    const float level = Field(d, "Items/WateringCan/Level", "Image")["fillAmount"];
    EXPECT_LT(level, 0.3f) << "the can keeps the water it had left";
    EXPECT_TRUE(Field(d, "Lamp/Glow", "Image")["enabled"]);
    EXPECT_EQ(Field(d, "LampSwitch/SwitchOff", "Image")["color"][3], 0.0)
        << "the switch shows the lamp on";
    EXPECT_TRUE(Object(d, "FarmManager")["components"]["FarmingView"]["tapWaterStatus"]);
    // Looks at what is sounding at the moment of the dump, not at the requests, which would also
    // hold a sound that has since stopped.
    bool water = false;
    for (const Json& name : d["sounds"]["playing"]) water = water || name == "Water";
    EXPECT_TRUE(water) << "the tap runs on";
}
