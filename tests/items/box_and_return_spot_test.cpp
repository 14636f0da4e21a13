/*
 * Checks two kinds of place that take back their own items: a crate with numbered slots and a hook
 * for a single hammer. The tests carry an item out, let it settle, drop it back over the place and
 * see from its path and local position whether it was taken. Items that belong elsewhere, a full
 * crate and an occupied slot are the refusals. The crate's slot markers are a separate object at
 * the crate's own position, which makes slot and item coordinates directly comparable.
 */
#include <gtest/gtest.h>

#include "items/BackToMyPosition.h"
#include "items/BoxCollisionHandler.h"
#include "locations/farm/FarmScene.h"

using namespace clover;
using namespace clover::test;

namespace {
// A crate at canvas (0, y) with three slots (x -100, 0, 100) marked beside it, holding `inside`.
std::string Crate(const std::string& inside, int y = 0) {
    // Slots and Crate share this position, so slot 0 at local x -100 is also x -100 inside the
    // crate; moving only one of them would break the expected positions.
    const std::string at = "[0, " + std::to_string(y) + "]";
    return R"({"name": "Slots", "position": )" + at +
           R"(, "children": [{"name": "S0", "position": [-100, 0]},
                  {"name": "S1", "position": [0, 0]}, {"name": "S2", "position": [100, 0]}]},
              {"name": "Crate", "tag": "PickingSpot", "position": )" +
           at + R"(, "components": [
                  {"type": "BoxCollider2D", "size": [360, 160], "isTrigger": true},
                  {"type": "BoxCollisionHandler", "itemPosReference": "Canvas/Slots"}], "children": [)" +
           inside + "]}";
}
// Names come in child order, so one comparison checks both what the crate holds and how it is
// sorted.
std::string Names(ItemFixture& f, const std::string& path) {
    return f.ChildNames(path);
}
}  // namespace

// The number must end the name and may have several digits: Crop12 gives 12, while Crop1x gives
// -1. No number also gives -1, which keeps it apart from the valid slot 0.
TEST(Box, SlotNumbersComeFromTheName) {
    struct Case {
        const char* name;
        int slot;
    } cases[] = {{"Crop3", 3}, {"Crop12", 12}, {"Crop0", 0},
                 {"Crop", -1}, {"Cropx", -1},  {"Crop1x", -1}};
    for (const Case& c : cases) EXPECT_EQ(BoxCollisionHandler::SlotOf(c.name), c.slot) << c.name;
}

TEST(Box, AnItemOfTheBoxSlidesIntoItsSlotInSlotOrder) {
    ItemFixture f(FarmScene(FarmItem("Ball", 500, -300),
                            Crate(FarmItem("Crop2", 100, 0) + "," + FarmItem("Crop0", -100, 0) +
                                  "," + FarmItem("Crop1", 0, 0))));
    // Depth follows child order as -0.1 * index - 0.1. Crop1 starts as the third child, index 2,
    // hence -0.3; once sorted it is at index 1 and expected at -0.2.
    EXPECT_EQ(Names(f, "Canvas/Crate"), "Crop2,Crop0,Crop1");
    EXPECT_FLOAT_EQ(f.Obj("Canvas/Crate/Crop1").transform().localPosition().z, -0.3f)
        << "depths at creation";
    // Out of the crate the crop becomes a child of Items, so the next drag has to use the new
    // path.
    f.Drag("Canvas/Crate/Crop0", {-6, -3});
    f.w.Seconds(1.0f);
    // World x 0.5 is closer to slot 1 at x 0 than to slot 0 at x -1, so landing at -100 shows that
    // the name picks the slot, not the drop point.
    f.Drag("Canvas/Items/Crop0", {0.5f, 0.2f});  // anywhere over the crate
    f.w.Seconds(0.4f);
    GameObject& crop = f.Obj("Canvas/Crate/Crop0");
    EXPECT_NEAR(crop.transform().localPosition().x, -100, 0.5) << "its own slot";
    EXPECT_NEAR(crop.transform().localPosition().y, 0, 0.5);
    EXPECT_EQ(Names(f, "Canvas/Crate"), "Crop0,Crop1,Crop2") << "slot order";
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(f.Obj("Canvas/Crate").transform().GetChild(i)->localPosition().z,
                        -0.1f * i - 0.1f);

    auto& crate = *f.Obj("Canvas/Crate").GetComponent<BoxCollisionHandler>();
    // Sorting a crate that is already in order must change nothing.
    crate.CheckMyChildLayers();
    EXPECT_EQ(Names(f, "Canvas/Crate"), "Crop0,Crop1,Crop2") << "in slot order it stays";

    f.Drag("Canvas/Items/Ball", {0.5f, 0.2f});  // its home is elsewhere
    f.w.Seconds(1.0f);
    EXPECT_EQ(f.w->Find("Canvas/Crate/Ball"), nullptr);
    EXPECT_LT(f.WorldOf("Canvas/Items/Ball").y, -2.0f) << "it falls through";
}

TEST(Box, AnItemLetGoOnThePartOfTheBoxInTheGroundBandGoesInToo) {
    // The crate stands on the band (canvas -400 to -200): its lower half reaches into it, where a
    // let-go item comes to rest at once.
    ItemFixture f(
        FarmScene("", Crate(FarmItem("Crop0", -100, 0) + "," + FarmItem("Crop1", 0, 0), -250)));
    // World x 5 is well outside the crate, whose half width is 1.8, and y -3 is in the band, so
    // Crop1 comes to rest on the ground first.
    f.Drag("Canvas/Crate/Crop1", {5, -3});
    f.w.Seconds(1.0f);
    // The crate now spans world y -3.3 to -1.7, so y -2.9 is inside both the crate and the ground
    // band.
    f.Drag("Canvas/Items/Crop1", {0.3f, -2.9f});
    f.w.Seconds(0.5f);
    ASSERT_NE(f.w->Find("Canvas/Crate/Crop1"), nullptr) << "taken, though it rested on the band";
    EXPECT_NEAR(f.Obj("Canvas/Crate/Crop1").transform().localPosition().x, 0, 0.5);
    // A further second shows that the ground does not claim the item back after the slide.
    f.w.Seconds(1.0f);
    EXPECT_EQ(f.ChildNames("Canvas/Crate"), "Crop0,Crop1") << "and it stays there";
}

// Both items started in the crate, so a foreign home cannot be the reason for the refusal. In the
// first case three items remain for three slots; in the second only Crop1 remains, so there is
// room, but slot 1 is taken.
TEST(Box, AFullBoxAndATakenSlotRefuseTheItem) {
    struct Case {
        const char* what;
        std::string inside;
        const char* item;
    } cases[] = {
        // Four in a crate of three slots: with Crop0 out it is full, though slot 0 is free.
        {"full",
         FarmItem("Crop0", -100, 0) + "," + FarmItem("Crop1", 0, 0) + "," +
             FarmItem("Crop2", 100, 0) + "," + FarmItem("Crop3", 0, 100),
         "Crop0"},
        // Tool1 shares slot 1 with Crop1.
        {"slot taken", FarmItem("Crop1", 0, 0) + "," + FarmItem("Tool1", 0, 100), "Tool1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemFixture f(FarmScene("", Crate(c.inside)));
        const std::string item = c.item;
        f.Drag("Canvas/Crate/" + item, {-6, -3});
        f.w.Seconds(1.0f);
        f.Drag("Canvas/Items/" + item, {0.5f, 0.2f});
        f.w.Seconds(1.0f);
        EXPECT_EQ(f.w->Find(("Canvas/Crate/" + item).c_str()), nullptr);
        EXPECT_FALSE(f.w.Logged("Working"));
    }
}

TEST(ReturnSpot, ItsItemSnapsBackAndTheSpotClosesWhileItHoldsIt) {
    // A spot counts only the items it holds: its own picture (the hook, the peg) is no item.
    for (const std::string& picture :
         {std::string(),
          std::string(R"({"name": "HookPicture", "components": [{"type": "Image"}]},)")}) {
        SCOPED_TRACE(picture.empty() ? "a bare spot" : "a spot with its picture");
        // The picture's text brings its own trailing comma, so an empty one still leaves valid
        // JSON. When present it comes before the hammer, which is then not the first child.
        const std::string hook =
            R"({"name": "Hook", "tag": "PickingSpot", "position": [300, 100], "components": [
            {"type": "BoxCollider2D", "size": [200, 200], "isTrigger": true},
            {"type": "BackToMyPosition", "myObject": "Canvas/Hook/Hammer"}], "children": [)" +
            picture + FarmItem("Hammer", 10, -40) + "]}";
        ItemFixture f(FarmScene(FarmItem("Ball", -500, -300), hook));
        auto& spot = *f.Obj("Canvas/Hook").GetComponent<BackToMyPosition>();
        Collider2D& spotCollider = *f.Obj("Canvas/Hook").GetComponent<Collider2D>();
        EXPECT_TRUE(spot.hasChild);
        EXPECT_FALSE(spotCollider.enabled()) << "holds its item: closed";

        f.Drag("Canvas/Items/Ball", {3, 1});  // the spot holds its item: nothing happens
        f.w.Seconds(1.0f);
        EXPECT_EQ(f.w->Find("Canvas/Hook/Ball"), nullptr);

        f.Drag("Canvas/Hook/Hammer", {-4, -3});
        // In the second round the picture is still a child here, so hasChild cannot simply mean
        // that the spot has children.
        EXPECT_FALSE(spot.hasChild);
        EXPECT_TRUE(spotCollider.enabled()) << "open again once empty";
        f.w.Seconds(1.0f);
        // World (3.6, 1.5) is off the hammer's place but inside the spot, which spans x 2 to 4 and
        // y 0 to 2. The exact (10, -40) a few frames later shows a snap back to the starting
        // position.
        f.Drag("Canvas/Items/Hammer", {3.6f, 1.5f});
        f.w.Frames(3);
        GameObject& hammer = f.Obj("Canvas/Hook/Hammer");
        EXPECT_FLOAT_EQ(hammer.transform().localPosition().x, 10);
        EXPECT_FLOAT_EQ(hammer.transform().localPosition().y, -40);
        EXPECT_FALSE(spotCollider.enabled());
        f.w.Seconds(2.0f);
        EXPECT_FLOAT_EQ(hammer.transform().localPosition().y, -40) << "it stays on its hook";

        f.Drag("Canvas/Items/Ball", {3, 1});  // someone else's spot
        f.w.Seconds(1.0f);
        EXPECT_EQ(f.w->Find("Canvas/Hook/Ball"), nullptr);
    }
}
