// The item rule played through the headless runner in the house: drops that once left items lost,
// hanging or solid (tests/e2e/items_house.script), checked in the dumps.

#include <gtest/gtest.h>

#include "e2e/GameRun.h"

using namespace clover::e2e;

namespace {

// One long script is played in the house and dumped twice, once in the living room and once in the
// kitchen. For each item the test checks its parent, which shows whether a spot took it or it went
// back under Items, and then mostly that it has come to rest. ExpectAtRest holds the conditions
// shared by every item that lies or stands somewhere.
const std::string kContent = "Canvas/Scroll View/Content";

// At rest: grounded, still, a trigger.
void ExpectAtRest(const Json& o, const std::string& name) {
    // All three conditions are needed: an item can be marked as grounded and still drift, or lie
    // still and yet be solid to others.
    const Json& c = o.at("components");
    EXPECT_TRUE(c["GroundDetect"]["isGrounded"]) << name;
    // Compared with exactly 0, so that even a slow creep fails.
    EXPECT_EQ(c["Body2D"]["velocity"][0].get<float>(), 0) << name;
    EXPECT_EQ(c["Body2D"]["velocity"][1].get<float>(), 0) << name;
    EXPECT_TRUE(c["BoxCollider2D"]["isTrigger"]) << name;
}

}  // namespace

TEST(ItemsE2E, NothingInTheHouseIsLostHangsOrStaysSolid) {
    GameRun run = RunGame("items", {"items_house"}, "--scene house");
    const Json living = run.Dump("items-living.json");
    const Json kitchen = run.Dump("items-kitchen.json");
    run.Clean();

    const Json* spot = FindObject(living, kContent + "/Dummy/DummySpot");
    ASSERT_NE(spot, nullptr) << "the dummy's spot stays on the dummy";
    // Besides still being a child of the dummy, the spot must not have been dragged sideways from
    // its middle.
    EXPECT_NEAR(spot->at("localPosition")[0].get<float>(), 0, 1e-3);

    const Json* vase = FindObject(living, kContent + "/WallShelf/ShelfSpot2/Vase");
    ASSERT_NE(vase, nullptr) << "tapped, the vase drops back onto its shelf spot";
    ExpectAtRest(*vase, "vase");
    // The spot has to know that it holds the vase again, or it would accept a second item.
    EXPECT_TRUE(FindObject(living, kContent + "/WallShelf/ShelfSpot2")
                    ->at("components")["ShelfColliderController"]["isBusy"]);

    const Json* ball = FindObject(living, kContent + "/Items/Ball");
    ASSERT_NE(ball, nullptr);
    ExpectAtRest(*ball, "ball thrown out twice");
    // The marker at the lower left gives the lowest height allowed, so a ball that rests below the
    // house fails too.
    const float floor = FindObject(living, kContent + "/LowerLeft")->at("position")[1].get<float>();
    EXPECT_GE(ball->at("position")[1].get<float>(), floor);

    const Json* apple = FindObject(living, kContent + "/Items/Apple");
    ASSERT_NE(apple, nullptr) << "the meal came back home while the boy was put away";
    // Full scale and a working collider show that the interrupted meal left the apple whole and
    // able to be picked up.
    EXPECT_NEAR(apple->at("localScale")[0].get<float>(), 1, 1e-3);
    EXPECT_TRUE(apple->at("components")["BoxCollider2D"]["enabled"]);
    ASSERT_NE(FindObject(living, "Canvas/CharacterPanel/Boy1"), nullptr);

    const Json* cup = FindObject(kitchen, kContent + "/Items/Cup");
    const Json* bread = FindObject(kitchen, kContent + "/Items/Bread");
    // Both pointers are read below, so the test ends here if either item is missing.
    ASSERT_TRUE(cup && bread);
    ExpectAtRest(*cup, "cup");
    ExpectAtRest(*bread, "bread");
    const Json& table = *FindObject(kitchen, kContent + "/Table");
    const Json& box = table.at("components")["BoxCollider2D"];
    // The box is measured in canvas units, 100 to a world unit, and its top is its offset plus
    // half its height. With an offset of 0 and a height of 330, for example, the top is 1.65 above
    // the table's position.
    const float tableTop = table.at("position")[1].get<float>() +
                           (box["offset"][1].get<float>() + box["size"][1].get<float>() / 2) / 100;
    for (const Json* o : {cup, bread})
        EXPECT_NEAR(o->at("position")[1].get<float>(), tableTop + 0.6f, 0.05f)
            << o->at("name") << " stands on the table";
}
