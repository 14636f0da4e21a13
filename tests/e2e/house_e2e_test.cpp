// Plays the house through the headless runner, one script per behaviour, and checks the dump.

#include <gtest/gtest.h>

#include <set>

#include "e2e/GameRun.h"

using namespace clover::e2e;

namespace {

const std::string kContent = "Canvas/Scroll View/Content";

// Plays tests/e2e/SCRIPT.script in the house and returns its dump.
Json Play(const std::string& script, const std::string& dumpName) {
    // The script's name also serves as the name of the run. The dump is read into memory before
    // Clean is called, so the returned copy does not depend on the run's files.
    GameRun run = RunGame(script, {script}, "--scene house");
    Json dump = run.Dump(dumpName);
    run.Clean();
    return dump;
}

// Gives null when the path is not in the dump. Items that a script moves are checked for null
// before use, while fixed furniture is dereferenced straight away.
const Json* Object(const Json& dump, const std::string& path) {
    return FindObject(dump, path);
}

}  // namespace

TEST(HouseE2E, ItemsRestOnTheWallShelfThePlankAndTheTable) {
    Json dump = Play("house_table_and_shelves", "house-table.json");
    // An item taken by a spot becomes its child, so finding the ball under this path is itself the
    // check that the spot took it. The local x of 0 below means that it sits centred there.
    const Json* ball = Object(dump, kContent + "/WallShelf/ShelfSpot1/Ball");
    ASSERT_NE(ball, nullptr) << "the ball sits on the first shelf spot";
    EXPECT_NEAR(ball->at("localPosition")[0].get<float>(), 0, 1e-3);
    EXPECT_TRUE(Object(dump, kContent + "/WallShelf/ShelfSpot1")
                    ->at("components")["ShelfColliderController"]["isBusy"]);
    ASSERT_NE(Object(dump, kContent + "/Shelf/Book"), nullptr)
        << "the plank named Shelf holds the book";
    const Json* cup = Object(dump, kContent + "/Items/Cup");
    ASSERT_NE(cup, nullptr);
    EXPECT_TRUE(cup->at("components")["GroundDetect"]["isGrounded"]);
    // The table's position is its middle and its top lies 1.65 above that; the cup's middle is
    // expected 0.55 higher still. With the table at y = -2, the top is at -0.35 and the cup must
    // be between -0.05 and 0.45.
    float tableTop = Object(dump, kContent + "/Table")->at("position")[1].get<float>() + 1.65f;
    EXPECT_NEAR(cup->at("position")[1].get<float>(), tableTop + 0.55f, 0.25f)
        << "standing on the table top";
}

TEST(HouseE2E, TheMilkGoesBackIntoTheFridgeAndTheCarrotFallsThrough) {
    Json dump = Play("house_fridge", "house-fridge.json");
    ASSERT_NE(Object(dump, kContent + "/Fridge/FridgeSpot1L/MilkBottle"), nullptr);
    EXPECT_TRUE(Object(dump, kContent + "/Fridge/FridgeSpot1L")
                    ->at("components")["FridgeColliderController"]["isBusy"]);
    // The juice was in this spot already, so a second child would mean that a busy spot had
    // accepted another item.
    EXPECT_EQ(ChildCount(dump, kContent + "/Fridge/FridgeSpot1R"), 1u)
        << "the juice alone: a busy spot takes nothing";
    const Json* carrot = Object(dump, kContent + "/Items/Carrot");
    ASSERT_NE(carrot, nullptr) << "the carrot is no fridge item: no spot takes it";
    // Still a child of Items and below y = 0, so it dropped past the spots instead of being held
    // by one.
    EXPECT_LT(carrot->at("position")[1].get<float>(), 0.0f);
    bool heard = false;
    for (const Json& r : dump["sounds"]["requests"]) heard = heard || r[2] == "ItemDrop";
    EXPECT_TRUE(heard);
}

TEST(HouseE2E, AToothbrushThrownOutComesBackAndTheTowelGoesHome) {
    Json dump = Play("house_towel_and_recovery", "house-towel.json");
    // Back inside the house's right end, on the floor or on the bathroom shelf it fell onto.
    const Json* brush = nullptr;
    // Searched by name rather than by path, because the brush may end up under a different parent
    // depending on where it comes to rest.
    for (const Json& o : dump["objects"])
        if (o["name"] == "Toothbrush") brush = &o;
    ASSERT_NE(brush, nullptr);
    float rightMarker = Object(dump, kContent + "/UpperRight")->at("position")[0].get<float>();
    // The brush is brought back to half a unit inside the right-hand marker: with the marker at x
    // = 40 it must be at 39.5. The narrow tolerance also requires that it falls straight down from
    // there.
    EXPECT_NEAR(brush->at("position")[0].get<float>(), rightMarker - 0.5f, 1e-3);
    EXPECT_TRUE(brush->at("components")["GroundDetect"]["isGrounded"]);
    const Json* towel = Object(dump, kContent + "/Items/Towel");
    ASSERT_NE(towel, nullptr);
    // On its hook beside the bathroom door.
    EXPECT_NEAR(towel->at("localPosition")[0].get<float>(), 3480, 1e-2);
    EXPECT_NEAR(towel->at("localPosition")[1].get<float>(), 81, 1e-2);
}

// Pointer only: a girl is put to bed, then the living room, kitchen and bathroom are switched on.
TEST(HouseE2E, ATourSwitchesEveryRoomOnAndPutsAGirlToSleep) {
    // Uses RunGame directly because two dumps from the same run are needed, and both must be read
    // before Clean.
    GameRun run = RunGame("house_tour", {"house_tour"}, "--scene house");
    const Json living = run.Dump("house-living.json");
    const Json tour = run.Dump("house-tour.json");
    run.Clean();
    // Returns a reference to avoid copying the component. The fallback is static so that the
    // reference is still valid after the lambda returns for a missing object.
    auto comp = [&](const Json& d, const std::string& path, const char* type) -> const Json& {
        const Json* o = FindObject(d, kContent + "/" + path);
        EXPECT_NE(o, nullptr) << path;
        static const Json none = Json::object();
        return o ? o->at("components")[type] : none;
    };
    // Asleep at the bed's scale, eyes closed, tucked in under the blanket (drawn after her).
    const Json* girl = Object(tour, kContent + "/Bed/BedSpot/Girl1");
    ASSERT_NE(girl, nullptr) << "the girl lies in the big bed";
    EXPECT_NEAR(girl->at("localScale")[0].get<float>(), 0.8f, 1e-3);
    EXPECT_NEAR(girl->at("localRotation")[2].get<float>(), 90, 1e-2);
    EXPECT_EQ(comp(tour, "Bed/BedSpot/Girl1/Head/Eyes", "Image")["enabled"], true);

    EXPECT_EQ(comp(living, "Television/Screen/Lit", "Image")["enabled"], true);
    EXPECT_EQ(comp(living, "LampGlow", "Image")["enabled"], true);
    EXPECT_EQ(comp(living, "Lamp", "Image")["sprite"], "LampOn");
    // The same button is compared at two moments of one run: off in the living-room dump, on again
    // in the later one.
    EXPECT_EQ(comp(living, "Piano", "MyButton")["enabled"], false) << "resting while it plays";
    EXPECT_EQ(comp(tour, "Piano", "MyButton")["enabled"], true) << "and back after 5 s";

    // The manager stands outside the content root, so its path has no prefix and comp cannot be
    // used for it.
    const Json* manager = Object(tour, "HouseManager");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->at("components")["HomeInterior"]["clockWorking"], true);
    EXPECT_EQ(manager->at("components")["HomeInterior"]["startExuast"], true);
    // The flame and the food are judged by their alpha, where 1 is fully opaque, because they are
    // shown by fading in.
    EXPECT_NEAR(comp(tour, "Stove/Flame0", "Image")["color"][3].get<float>(), 1, 1e-3);
    EXPECT_NEAR(comp(tour, "Stove/PanPoint0/Pan/Food", "Image")["color"][3].get<float>(), 1, 1e-3)
        << "the pan on the lit stove shows its food";
    EXPECT_EQ(Object(tour, kContent + "/FridgeDoorClosed")->at("active"), true);
    // The door is a pair of objects, one for each state. Both are checked, so that the open and
    // closed pictures cannot be showing together.
    EXPECT_EQ(Object(tour, kContent + "/BathroomDoorOpen")->at("active"), true);
    EXPECT_EQ(Object(tour, kContent + "/BathroomDoorClosed")->at("active"), false);
    EXPECT_EQ(comp(tour, "Duck", "Image")["sprite"], "DuckPink");

    std::set<std::string> heard;
    // Keeps Play requests only, since a Stop carries the sound's name too and would otherwise
    // count as having been heard.
    for (const Json& r : tour["sounds"]["requests"])
        if (r[1] == "Play") heard.insert(r[2].get<std::string>());
    // These strings are compared exactly with the names in the dump, so their unusual spellings
    // have to stay as they are.
    for (const char* s :
         {"Switch", "TV", "FireBurining", "Clock", "Piano", "StoveKnob", "ExahustFan", "Water",
          "FridgeClose", "BathroomDoorOpen", "Shower", "Duck"})
        EXPECT_TRUE(heard.count(s)) << s;
    std::set<std::string> playing;
    for (const Json& s : tour["sounds"]["playing"]) playing.insert(s.get<std::string>());
    // A subset of the list above: the sounds that go on until switched off. The others may have
    // ended by the time of the dump, so nothing is asked of them here.
    for (const char* s : {"Clock", "ExahustFan", "FireBurining", "Water", "Shower"})
        EXPECT_TRUE(playing.count(s)) << s << " keeps sounding while on";
    EXPECT_EQ(tour["log"]["errors"], 0);
}

TEST(HouseE2E, WhatIsDroppedInTheFireHopsOutAndAGirlSitsInTheSofa) {
    Json dump = Play("house_fire_and_sofa", "house-fire-and-sofa.json");
    const Json* grapes = Object(dump, kContent + "/Items/Grapes");
    ASSERT_NE(grapes, nullptr);
    const float hearth =
        Object(dump, kContent + "/Fireplace/Hearth")->at("position")[0].get<float>();
    // The absolute distance lets the grapes hop out on either side. With the hearth at x = 5 they
    // must end up below 3.5 or above 6.5.
    EXPECT_GT(std::abs(grapes->at("position")[0].get<float>() - hearth), 1.5f) << "out of the fire";
    EXPECT_TRUE(grapes->at("components")["GroundDetect"]["isGrounded"]);
    const Json* girl = Object(dump, kContent + "/Sofa/SeatLeft/Girl1");
    ASSERT_NE(girl, nullptr);
    // Being a child of the seat shows where the girl is; this flag shows that she also took the
    // sitting pose.
    EXPECT_TRUE(girl->at("components")["CharacterController"]["sitOnChair"]);
    EXPECT_EQ(dump["log"]["errors"], 0);
}
