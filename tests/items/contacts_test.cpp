/*
 * Checks what happens when a dropped item meets a fridge spot, a shelf spot, a table or a plain
 * board: it is taken, stopped, or let through to the floor. A spot and its item keep matching
 * state, namely the spot's isBusy and trigger flag, the item's parent, and the item's link back to
 * the spot, and the tests compare these after drops, pick-ups and direct changes of parent. Most
 * scenes place the spots at world y 2, so an item that was not held is recognised by a y below -2.
 */
#include <gtest/gtest.h>

#include "ItemScene.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSystem.h"
#include "items/FridgeColliderController.h"
#include "items/ShelfColliderController.h"

using namespace clover;
using namespace clover::test;

namespace {
// Spots at canvas y 200 (world 2), well above the band; each has a solid 200×20 box.
std::string Spot(const std::string& name, const std::string& type, float x,
                 const std::string& children = "") {
    // The box has no isTrigger entry, so the spot begins as something solid to land on. Items
    // passed as children start out on the spot.
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
           R"(, 200], "components": [{"type": ")" + type +
           R"("}, {"type": "BoxCollider2D", "size": [200, 20]}], "children": [)" + children + "]}";
}
const std::string kFridge = R"("isFridgeItem": true)";
}  // namespace

TEST(ItemContacts, AFridgeSpotTakesOneFridgeItemAndOthersFallThrough) {
    ItemFixture f(
        ItemScene(Item("Milk", -300, -300, kFridge) + "," + Item("Juice", 300, -300, kFridge),
                  Spot("Spot", "FridgeColliderController", 0)));
    FridgeColliderController& spot = *f.Obj("Canvas/Spot").GetComponent<FridgeColliderController>();
    // Released at y 3.5, the milk is clear of the spot's box, whose top is at 2.1, and has to fall
    // onto it.
    f.Drag("Canvas/Items/Milk", {0, 3.5f});
    f.w.Seconds(1.0f);
    ASSERT_EQ(f.Obj("Canvas/Spot").transform().childCount(), 1) << "taken onto the spot";
    GameObject& milk = f.Obj("Canvas/Spot/Milk");
    EXPECT_NEAR(milk.transform().localPosition().x, 0, 1e-3) << "centred within 0.3 s";
    EXPECT_NEAR(milk.transform().localPosition().y, 0, 1e-3);
    EXPECT_TRUE(spot.isBusy);
    // The busy spot turns into a trigger, which is how the juice dropped next can pass through it.
    EXPECT_TRUE(f.Obj("Canvas/Spot").GetComponent<Collider2D>()->isTrigger());
    EXPECT_EQ(f.Ground("Canvas/Spot/Milk").myfridgeShelf.Get(), &spot);

    f.Drag("Canvas/Items/Juice", {0, 3.5f});
    f.w.Seconds(1.5f);
    EXPECT_EQ(f.Obj("Canvas/Spot").transform().childCount(), 1);
    EXPECT_LT(f.Obj("Canvas/Items/Juice").transform().position().y, -2.0f)
        << "fell through the busy spot";

    // Picking the milk frees the spot.
    f.Drag("Canvas/Spot/Milk", {-3, -3});
    // There is no wait after the drag: the spot must already be free and solid again one frame
    // after the release.
    EXPECT_FALSE(spot.isBusy);
    EXPECT_TRUE(f.w.Logged("Yes Fridge"));
    EXPECT_FALSE(f.Obj("Canvas/Spot").GetComponent<Collider2D>()->isTrigger());
}

TEST(ItemContacts, ANonFridgeItemIsNotTakenButIsStillPlaced) {
    ItemFixture f(ItemScene(Item("Ball", -300, -300), Spot("Spot", "FridgeColliderController", 0)));
    f.Drag("Canvas/Items/Ball", {0, 3.5f});
    f.w.Seconds(1.0f);
    // The ball lacks the fridge flag, so it never becomes a child of the spot, though the contact
    // is still handled, as the log line shows.
    EXPECT_EQ(f.Obj("Canvas/Spot").transform().childCount(), 0);
    EXPECT_TRUE(f.w.Logged("Collision Layering"));
    // It does not stay lying on the spot in the air: it slips through to the floor.
    f.w.Seconds(1.0f);
    EXPECT_TRUE(f.Ground("Canvas/Items/Ball").isGrounded);
    EXPECT_LT(f.Obj("Canvas/Items/Ball").transform().position().y, -2.0f);
}

// Dropped across two free shelf spots, an item is taken by one of them, and only that one is busy.
TEST(ItemContacts, AnItemBetweenTwoSpotsIsTakenByOne) {
    // The boxes meet at x 0: the left one spans -200 to 0 and the right one 0 to 200. A vase 120
    // wide dropped at 0 covers 60 of each, so neither side is favoured.
    ItemFixture f(
        ItemScene(Item("Vase", -500, -300), Spot("Left", "ShelfColliderController", -100) + "," +
                                                Spot("Right", "ShelfColliderController", 100)));
    f.Drag("Canvas/Items/Vase", {0, 3});
    f.w.Seconds(1.0f);
    int busy = 0;
    for (const char* s : {"Canvas/Left", "Canvas/Right"}) {
        const bool holds = f.Obj(s).transform().childCount() == 1;
        // Each spot's flag must agree with its own child count, so a spot that lost the vase to
        // its neighbour may not stay busy.
        EXPECT_EQ(f.Obj(s).GetComponent<ShelfColliderController>()->isBusy, holds) << s;
        // The bool adds 1 or 0, which makes busy the number of spots that hold the vase.
        busy += holds;
    }
    EXPECT_EQ(busy, 1);
}

// An item that started on a shelf spot and comes home from the bin is held by that spot again.
TEST(ItemContacts, AnItemComingHomeToItsSpotMakesItBusy) {
    ItemFixture f(
        ItemScene("", Spot("Shelf", "ShelfColliderController", 400, Item("Vase", 0, 75))));
    auto& shelf = *f.Obj("Canvas/Shelf").GetComponent<ShelfColliderController>();
    f.Drag("Canvas/Shelf/Vase", {-3, -3});
    f.w.Seconds(1.0f);
    // The spot has to be free first, or the check for busy at the end would prove nothing.
    ASSERT_FALSE(shelf.isBusy);
    // The way home is started directly, without a bin in the scene, so only the return to the spot
    // is tested.
    f.Ground("Canvas/Items/Vase").RegenerateAfterBin();
    f.w.Seconds(3.0f);
    ASSERT_NE(f.w->Find("Canvas/Shelf/Vase"), nullptr);
    EXPECT_TRUE(shelf.isBusy);
    EXPECT_TRUE(f.Obj("Canvas/Shelf").GetComponent<Collider2D>()->isTrigger());
    EXPECT_EQ(f.Ground("Canvas/Shelf/Vase").myShelf.Get(), &shelf);
}

TEST(ItemContacts, AFridgeSpotFreesItselfWhenEmptiedAShelfSpotDoesNot) {
    ItemFixture f(ItemScene(
        "", Spot("Fridge", "FridgeColliderController", -400, Item("Milk", 0, 0, kFridge)) + "," +
                Spot("Shelf", "ShelfColliderController", 400, Item("Vase", 0, 0))));
    auto& fridge = *f.Obj("Canvas/Fridge").GetComponent<FridgeColliderController>();
    auto& shelf = *f.Obj("Canvas/Shelf").GetComponent<ShelfColliderController>();
    // Nothing has been dropped yet: both spots are busy because they were created with an item as
    // a child.
    EXPECT_TRUE(fridge.isBusy);
    EXPECT_TRUE(shelf.isBusy);
    EXPECT_EQ(f.Ground("Canvas/Shelf/Vase").myShelf.Get(), &shelf) << "recorded at creation";
    // Changing the parents directly goes round the pointer, so no pick-up takes place that could
    // free the spots. The fridge must notice by itself that it is empty, while the shelf keeps its
    // flag.
    f.Obj("Canvas/Fridge/Milk").transform().SetParent(&f.Obj("Canvas/Items").transform());
    f.Obj("Canvas/Shelf/Vase").transform().SetParent(&f.Obj("Canvas/Items").transform());
    f.w.Frames(1);
    EXPECT_FALSE(fridge.isBusy);
    EXPECT_FALSE(f.Obj("Canvas/Fridge").GetComponent<Collider2D>()->isTrigger());
    EXPECT_TRUE(shelf.isBusy);
}

TEST(ItemContacts, ATableStopsAFallingItemAndAShelfBoardCatchesIt) {
    ItemFixture f(ItemScene(
        Item("Cup", -300, -300) + "," + Item("Book", 300, -300),
        R"({"name": "Table", "tag": "Table", "position": [-400, 0], "components": [{"type": "BoxCollider2D", "size": [300, 20]}]},
                               {"name": "Shelf", "position": [400, 0], "components": [{"type": "BoxCollider2D", "size": [300, 20]}]})"));
    f.Drag("Canvas/Items/Cup", {-4, 2});
    f.Drag("Canvas/Items/Book", {4, 2});
    f.w.Seconds(1.0f);
    GameObject& cup = f.Obj("Canvas/Items/Cup");
    EXPECT_TRUE(f.Ground("Canvas/Items/Cup").isGrounded);
    // The table is 20 high and centred on y 0, so its top is at 10. Half the cup's 120 makes its
    // centre 70, or 0.7 in world units.
    EXPECT_NEAR(cup.transform().position().y, 0.7f, 0.1f) << "resting on the table top";
    // The board has no controller, only a box, yet the book becomes its child. The cup on the
    // table stays under Items.
    ASSERT_NE(f.w->Find("Canvas/Shelf/Book"), nullptr) << "the board named Shelf holds it";
    EXPECT_TRUE(f.Ground("Canvas/Shelf/Book").isGrounded);
}

TEST(ItemContacts, ThePackingMachineRunsForTwoSecondsThenPlaysFail) {
    ItemFixture f(ItemScene(
        "",
        R"({"name": "Packer", "components": [{"type": "Animation"}], "children": [)" +
            Spot("Box", "ShelfColliderController", 0) +
            R"(, {"name": "Steam", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
                                      {"name": "Stars", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]})"));
    auto& box = *f.Obj("Canvas/Packer/Box").GetComponent<ShelfColliderController>();
    // The machine is started by a direct call. Steam and Stars are siblings of the box under
    // Packer and are set not to play by themselves, so if they run it is through this call.
    box.PackingMachineWorking();
    f.w.Frames(1);
    EXPECT_TRUE(f.Obj("Canvas/Packer/Steam").GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_TRUE(f.Obj("Canvas/Packer/Stars").GetComponent<ParticleSystem>()->IsPlaying());
    // The two waits straddle the end of the run: a little over 1.9 s with no Fail sound yet, then
    // a little over 2.1 s with exactly one.
    f.w.Seconds(1.9f);
    EXPECT_EQ(f.w->GetService<AudioSystem>()->CountRequests("Play", "Fail"), 0);
    f.w.Seconds(0.2f);
    EXPECT_FALSE(f.Obj("Canvas/Packer/Steam").GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_EQ(f.w->GetService<AudioSystem>()->CountRequests("Play", "Fail"), 1);
}

// Dropped while already inside a solid table, the cup is stopped by it and stands on its top (not
// left loose and solid), and bread dropped onto the cup goes through it.
TEST(ItemContacts, ADropInsideATableStopsThereAndTheNextItemDoesNotRestOnIt) {
    ItemFixture f(ItemScene(
        Item("Cup", -300, -300) + "," + Item("Bread", 300, -300),
        R"({"name": "Table", "tag": "Table", "position": [0, 0], "components": [{"type": "BoxCollider2D", "size": [600, 300]}]})"));
    // The table spans y -1.5 to 1.5, so the cup is let go in the very middle of it.
    f.Drag("Canvas/Items/Cup", {0, 0});
    f.w.Seconds(0.5f);
    GameObject& cup = f.Obj("Canvas/Items/Cup");
    EXPECT_TRUE(f.Ground("Canvas/Items/Cup").isGrounded);
    // The resting cup is a trigger again. If it stayed solid, the bread could land on it or push
    // it.
    EXPECT_TRUE(cup.GetComponent<Collider2D>()->isTrigger());
    const float rest = cup.transform().position().y;
    // The top of the table at 1.5 plus half the cup's height of 0.6 gives 2.1.
    EXPECT_NEAR(rest, 1.5f + 0.6f, 0.01f) << "standing on the table top, not stuck in it";
    // The bread is 1.2 high, so at y 1.0 it reaches up to 1.6 and overlaps the cup, which starts
    // at 1.5.
    f.Drag("Canvas/Items/Bread", {0, 1.0f});
    f.w.Seconds(1.5f);
    EXPECT_TRUE(f.Ground("Canvas/Items/Bread").isGrounded);
    EXPECT_TRUE(f.Obj("Canvas/Items/Bread").GetComponent<Collider2D>()->isTrigger());
    EXPECT_NEAR(cup.transform().position().y, rest, 1e-4) << "the cup was not pushed";
}

// A press and release in consecutive frames on an item on a shelf spot: it drops like any other
// drop, and the spot is busy exactly when the item is back on it.
TEST(ItemContacts, AOneFrameTapOnAShelfItemLeavesNothingHanging) {
    // The vase stands on the spot's board, its box clear of the spot's.
    ItemFixture f(
        ItemScene("", Spot("Shelf", "ShelfColliderController", 400, Item("Vase", 0, 75))));
    auto& shelf = *f.Obj("Canvas/Shelf").GetComponent<ShelfColliderController>();
    // Drag is not used here because it holds the press for two frames and then moves; this tap
    // must last a single frame and stay in place.
    f.pointer->Press(f.WorldOf("Canvas/Shelf/Vase"));
    f.w.Frames(1);
    f.pointer->Release();
    f.w.Seconds(1.5f);
    // Both endings are allowed, back on the shelf or down on the floor. What counts is that the
    // state fits whichever one it was.
    GameObject* vase = f.w->Find("Canvas/Shelf/Vase");
    if (!vase) vase = &f.Obj("Canvas/Items/Vase");
    GroundDetect& g = *vase->GetComponent<GroundDetect>();
    EXPECT_TRUE(g.isGrounded);
    // A velocity of exactly zero shows that the vase has come to rest and was not left drifting.
    EXPECT_EQ(vase->GetComponent<Body2D>()->velocity(), (Vec2{0, 0}));
    const bool onShelf = vase->transform().parent() == &f.Obj("Canvas/Shelf").transform();
    EXPECT_EQ(shelf.isBusy, onShelf);
    // The link from item to spot must agree with the parent in both directions: set when the vase
    // is on the shelf, and not pointing to this shelf when it is on the floor.
    EXPECT_EQ(g.myShelf.Get() == &shelf, onShelf);
    if (!onShelf) {
        EXPECT_LT(vase->transform().position().y, -2.0f) << "fell to the floor";
    }
}
