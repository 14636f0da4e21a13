// Every place keeps what a child made of it: played with the pointer alone, left for the bus stop
// and found again, then once more after a restart with the same data folder.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/GameRun.h"

namespace clover::e2e {
namespace {

// Every entry of kPlaces is played twice with one data folder. The first run plays its scripts and
// lines, rides to the bus stop and back and dumps; the second only starts the scene and dumps
// again. The same list of expected values is held against both dumps, so a change must survive
// leaving the scene as well as closing the game. The folder is emptied before the first run and
// must stay untouched between the two, as it is the only thing that links them.
const std::string C = "Canvas/Scroll View/Content/";

// One thing the place must show again: `field` of `component` on the object at `path` (the
// object's own active flag when `component` is empty); `want` null: the object is gone.
struct Kept {
    std::string path, component, field;
    // Null is taken by "the object is gone", so a field that is itself null can't be expected
    // here.
    Json want;
};

struct Place {
    // Becomes part of the folder's and the test's name, so it must be unique; the scene need not
    // be, as the three barn entries show.
    const char* name;
    const char* scene;
    // The ride back names the scene by this number while the start uses the scene's name, so the
    // two must mean the same place.
    int buildIndex;
    std::vector<std::string> scripts;  // tests/e2e scripts played first
    std::string play;                  // then these lines
    std::vector<Kept> kept;
};

// The test framework finds this function by its name and argument type and uses it to show a place
// in messages, instead of the raw bytes of the struct.
void PrintTo(const Place& p, std::ostream* os) {
    *os << p.name;
}

// A fill of 0.7 kept as a float comes back slightly off, so plain numbers may differ by less than
// 0.001. Arrays, such as a color or a scale, get no such leeway and must match exactly.
bool Same(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) return std::abs(a.get<double>() - b.get<double>()) < 1e-3;
    return a == b;
}

void ExpectKept(const Json& dump, const std::vector<Kept>& kept, const std::string& when) {
    for (const Kept& k : kept) {
        SCOPED_TRACE(when + ": " + k.path + " " + k.component + "." + k.field);
        const Json* o = FindObject(dump, k.path);
        if (k.want.is_null()) {
            EXPECT_FALSE(o) << "is back though it was used up";
            // There is no object to read a value from, so this entry ends here, whether the check
            // passed or not.
            continue;
        }
        // Leaves only this function: the remaining entries of the list are skipped, but the caller
        // goes on with the restart and the cleaning.
        ASSERT_TRUE(o) << "is not where the child left it";
        // With no component named, the field is read from the object itself, as with active,
        // localScale or localRotation.
        const Json& value =
            k.component.empty() ? (*o)[k.field] : (*o)["components"][k.component][k.field];
        EXPECT_TRUE(Same(value, k.want)) << value << " instead of " << k.want;
    }
}

const std::vector<Place> kPlaces = {
    {"honeyshed",
     "honeyshed",
     5,
     {},
     // Honey made and drained into the jar; the bees sent out again and the shed left while they
     // fly: they finish their trip as if the child had waited (their honey is in the bar, the
     // flowers have turned back) and none of them hangs in the air when the child comes back.
     "frames 10\ntap \"Canvas/Hive\"\nwait 11\ntap \"Canvas/Tap\"\nwait 8\n"
     "tap \"Canvas/Hive\"\nwait 2.5\n",
     {{"Canvas/HoneyBar/Fill", "Image", "fillAmount", 0.4},
      {"Canvas/JarHolder/Jar/Honey", "Image", "fillAmount", 0.7},
      {"Canvas/Garden/Flower0", "Image", "sprite", "BeeFlower"},
      {"Canvas/Garden/Flower3", "Image", "sprite", "BeeFlower"},
      {"Canvas/Bees/Bee0", "", "active", false},
      {"Canvas/Bees/Bee3", "", "active", false}}},
    {"farmyard",
     "farmyard",
     3,
     {"farmyard_remembers"},
     "",
     {{C + "PlantBed1", "PlantManager", "sownPlant", "PlantTomato"},
      {C + "PlantBed1", "PlantManager", "grownPlant", true},
      {"FarmManager", "FarmingView", "tapWaterStatus", true},
      {C + "Lamp/Glow", "", "active", true}}},
    {"barn-shorn",
     "barn",
     4,
     {"barn_shear_and_shower"},
     "",
     {{"BarnManager", "BarnIndoor", "generateSheepHair", true},
      {C + "Sheep/Body/Wool", "", "localScale", Json::array({0.0, 0.0, 0.0})},
      {C + "Sheep/Body/Tuft", "Image", "enabled", false}}},
    {"barn-eggs",
     "barn",
     4,
     {"barn_eggs"},
     "",
     {{C + "EggHolder1", "EggCollisionHandling", "isbusy", true},
      {C + "EggHolder1/Egg/EggLoose", "Image", "enabled", false}}},
    {"barn-milk",
     "barn",
     4,
     {"barn_milk"},
     "",
     {{C + "BottlePoint/EmptyBottleForMilk/Milk", "Image", "fillAmount", 1.0}}},
    {"house-dummy-and-bed",
     "house",
     6,
     {"characters_dummy"},
     // And a boy put to bed.
     "tap \"Canvas/CharacterIcon\"\nwait 0.5\ndrag \"Canvas/CharacterPanel/Boy2\" \"" + C +
         "BedKid/BedSpot\"\nwait 1\ntap \"Canvas/CharacterIcon\"\nwait 0.5\n",
     {{C + "Dummy/DummySpot", "DummyClothsColiderController", "hasDress", true},
      {C + "Dummy/DummySpot/Weight", "", "active", true},
      {C + "Sofa/SeatRight/Girl1", "Animation", "clip", "CharacterSit"},
      {C + "BedKid/BedSpot/Boy2", "CharacterController", "sitOnChair", true}}},
    {"house-switches",
     "house",
     6,
     {},
     "frames 10\ntap \"" + C + "Lamp\"\ntap \"" + C + "KitchenTap\"\ntap \"" + C +
         "Stove/Knob0\"\nwait 0.1\n",
     {{C + "Lamp", "Image", "sprite", "LampOn"},
      {"HouseManager", "HomeInterior", "isTapRunning", true},
      {C + "Stove/Flame0", "Image", "color", Json::array({1.0, 1.0, 1.0, 1.0})},
      {C + "Stove/Knob0", "", "localRotation", Json::array({0.0, 0.0, -90.0})}}},
    {"shop",
     "shop",
     7,
     {"shop_juice_and_tool"},
     "",
     {{C + "Items/JuiceGlass1/Juice", "Image", "fillAmount", 1.0},
      {C + "BrickSpot1/Tool", "Image", "sprite", "ToolSpanner"},
      {C + "BrickSpot1/Brick", "", "", nullptr}}},
};

class PlacesRemember : public ::testing::TestWithParam<Place> {};

TEST_P(PlacesRemember, WhatTheChildMadeIsThereAfterARideAndAfterARestart) {
    const Place& p = GetParam();
    // For the honey shed this reads: wait 3, go to scene 2, wait 1, go to scene 5, wait 1, dump
    // back.json. It starts with a line break so that it can't run into the last line of the play.
    const std::string ride = "\nwait 3\nscene 2\nwait 1\nscene " + std::to_string(p.buildIndex) +
                             "\nwait 1\ndump back.json\n";
    GameRun run;
    run.dir = fs::temp_directory_path() /
              ("clover-e2e-remember-" + std::string(p.name) + "-" + std::to_string(::getpid()));
    // Data left over from an earlier run would let a place look remembered without anything having
    // been saved now.
    fs::remove_all(run.dir);
    fs::create_directories(run.dir / "data");
    {
        // The block around the stream closes it at its end, so the script is completely written
        // before the game opens it.
        std::ofstream all(run.dir / "play.script");
        for (const std::string& s : p.scripts) {
            std::ifstream in(std::string(CLOVER_TEST_DIR) + "/e2e/" + s + ".script");
            ASSERT_TRUE(in) << "no script " << s;
            // The line break keeps the last command of one script apart from the first of the
            // next.
            all << in.rdbuf() << "\n";
        }
        all << p.play << ride;
    }
    // Both runs share the folder's data folder.
    auto play = [&](const std::string& args) {
        std::string cmd = "cd '" + run.dir.string() + "' && '" + CLOVER_BINARY +
                          "' --headless --data-dir data --scene " + p.scene + " " + args +
                          " > run.log 2>&1";
        // A failed run is reported but doesn't end the test, and the arguments tell which of the
        // two runs it was.
        EXPECT_EQ(std::system(cmd.c_str()), 0) << args;
    };
    play("--script play.script");
    ExpectKept(run.Dump("back.json"), p.kept, "back from the bus stop");
    // No script is given this time: 30 frames pass untouched, so whatever the dump shows of the
    // child's play can only have come from the data folder.
    play("--frames 30 --dump restart.json");
    ExpectKept(run.Dump("restart.json"), p.kept, "after a restart");
    run.Clean();
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, PlacesRemember, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // The test framework allows no dashes in test names, so barn-shorn
                             // becomes barn_shorn.
                             for (char& ch : n)
                                 if (ch == '-') ch = '_';
                             return n;
                         });

}  // namespace
}  // namespace clover::e2e
