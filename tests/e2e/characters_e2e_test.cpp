// Plays the characters in the house through the headless runner, one script per behaviour, and
// checks the dump.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "e2e/GameRun.h"

using namespace clover::e2e;

namespace {

// Carries no trailing slash, so each path built on it adds its own. The character panel lies
// outside this subtree and is spelled out in full.
const std::string kContent = "Canvas/Scroll View/Content";

// Plays tests/e2e/NAME.script in the house and returns its dump NAME.json, with '_' as '-'.
Json Play(const std::string& script) {
    // The dump's name follows from the script's: "characters_sit" becomes "characters_sit.json"
    // and then "characters-sit.json", so a new script has to write its dump under the dashed name.
    std::string dumpName = script + ".json";
    std::replace(dumpName.begin(), dumpName.end(), '_', '-');
    GameRun run = RunGame(script, {script}, "--scene house");
    Json dump = run.Dump(dumpName);
    run.Clean();
    return dump;
}

const Json& Object(const Json& dump, const std::string& path) {
    // Static, so the reference handed back on a miss stays valid. It is an empty object rather
    // than null because value(), which the hat test calls on the result, throws on anything but an
    // object.
    static const Json none = Json::object();
    for (const Json& o : dump["objects"])
        if (o["path"] == path) return o;
    // Records the failure without ending the test, so the checks that follow still run, against
    // the empty object.
    ADD_FAILURE() << "no object " << path;
    return none;
}

// A missing component yields null, which equals none of the expected values, so the caller's
// EXPECT_EQ fails. A component that is there must have the field, since operator[] on a const Json
// needs an existing key. The reference points into the dump, which has to outlive it.
const Json& Field(const Json& object, const std::string& component, const std::string& field) {
    static const Json none;
    if (!object.contains("components") || !object["components"].contains(component)) return none;
    return object["components"][component][field];
}

// A missing key gives 1e9 rather than 0, because 0 would satisfy checks such as the held hat's x
// of 0 within 1e-3. With 1e9 every closeness check here fails, InSight's included.
float At(const Json& object, const char* key, int i) {
    return object.contains(key) ? object[key][i].get<float>() : 1e9f;
}

// The play's scroll stroke ended on the room it is about: the object stands in the screen's
// middle part (world x within ±8 of a 16:9 screen's ±9.6), so the picture shows it.
void InSight(const Json& dump, const std::string& path) {
    EXPECT_LT(std::fabs(At(Object(dump, path), "position", 0)), 8) << path;
}

}  // namespace

TEST(CharactersE2E, TwoChildrenSitAtTheKitchenTable) {
    Json dump = Play("characters_sit");
    // The parent is part of the path, so finding the child here already proves that it was
    // attached to the seat.
    for (const char* seat : {"ChairLeft/ChairSpot/Boy1", "ChairRight/ChairSpot/Girl1"}) {
        const Json& kid = Object(dump, kContent + "/" + seat);
        EXPECT_EQ(Field(kid, "CharacterController", "sitOnChair"), true) << seat;
        EXPECT_NEAR(At(kid, "localPosition", 1), 28.8f, 1e-2) << seat;
        EXPECT_NEAR(At(kid, "localScale", 0), 0.8f, 1e-4) << seat;
    }
    // A taken seat has its collider off; the panel test checks that it comes on again once the
    // child has left.
    EXPECT_EQ(Field(Object(dump, kContent + "/ChairLeft/ChairSpot"), "BoxCollider2D", "enabled"),
              false);
    InSight(dump, kContent + "/Table");
}

TEST(CharactersE2E, TwoChildrenLieInTheBeds) {
    Json dump = Play("characters_lie");
    for (const char* bed : {"Bed/BedSpot/Girl1", "BedKid/BedSpot/Boy2"}) {
        const Json& kid = Object(dump, kContent + "/" + bed);
        // Index 2 is the turn about z in degrees, so 90 is a child lying on its side.
        EXPECT_NEAR(At(kid, "localRotation", 2), 90, 1e-2) << bed;
        EXPECT_EQ(Field(kid, "Animation", "enabled"), true);
    }
    EXPECT_EQ(Field(Object(dump, kContent + "/Bed/BedSpot"), "BedColliderController", "isBusy"),
              true);
    // Both beds are checked in one dump, so they have to stand less than 16 units apart in x.
    InSight(dump, kContent + "/Bed");
    InSight(dump, kContent + "/BedKid");
}

TEST(CharactersE2E, AChildGoesFromTheSofaBackIntoThePanel) {
    Json dump = Play("characters_panel");
    const Json& kid = Object(dump, "Canvas/CharacterPanel/Boy1");
    EXPECT_EQ(Field(kid, "CharacterController", "isPanel"), true);
    EXPECT_NEAR(At(kid, "localScale", 0), 0.8f, 1e-4);
    EXPECT_EQ(Field(Object(dump, kContent + "/Sofa/SeatLeft"), "ChairColliderController", "isBusy"),
              false);
    EXPECT_EQ(Field(Object(dump, kContent + "/Sofa/SeatLeft"), "BoxCollider2D", "enabled"), true);
}

TEST(CharactersE2E, ABoySwapsHisDressForTheDungarees) {
    Json dump = Play("characters_dress");
    const std::string boy = kContent + "/Sofa/SeatLeft/Boy1";
    EXPECT_EQ(Field(Object(dump, boy + "/Body"), "Image", "sprite"), "DressBoy3_body");
    EXPECT_EQ(Field(Object(dump, boy + "/LegLeft/KneeLeft/LowerLegLeftDress"), "Image", "sprite"),
              "DressBoy3_lowerLegLeft");
    // The item keeps its name while its contents change: BoyDress3 now holds the DressBoy1 sprites
    // the boy had on.
    const Json& dress = Object(dump, kContent + "/Items/BoyDress3");
    EXPECT_EQ(Field(dress, "DressController", "body"), "DressBoy1_body");
    EXPECT_EQ(Field(Object(dump, kContent + "/Items/BoyDress3/Folded"), "Image", "sprite"),
              "DressBoy1Folded");
    EXPECT_EQ(Field(Object(dump, kContent + "/Items/BoyDress3/Folded"), "Image", "enabled"), true);
}

TEST(CharactersE2E, TheDummysDressGoesOnAGirlAndTheWeightOnTheDummy) {
    Json dump = Play("characters_dummy");
    EXPECT_EQ(Field(Object(dump, kContent + "/Sofa/SeatRight/Girl1/Body"), "Image", "sprite"),
              "DressGirl3_body");
    const Json& weight = Object(dump, kContent + "/Dummy/DummySpot/Weight");
    EXPECT_NEAR(At(weight, "localPosition", 1), -12.5f, 1e-3);
    // The flag is true with the weight on the spot, after the dummy's own dress has gone to the
    // girl.
    EXPECT_EQ(Field(Object(dump, kContent + "/Dummy/DummySpot"), "DummyClothsColiderController",
                    "hasDress"),
              true);
}

TEST(CharactersE2E, ABoyWearsACapAndSunglassesAndHoldsTheUmbrella) {
    Json dump = Play("characters_hat");
    const std::string boy = kContent + "/Sofa/SeatLeft/Boy2";
    for (const char* held : {"/Head/HatHolder/HatCap", "/Head/GlassesHolder/SunGlasses"}) {
        const Json& o = Object(dump, boy + held);
        // A missing layer reads as 0, which fails against 10 instead of throwing.
        EXPECT_EQ(o.value("layer", 0), 10) << held;
        EXPECT_NEAR(At(o, "localPosition", 0), 0, 1e-3) << held;
    }
    // The umbrella, released over both hands, is in one of them.
    int hands = 0;
    // Searched by name because either hand is a right answer. The is_string test comes first,
    // since converting a parent that is not a string would throw.
    for (const Json& o : dump["objects"])
        if (o["name"] == "Umbrella" && o["parent"].is_string()) {
            const std::string parent = o["parent"];
            hands += parent == boy + "/ArmLeft/ElbowLeft/HandLeft" ||
                     parent == boy + "/ArmRight/ElbowRight/HandRight";
        }
    EXPECT_EQ(hands, 1);
    EXPECT_EQ(Field(Object(dump, boy + "/Head/HatHolder"), "ItemPickController", "isPickingItem"),
              true);
}

TEST(CharactersE2E, AGirlEatsTheAppleAndItComesBack) {
    Json dump = Play("characters_eat");
    const Json& apple = Object(dump, kContent + "/Items/Apple");
    EXPECT_NEAR(At(apple, "localPosition", 0), 650, 1e-2) << "back at its place by the fridge";
    EXPECT_NEAR(At(apple, "localScale", 0), 1, 1e-3);
    EXPECT_EQ(Field(apple, "BoxCollider2D", "enabled"), true);
    // An apple nobody touched could pass the checks above as well; the request for the eating
    // sound shows that it was really eaten.
    EXPECT_TRUE(Requested(dump, "Play", "Eating"));
    EXPECT_TRUE(Requested(dump, "Stop", "Eating"));
}
