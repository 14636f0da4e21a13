#include <gtest/gtest.h>

#include "engine/ui/FillGeometry.h"
#include "engine/ui/Text.h"
#include "items/ItemScene.h"
#include "locations/barn/WeightMachine.h"

using namespace clover;
using namespace clover::test;

namespace {

// The machine's plate spans canvas x -100..300 with its top at world y 0 (the machine's
// rectangle, 40 high, is centred 20 below); its trigger reaches up above it. `onIt` are items
// already on it.
std::string Machine(const std::string& onIt = "") {
    return R"({"name": "Readout", "components": [{"type": "Text", "text": "-"}]},
      {"name": "Machine", "tag": "PickingSpot", "position": [100, -20], "size": [400, 40], "components": [
        {"type": "BoxCollider2D", "size": [400, 300], "offset": [0, 130], "isTrigger": true},
        {"type": "WeightMachine", "weightText": "Canvas/Readout"}], "children": [)" +
           onIt + "]}";
}

struct MachineFixture : ItemFixture {
    explicit MachineFixture(const std::string& items, const std::string& onIt = "")
        : ItemFixture(ItemScene(items, Machine(onIt))) {}
    WeightMachine& machine() { return *Obj("Canvas/Machine").GetComponent<WeightMachine>(); }
    std::string Readout() { return Obj("Canvas/Readout").GetComponent<Text>()->text; }
    // The readout after each of `frames` frames.
    std::vector<std::string> Count(int frames) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            // The frame runs before the readout is taken, so the first entry is what shows one
            // frame after the press.
            w.Frames(1);
            seen.push_back(Readout());
        }
        return seen;
    }
};

std::string ThreeOnIt() {
    return Item("A", -100, 0) + "," + Item("B", 0, 0) + "," + Item("C", 100, 0);
}

}  // namespace

TEST(WeightMachine, ADroppedItemSitsOnThePlate) {
    MachineFixture f(Item("Jar", -600, -300));
    f.Drag("Canvas/Items/Jar", {1.5f, 0.8f});
    f.w.Seconds(1.0f);
    GameObject& jar = f.Obj("Canvas/Machine/Jar");
    const Transform& t = jar.transform();
    const float bottom = UiRect::Around(t.sizeDelta(), t.pivot()).Through(t.WorldMatrix()).min.y;
    EXPECT_NEAR(bottom, 0, 0.01f) << "the bottom of its picture on the plate";
    EXPECT_NEAR(jar.transform().position().x, 1.5f, 0.05f)
        << "it stays where it was dropped along the plate";
    EXPECT_TRUE(f.Ground("Canvas/Machine/Jar").isGrounded);
    EXPECT_EQ(jar.GetComponent<Body2D>()->gravityScale(), 0);
    EXPECT_TRUE(jar.GetComponent<Collider2D>()->isTrigger());
    EXPECT_TRUE(f.w.Logged("Start Weight"));
    // Picked up again, it leaves the machine.
    f.Drag("Canvas/Machine/Jar", {-6, -3});
    f.w.Seconds(1);
    EXPECT_EQ(f.ChildNames("Canvas/Machine"), "");
}

TEST(WeightMachine, AnEmptyMachineShowsZeroAtOnce) {
    MachineFixture f("");
    f.machine().Weighting();
    EXPECT_EQ(f.Readout(), "0");
    EXPECT_EQ(f.Count(3), std::vector<std::string>(3, "0"));
}

TEST(WeightMachine, TheReadoutCountsUpAndShowsTwentyFivePerChild) {
    MachineFixture f("", ThreeOnIt());
    f.machine().Weighting();
    std::vector<std::string> expected;
    // The numbers 0 to 18 fill 19 frames and the total takes the 20th: 3 children * 25 = 75.
    for (int i = 0; i <= 18; ++i) expected.push_back(std::to_string(i));
    expected.push_back("75");  // 19 is written and replaced in the same frame
    EXPECT_EQ(f.Count(20), expected);
    EXPECT_EQ(f.Count(2), std::vector<std::string>(2, "75"));
}

TEST(WeightMachine, ItemsTakenOffMidCountStillCountAndTheLaterPressWins) {
    MachineFixture f("", ThreeOnIt());
    f.machine().Weighting();
    f.w.Frames(5);
    f.w->Destroy(f.Obj("Canvas/Machine/A"));
    // With the 5 frames before it this makes 22, past the 20 a count needs. Two items are left,
    // which would be 50, but the press saw three.
    f.w.Frames(17);
    EXPECT_EQ(f.Readout(), "75") << "the count was taken at the press";
    // Two presses close together, with an item taken off between them: both counts run, the
    // later one ends last.
    f.machine().Weighting();
    f.w.Frames(3);
    f.w->Destroy(f.Obj("Canvas/Machine/B"));
    // This frame lets the removal of B take effect before the next press counts the children. The
    // earlier count (B and C, 50) ends 16 frames after that press and the later one (C alone, 25)
    // after 20, so 25 frames see both finish.
    f.w.Frames(1);
    f.machine().Weighting();
    f.w.Frames(25);
    EXPECT_EQ(f.Readout(), "25") << "the earlier count's 50 is overwritten by the later one";
}
