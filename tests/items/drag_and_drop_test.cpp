/*
 * Plays out picking up, carrying and dropping items with a scripted pointer in a small scene built
 * from JSON, and checks the outcome in the game state. A test loads an ItemFixture, presses or
 * moves the pointer and then steps frames, because a pointer change is taken up by the next frame.
 * It then reads the drag state, the item's body and collider, the sound requests and the order of
 * the children, where a later child is drawn in front. Canvas positions are a hundred times world
 * positions, so canvas x 400 is world x 4.
 */
#include <gtest/gtest.h>

#include "ItemScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

using namespace clover;
using namespace clover::test;

TEST(DragAndDrop, ExcludedTagsArePickedNeverAndTheViewKeepsScrolling) {
    for (const char* tag : {"Ground", "Table", "Chair", "GridCollider", "BedCollider",
                            "SandDestroyer", "PickingSpot"}) {
        // A fresh scene for each tag, so a press left down in one pass cannot leak into the next.
        // The last argument is a raw JSON member pasted into the item, for the first pass "tag":
        // "Ground".
        ItemFixture f(ItemScene(Item("Thing", 0, 0, "", std::string(R"("tag": ")") + tag + "\"")));
        f.pointer->Press(f.WorldOf("Canvas/Items/Thing"));
        f.w.Frames(3);
        EXPECT_FALSE(f.drag().draggingItem) << tag;
        EXPECT_TRUE(f.Obj("Canvas/Scroll").GetComponent<ScrollRect>()->horizontal) << tag;
    }
}

// A spot the scene data left pickable (untagged, not on the skipped layer, no item body) never
// follows the pointer: alone it is pressed in vain, over an item the item under it is picked.
TEST(DragAndDrop, PickUpTakesOnlyItems) {
    const std::string spot = R"({"name": "Spot", "position": [400, 0], "size": [300, 300],
        "components": [{"type": "BoxCollider2D", "size": [300, 300], "isTrigger": true}]})";
    ItemFixture f(ItemScene(Item("Hat", 400, 0), spot));
    // The spot reaches 1.5 world units from its centre at (4, 0), so the press at (5.2, 1.2) is
    // inside it, near a corner and away from the hat in the middle.
    f.pointer->Press(f.WorldOf("Canvas/Spot") + Vec2{1.2f, 1.2f});
    f.w.Frames(3);
    EXPECT_FALSE(f.drag().draggingItem);
    f.pointer->Move(f.WorldOf("Canvas/Spot") + Vec2{-2, 1.2f});
    f.w.Frames(2);
    EXPECT_NEAR(f.WorldOf("Canvas/Spot").x, 4, 1e-4) << "the spot stays";
    f.pointer->Release();
    f.w.Frames(1);
    f.pointer->Press(f.WorldOf("Canvas/Items/Hat"));
    f.w.Frames(1);
    EXPECT_EQ(f.drag().draggedObject.Get(), &f.Obj("Canvas/Items/Hat"));
}

TEST(DragAndDrop, PickUpFollowsThePointerAndDropFalls) {
    ItemFixture f(ItemScene(Item("Apple", 0, -300)));
    GameObject& apple = f.Obj("Canvas/Items/Apple");
    // Pressing off centre by (0.2, 0.1) makes the grab offset visible: with the pointer at (3.2,
    // 2.1) the item must be at (3, 2), not under the pointer.
    f.pointer->Press(f.WorldOf("Canvas/Items/Apple") + Vec2{0.2f, 0.1f});
    f.w.Frames(1);
    ASSERT_TRUE(f.drag().draggingItem);
    EXPECT_EQ(f.drag().draggedObject.Get(), &apple);
    EXPECT_FALSE(f.Ground("Canvas/Items/Apple").isGrounded);
    EXPECT_TRUE(apple.GetComponent<Collider2D>()->isTrigger());
    EXPECT_FALSE(apple.transform().GetChild(0)->gameObject().GetComponent<Image>()->enabled())
        << "shadow hidden";
    f.pointer->Move({3.2f, 2.1f});
    f.w.Frames(2);
    EXPECT_NEAR(apple.transform().position().x, 3.0f, 1e-3) << "keeps the grab offset";
    EXPECT_NEAR(apple.transform().position().y, 2.0f, 1e-3);
    EXPECT_FALSE(f.Obj("Canvas/Scroll").GetComponent<ScrollRect>()->horizontal)
        << "no scrolling while dragging";
    EXPECT_EQ(apple.GetComponent<Body2D>()->bodyType(), BodyType2D::Kinematic);
    f.pointer->Release();
    f.w.Frames(1);
    EXPECT_FALSE(f.drag().draggingItem);
    EXPECT_EQ(f.drag().recenetDropObject.Get(), &apple);
    EXPECT_EQ(apple.GetComponent<Body2D>()->bodyType(), BodyType2D::Dynamic);
    EXPECT_FALSE(apple.GetComponent<Collider2D>()->isTrigger());
    EXPECT_TRUE(f.Obj("Canvas/Scroll").GetComponent<ScrollRect>()->horizontal);
    EXPECT_EQ(f.w->GetService<AudioSystem>()->CountRequests("Play", "ItemDrop"), 1);
    f.w.Seconds(1.5f);
    EXPECT_TRUE(f.Ground("Canvas/Items/Apple").isGrounded);
    // Where the fall ends depends on the step that first finds the item inside the band, so the
    // height is only bracketed by the band's limits, world y -4 and -2.
    float y = apple.transform().position().y;
    EXPECT_LT(y, -2.0f);
    EXPECT_GT(y, -4.0f) << "it fell into the band and stopped";
}

TEST(DragAndDrop, PlacementIsOneInsertionByHeightWithRenumberedDepths) {
    // Three items at y 100, 50, 300; a fourth at y 80 is the last child until it is placed.
    ItemFixture f(ItemScene(Item("A", -300, 100) + "," + Item("B", 0, 50) + "," +
                            Item("C", 300, 300) + "," + Item("D", 500, 80)));
    DragAndDropBrimlo& d = f.drag();
    // No drag happens here, so the test sets by hand the field that a drop would fill; the
    // placement moves that object.
    d.recenetDropObject = f.Obj("Canvas/Items/D").ref();
    d.CheckChildIndexForDropItems(&f.Obj("Canvas/Items/D"));
    // D is inserted before the first sibling lower than itself: A at 100 is higher, B at 50 is
    // lower, so D gets index 1. C at 300 stays last, since the other children are not sorted.
    EXPECT_EQ(f.ChildNames("Canvas/Items"), "A,D,B,C");
    float expect[] = {-0.1f, -0.2f, -0.3f, -0.4f};
    // The depth follows the index as -0.1 * (index + 1), so child 0 gets -0.1 and child 3 gets
    // -0.4.
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(f.Obj("Canvas/Items").transform().GetChild(i)->localPosition().z,
                        expect[i]);
    EXPECT_TRUE(f.w.Logged("My Index After : 1"));

    // The two ends of the insertion: at -500 no sibling is lower and E stays last, at 900 the
    // first sibling is already lower and E goes to index 0.
    struct Case {
        float y;
        const char* order;
    } cases[] = {{-500, "A,B,C,E"}, {900, "E,A,B,C"}};
    for (const Case& c : cases) {
        ItemFixture g(ItemScene(Item("A", -300, 100) + "," + Item("B", 0, 50) + "," +
                                Item("C", 300, 300) + "," + Item("E", 500, c.y)));
        g.drag().recenetDropObject = g.Obj("Canvas/Items/E").ref();
        g.drag().CheckChildIndexForDropItems(&g.Obj("Canvas/Items/E"));
        EXPECT_EQ(g.ChildNames("Canvas/Items"), c.order) << c.y;
    }

    // An item alone in the container keeps its place and depth.
    ItemFixture alone(ItemScene(Item("Solo", 0, 0)));
    alone.drag().recenetDropObject = alone.Obj("Canvas/Items/Solo").ref();
    alone.drag().CheckChildIndexForDropItems(&alone.Obj("Canvas/Items/Solo"));
    EXPECT_FLOAT_EQ(alone.Obj("Canvas/Items/Solo").transform().localPosition().z, 0);
}

TEST(DragAndDrop, ADroppedItemMovesIntoPlaceWhenItLands) {
    ItemFixture f(
        ItemScene(Item("A", -300, -250) + "," + Item("B", 0, -350) + "," + Item("C", 300, -300)));
    // Dropped above the band: it falls, lands higher than B and C but lower than nothing else.
    f.Drag("Canvas/Items/A", {-3, 0});
    EXPECT_EQ(f.ChildNames("Canvas/Items"), "B,C,A") << "the picked item is the last child";
    f.w.Seconds(1.5f);
    ASSERT_TRUE(f.Ground("Canvas/Items/A").isGrounded);
    // Local height is in canvas units, like the heights given to the siblings. A landing at -210,
    // for instance, is above B at -350, the first child, so the order becomes A,B,C.
    float y = f.Obj("Canvas/Items/A").transform().localPosition().y;
    std::string expected = y > -300 ? "A,B,C" : (y > -350 ? "B,A,C" : "B,C,A");
    EXPECT_EQ(f.ChildNames("Canvas/Items"), expected);
}

TEST(DragAndDrop, ClampedItemsStayInTheirRectangleAndPoniesSortByHeight) {
    std::string clamp = R"("clampPos": true, "minX": -200, "maxX": 200, "minY": -100, "maxY": 100)";
    ItemFixture f(ItemScene("", R"({"name": "Paddock", "children": [)" +
                                    Item("Pony 1", -100, 0, clamp) + "," +
                                    Item("Pony 2", 100, 0, clamp) + "]}"));
    // World (8, 8) is canvas (800, 800), far outside the rectangle; each axis is clamped on its
    // own, to 200 and 100.
    f.Drag("Canvas/Paddock/Pony 1", {8, 8});
    GameObject& p1 = f.Obj("Canvas/Paddock/Pony 1");
    EXPECT_EQ(p1.transform().localPosition().x, 200);
    EXPECT_EQ(p1.transform().localPosition().y, 100);
    // Canvas y 100 is world 1, well above the band, so a clamped item comes to rest where it is
    // put down and does not need the ground.
    EXPECT_TRUE(f.Ground("Canvas/Paddock/Pony 1").isGrounded);
    EXPECT_EQ(f.drag().recenetDropObject.Get(), nullptr)
        << "clamped items never become the dropped item";
    EXPECT_EQ(f.w->GetService<AudioSystem>()->CountRequests("Play", "ItemDrop"), 0)
        << "no drop sound";
    EXPECT_EQ(f.w->GetService<AudioSystem>()->CountRequests("PlaySingleShot", "Pony"), 1);
    EXPECT_EQ(f.ChildNames("Canvas/Paddock"), "Pony 1,Pony 2") << "the higher pony stays behind";
    EXPECT_TRUE(f.w.Logged("Picked :Pony 1"));

    // Equal heights: the one just dropped is drawn in front.
    f.Drag("Canvas/Paddock/Pony 2", f.Obj("Canvas/Paddock/Pony 1").transform().position().xy());
    f.Drag("Canvas/Paddock/Pony 1", f.Obj("Canvas/Paddock/Pony 1").transform().position().xy());
    EXPECT_EQ(f.ChildNames("Canvas/Paddock"), "Pony 2,Pony 1");
    EXPECT_FLOAT_EQ(f.Obj("Canvas/Paddock/Pony 1").transform().localPosition().z, -0.2f);
}

TEST(DragAndDrop, TrimmerSoundRunsFromPickUpToDropAndTheTowelGoesHome) {
    ItemFixture f(ItemScene(Item("Trimmer", 0, -300) + "," + Item("Towel", -500, 200)));
    AudioSystem& audio = *f.w->GetService<AudioSystem>();
    f.pointer->Press(f.WorldOf("Canvas/Items/Trimmer"));
    f.w.Frames(1);
    EXPECT_EQ(audio.CountRequests("Play", "Trimmer"), 1);
    f.pointer->Release();
    f.w.Frames(1);
    EXPECT_EQ(audio.CountRequests("Stop", "Trimmer"), 1);

    Vec3 home = f.Obj("Canvas/Items/Towel").transform().localPosition();
    // The drop point lies inside the band, where another item would stay; the towel has to return
    // to the position it had at the start.
    f.Drag("Canvas/Items/Towel", {3, -3});
    f.w.Seconds(3);
    Vec3 now = f.Obj("Canvas/Items/Towel").transform().localPosition();
    EXPECT_NEAR(now.x, home.x, 1e-3);
    EXPECT_NEAR(now.y, home.y, 1e-3);
    EXPECT_TRUE(f.Ground("Canvas/Items/Towel").isGrounded) << "at rest at home, not loose";
    EXPECT_TRUE(f.Obj("Canvas/Items/Towel").GetComponent<Collider2D>()->isTrigger()) << "nor solid";
}

// A ball lands while another item is dragged: its placement has no dropped item to move. The
// item dropped next, lower than every other free item, still stays the last child (in front).
TEST(DragAndDrop, ALandingDuringADragLeavesNoMovePendingForTheNextDrop) {
    ItemFixture f(ItemScene(Item("A", -300, -250) + "," + Item("B", 0, -350) + "," +
                            Item("C", 300, -300) + "," + Item("Ball", 600, 100)));
    f.pointer->Press(f.WorldOf("Canvas/Items/C"));
    f.w.Frames(2);
    ASSERT_EQ(f.drag().draggedObject.Get(), &f.Obj("Canvas/Items/C"));
    // Let go by something else (a spot giving it back): it falls into the band meanwhile.
    f.Ground("Canvas/Items/Ball").isGrounded = false;
    f.Obj("Canvas/Items/Ball").GetComponent<Body2D>()->SetGravityScale(1);
    for (int i = 0; i < 120 && !f.Ground("Canvas/Items/Ball").isGrounded; ++i) f.w.Frames(1);
    ASSERT_TRUE(f.Ground("Canvas/Items/Ball").isGrounded);
    // C was grabbed at its centre, so it ends at y -3.95: still above the lower limit of -4, yet
    // lower than A at -2.5 and B at -3.5.
    f.pointer->Move({3, -3.95f});
    f.w.Frames(2);
    f.pointer->Release();
    f.w.Frames(3);
    ASSERT_TRUE(f.Ground("Canvas/Items/C").isGrounded);
    EXPECT_EQ(f.Obj("Canvas/Items").transform().children().back(),
              &f.Obj("Canvas/Items/C").transform());
}
