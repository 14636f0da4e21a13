/*
 * Plays out, with a scripted pointer, what happens to items dropped into a bin and to a log struck
 * by a hammer on a chopping spot. Small JSON builders supply the bin, the spot and the hammer; the
 * tests put them in a fresh ItemFixture, drag items to world positions and step time between
 * checks. Object paths carry much of the evidence: an item sits under Canvas/Bin or
 * Canvas/Chop/Log while it is handled and under Canvas/Items when it is free. Waits add up within
 * a test, so changing one shifts the later checks against the timed jump, shrink and clip.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/ui/Image.h"
#include "items/ShelfColliderController.h"
#include "locations/farm/FarmScene.h"

using namespace clover;
using namespace clover::test;

namespace {
// A bin at canvas (400, -100) whose first child marks the bottom inside it.
const std::string kBin =
    R"({"name": "Bin", "tag": "PickingSpot", "position": [400, -100], "components": [
    {"type": "BinColliderHandler"}, {"type": "BoxCollider2D", "size": [200, 200], "isTrigger": true}],
    "children": [{"name": "Inside", "position": [0, -40]}]})";

// A chopping spot at canvas (0, 200), above the band, with a piece of wood (or anything) on it.
std::string Chopping(const std::string& piece) {
    // The box is solid, 240 by 40, so in world units it spans x -1.2 to 1.2 and y 1.8 to 2.2; the
    // tools are let go at y 2.2, on its upper edge. The piece is a child at local (0, 0), so the
    // spot holds it from the start.
    return R"({"name": "Chop", "tag": "PickingSpot", "position": [0, 200], "components": [
        {"type": "ShelfColliderController"}, {"type": "BoxCollider2D", "size": [240, 40]}], "children": [)" +
           FarmItem(piece, 0, 0) + "]}";
}
// With automatic play off the clip runs only once something starts it, so IsPlaying() tells a
// working hammer from an idle one.
const std::string kHammerClip =
    R"({"type": "Animation", "clip": "HammerWork", "playAutomatically": false})";
// Starts at canvas y -300, inside the ground band; canCutLog stays set even when the clip is left
// out.
std::string Hammer(const std::string& name, float x, bool withClip = true) {
    return FarmItem(name, x, -300, R"("canCutLog": true)", withClip ? kHammerClip : "");
}
}  // namespace

TEST(Bin, AnItemJumpsInShrinksAwayAndGrowsBackAtHome) {
    ItemFixture f(FarmScene(FarmItem("Ball", -300, -300), kBin));
    const Vec3 home = f.Obj("Canvas/Items/Ball").transform().localPosition();
    f.Drag("Canvas/Items/Ball", {4, -1});
    f.w.Seconds(1.05f);
    // The ball is a child of the bin by now, so its local y can be compared directly with the -40
    // of the Inside marker.
    GameObject& ball = f.Obj("Canvas/Bin/Ball");
    EXPECT_NEAR(ball.transform().localPosition().y, -40, 1.0)
        << "at the bottom of the bin within 1 s";
    EXPECT_FALSE(ball.GetComponent<Collider2D>()->enabled());
    EXPECT_EQ(Requests(f, "Play", "Bin"), 1);

    f.w.Seconds(0.55f);  // the shrink is over at 1.5 s: home at once, invisible
    // The ball is under Items again while its scale is still zero, so the move home is not seen.
    GameObject& back = f.Obj("Canvas/Items/Ball");
    EXPECT_EQ(back.transform().localPosition().x, home.x);
    EXPECT_NEAR(back.transform().localScale().x, 0, 1e-4);
    f.w.Seconds(1.8f);  // 3.4 s: still waiting
    EXPECT_NEAR(back.transform().localScale().x, 0, 1e-4);
    f.w.Seconds(0.8f);  // grown back over 0.5 s from 3.5 s
    EXPECT_NEAR(back.transform().localScale().x, 1, 1e-4);
    EXPECT_TRUE(back.GetComponent<Collider2D>()->enabled());
    EXPECT_TRUE(back.GetComponent<Collider2D>()->isTrigger());
    EXPECT_TRUE(back.transform().GetChild(0)->gameObject().GetComponent<Image>()->enabled())
        << "shadow shown";
    EXPECT_EQ(Requests(f, "Play", "Bin"), 1) << "one jump per drop";
}

TEST(Bin, ADollarNoteStaysInTheBin) {
    ItemFixture f(FarmScene(FarmItem("DollarNote_1", -300, -300), kBin));
    f.Drag("Canvas/Items/DollarNote_1", {4, -1});
    // Six seconds is well past the 4 s at which the ball above is home at full size, so a note
    // that came back would fail the lookup under the bin.
    f.w.Seconds(6.0f);
    GameObject& note = f.Obj("Canvas/Bin/DollarNote_1");
    EXPECT_NEAR(note.transform().localScale().x, 0, 1e-4);
}

TEST(Bin, AnItemThatWasNotJustDroppedIsIgnored) {
    ItemFixture f(FarmScene(FarmItem("Ball", -300, -300) + "," + FarmItem("Cup", 300, -300), kBin));
    // Gives the scene an earlier drop, away from the bin, before Cup passes over it.
    f.Drag("Canvas/Items/Ball", {-3, -3});
    // Carried over the bin and away again: only a drop counts.
    Vec2 from = f.WorldOf("Canvas/Items/Cup");
    f.pointer->Press(from);
    f.w.Frames(2);
    f.pointer->Move({4, -1});
    f.w.Frames(10);
    f.pointer->Move({6, -3});
    f.w.Frames(3);
    // World x 6 lies outside the bin, which spans x 3 to 5, so Cup's own drop does not count for
    // it either.
    f.pointer->Release({6, -3});
    f.w.Seconds(1.0f);
    // The one child is the Inside marker; a captured Cup would make it two.
    EXPECT_EQ(f.Obj("Canvas/Bin").transform().childCount(), 1);
    EXPECT_EQ(Requests(f, "Play", "Bin"), 0);
}

TEST(LogCutting, AHammerSplitsTheLogAndTheHalvesJumpApartAndFall) {
    ItemFixture f(FarmScene(Hammer("Hammer", -300), Chopping("Log")));
    auto& spot = *f.Obj("Canvas/Chop").GetComponent<ShelfColliderController>();
    // The log is a child from the start, so the spot must count as busy before any tool arrives;
    // without that the later change to false would prove nothing.
    ASSERT_TRUE(spot.isBusy);
    f.Drag("Canvas/Items/Hammer", {0.3f, 2.2f});
    f.w.Frames(3);
    EXPECT_TRUE(f.w.Logged("FoundLog"));
    GameObject& hammer = f.Obj("Canvas/Chop/Log/Hammer");
    EXPECT_TRUE(hammer.GetComponent<Animation>()->IsPlaying());
    EXPECT_FALSE(f.Obj("Canvas/Chop").GetComponent<Collider2D>()->enabled());
    EXPECT_EQ(f.drag().recenetDropObject.Get(), nullptr) << "the hammer claims the drop";
    EXPECT_EQ(Requests(f, "Play", "HammerHit"), 1);

    // The last event ends the blows and clears isBusy, but the halves are still jumping; the
    // spot's collider is checked for being open only after that.
    f.w.Seconds(1.3f);  // the clip's last event
    EXPECT_EQ(Requests(f, "Stop", "HammerHit"), 1);
    EXPECT_FALSE(spot.isBusy);
    EXPECT_FALSE(f.Obj("Canvas/Chop").GetComponent<Collider2D>()->isTrigger());
    EXPECT_FALSE(f.Obj("Canvas/Chop/Log").GetComponent<Image>()->enabled())
        << "the uncut log is hidden";
    EXPECT_EQ(f.Obj("Canvas/Items/Hammer").transform().localEulerAngles().z, 0)
        << "dropped back upright";

    // In world units the halves go from (0, 2) to x 2.23 and -2.23, and to y 2 - 1.5 = 0.5.
    f.w.Seconds(0.52f);  // the jumps are over: 223 left and right, 150 down
    Vec2 left = f.WorldOf("Canvas/Items/FirewoodLeft");
    Vec2 right = f.WorldOf("Canvas/Items/FirewoodRight");
    EXPECT_NEAR(right.x, 2.23f, 0.05f) << "the first half jumps right";
    EXPECT_NEAR(left.x, -2.23f, 0.05f);
    EXPECT_NEAR(right.y, 0.5f, 0.1f);
    EXPECT_EQ(f.w->Find("Canvas/Chop/Log"), nullptr) << "the uncut log is gone";
    EXPECT_TRUE(f.Obj("Canvas/Chop").GetComponent<Collider2D>()->enabled());

    // Time enough for all three to fall from the spot's height and settle between the band's
    // limits, y -4 and -2.
    f.w.Seconds(3.0f);
    for (const char* path :
         {"Canvas/Items/FirewoodLeft", "Canvas/Items/FirewoodRight", "Canvas/Items/Hammer"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(f.Ground(path).isGrounded);
        float y = f.WorldOf(path).y;
        EXPECT_LT(y, -2.0f);
        EXPECT_GT(y, -4.0f);
    }
    EXPECT_NEAR(f.WorldOf("Canvas/Items/Hammer").x, 0.3f, 0.05f)
        << "the hammer falls straight down";
    EXPECT_EQ(f.w.Errors(), 0);
}

TEST(LogCutting, ASecondHammerFindsNothingToWorkOn) {
    ItemFixture f(FarmScene(Hammer("Hammer", -300) + "," + Hammer("Mallet", 300), Chopping("Log")));
    f.Drag("Canvas/Items/Hammer", {0.3f, 2.2f});
    // Let go while the first hammer is still at work, with the spot's collider switched off.
    f.Drag("Canvas/Items/Mallet", {-0.3f, 2.2f});
    f.w.Seconds(1.0f);
    EXPECT_EQ(LinesStartingWith(f.w.world(), "FoundLog").size(), 1u);
    EXPECT_FALSE(f.Obj("Canvas/Items/Mallet").GetComponent<Animation>()->IsPlaying());
    EXPECT_LT(f.WorldOf("Canvas/Items/Mallet").y, -2.0f) << "it falls to the ground";
    f.w.Seconds(2.0f);
    // The log itself is gone by now, otherwise the count would be five.
    EXPECT_EQ(f.w->FindObjectsOfType<GroundDetect>().size(), 4u) << "two hammers and two halves";
}

// The first two cases work; each of the others takes away one condition: the right piece, the
// canCutLog flag or the clip. The tool is called Tool, so its name cannot be what makes it work.
TEST(LogCutting, OnlyAHammerWithItsClipWorksOnlyALogOrBrick) {
    struct Case {
        const char* piece;
        bool canCut;
        bool clip;
        bool works;
    } cases[] = {
        {"Log", true, true, true},   {"Brick", true, true, true}, {"Vase", true, true, false},
        {"Log", false, true, false}, {"Log", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.piece) + (c.canCut ? " hammer" : " stick") +
                     (c.clip ? "" : " without clip"));
        std::string tool = FarmItem("Tool", -300, -300, c.canCut ? R"("canCutLog": true)" : "",
                                    c.clip ? kHammerClip : "");
        ItemFixture f(FarmScene(tool, Chopping(c.piece)));
        f.Drag("Canvas/Items/Tool", {0.3f, 2.2f});
        f.w.Frames(3);
        EXPECT_EQ(f.w.Logged("FoundLog"), c.works);
        // A working tool becomes a child of the piece it strikes, so the path and the log line
        // have to agree.
        EXPECT_EQ(f.w->Find(("Canvas/Chop/" + std::string(c.piece) + "/Tool").c_str()) != nullptr,
                  c.works);
    }
}

// Taking the hammer off its work, or the log from under it, stops the work: the sound stops, the
// log stays whole and the chopping spot opens again, so the next blow splits it.
TEST(LogCutting, TakingTheHammerOrTheLogAwayMidWorkLeavesTheWoodpileWorking) {
    struct Case {
        const char* what;
        const char* taken;  // what the child picks up half a second into the work
        Vec2 at;            // where it presses on it, world units from the log
    } cases[] = {
        {"the hammer", "Canvas/Chop/Log/Hammer", {0, 0}},
        {"the log", "Canvas/Chop/Log", {-0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemFixture f(FarmScene(Hammer("Hammer", -300), Chopping("Log")));
        auto& spot = *f.Obj("Canvas/Chop").GetComponent<ShelfColliderController>();
        Collider2D& spotCollider = *f.Obj("Canvas/Chop").GetComponent<Collider2D>();
        f.Drag("Canvas/Items/Hammer", {0.3f, 2.2f});
        f.w.Seconds(0.5f);
        ASSERT_NE(f.w->Find("Canvas/Chop/Log/Hammer"), nullptr);
        // Both presses are measured from the log at world (0, 2): offset (0, 0) lands on the
        // hammer over it, and (-0.5, 0) lands on the log clear of the hammer.
        const Vec2 press = f.WorldOf("Canvas/Chop/Log") + c.at;
        f.pointer->Press(press);
        f.w.Frames(2);
        f.pointer->Move({-4, 0});
        // Half a second plus 1.2 s passes the clip's last event at about 1.3 s, so a clip that had
        // kept running would have split the log by now.
        f.w.Seconds(1.2f);  // past the end of the clip, still held
        EXPECT_FALSE(f.Obj("Canvas/Items/Hammer").GetComponent<Animation>()->IsPlaying());
        EXPECT_EQ(Requests(f, "Stop", "HammerHit"), 1) << "the blows stop";
        EXPECT_TRUE(spotCollider.enabled()) << "the spot is open again";
        // The two are the hammer and the whole log; a split would have left three, the hammer and
        // two halves.
        EXPECT_EQ(f.w->FindObjectsOfType<GroundDetect>().size(), 2u) << "nothing split";
        f.pointer->Release({-4, 0});
        f.w.Seconds(2.0f);
        EXPECT_TRUE(f.Ground("Canvas/Items/Hammer").isGrounded) << "the hammer is on the grass";
        // Only the second case gets here; when the hammer was taken, the log never left the block.
        // From here on both cases are in the same state.
        if (f.w->Find("Canvas/Items/Log")) {  // the log goes back on its block
            f.Drag("Canvas/Items/Log", {0, 2.2f});
            f.w.Seconds(1.0f);
        }
        ASSERT_NE(f.w->Find("Canvas/Chop/Log"), nullptr);
        EXPECT_TRUE(spot.isBusy);

        f.Drag("Canvas/Items/Hammer", {0.3f, 2.2f});
        // Covers the clip, about 1.3 s, and the jumps of about half a second that follow it.
        f.w.Seconds(2.0f);
        EXPECT_EQ(f.w->Find("Canvas/Chop/Log"), nullptr) << "the next go splits the log";
        EXPECT_NE(f.w->Find("Canvas/Items/FirewoodLeft"), nullptr);
        EXPECT_EQ(f.w.Errors(), 0);
    }
}
