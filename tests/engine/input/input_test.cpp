/*
 * Feeds scripted presses, finger events and mirrored mouse events into Input and checks the state
 * it shows after each frame. Events queue up in the pointer source and take effect when the next
 * frame runs, so each test pushes events, steps the world and then reads. The last test follows a
 * press further, first to the UI callbacks and then to the colliders, whose probes log the clicks.
 */
#include <gtest/gtest.h>

#include "../physics/ContactProbe.h"
#include "TestWorld.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"

using namespace clover;
using namespace clover::test;

namespace {

// Bundles a world with its Input and a scripted source. Both pointers are borrowed from the world,
// so they last only as long as w.
struct PointerWorld {
    explicit PointerWorld(const std::string& scene = R"({"objects": []})")
        : w(scene, RegisterContactProbe) {
        input = w->GetService<Input>();
        pointer = &input->UseSource<ScriptedPointer>();
    }
    void Frame() { w.Frames(1, 0.02f); }
    TestWorld w;
    Input* input;
    ScriptedPointer* pointer;
};

void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

}  // namespace

TEST(Pointer, PressMoveReleaseAndTheBackKey) {
    PointerWorld p(
        R"({"objects": [{"name": "Cam", "position": [2, 0], "components": [{"type": "Camera"}]}]})");
    Input& in = *p.input;
    // Press takes world units. The point (1,2) lies 1 left of and 2 above the camera at (2,0); at
    // 100 pixels per unit that is 100 left and 200 up from the centre (960,540), with screen y
    // growing downwards.
    p.pointer->Press({1, 2});
    p.Frame();
    EXPECT_TRUE(in.held());
    EXPECT_TRUE(in.wentDown());
    EXPECT_FALSE(in.wentUp());
    ExpectNear(in.worldPosition(), {1, 2});
    // 1080 pixels show 10.8 world units around the camera at x = 2.
    ExpectNear(in.screenPosition(), {960 - 100, 540 - 200});
    p.pointer->MoveScreen({960, 540});
    p.Frame();
    EXPECT_TRUE(in.held());
    EXPECT_FALSE(in.wentDown());
    ExpectNear(in.worldPosition(), {2, 0});
    p.pointer->Release();
    p.pointer->Back();
    p.Frame();
    EXPECT_FALSE(in.held());
    EXPECT_TRUE(in.wentUp());
    EXPECT_TRUE(in.backWentDown());
    // The last position stays readable after the release.
    ExpectNear(in.worldPosition(), {2, 0});
    p.Frame();
    // Down, up and back are edges that last one frame; this frame had no events, so all are gone.
    EXPECT_FALSE(in.wentUp() || in.backWentDown() || in.held());
    // A tap inside one frame: down and up both seen, nothing held.
    in.SetScreenSize({1000, 500});
    // The screen is now 1000 by 500, so this pixel is its centre and maps to the camera's own
    // position.
    p.pointer->PressScreen({500, 250});
    p.pointer->ReleaseScreen({500, 250});
    p.Frame();
    EXPECT_TRUE(in.wentDown() && in.wentUp());
    EXPECT_FALSE(in.held());
    ExpectNear(in.worldPosition(), {2, 0});
}

TEST(Pointer, FingersWithAndWithoutMultiTouch) {
    PointerWorld p;
    Input& in = *p.input;
    in.SetMultiTouch(false);
    p.pointer->FingerDown(1, {100, 100});
    p.pointer->FingerDown(2, {800, 800});  // ignored: only the first finger counts
    p.Frame();
    EXPECT_EQ(in.pointerCount(), 1);
    p.pointer->FingerMove(2, {900, 900});
    p.pointer->FingerUp(1, {110, 100});
    p.Frame();
    EXPECT_TRUE(in.wentUp());
    EXPECT_FALSE(in.held());
    // A release carries a position too, and it becomes the final one.
    ExpectNear(in.screenPosition(), {110, 100});
    // Finger 1 is up by now, yet finger 2 does not take its place, because it was ignored when it
    // went down.
    p.pointer->FingerMove(2, {700, 700});
    p.pointer->FingerUp(2, {700, 700});  // never counted, so it never lifts
    p.Frame();
    EXPECT_FALSE(in.wentUp() || in.held());
    ExpectNear(in.screenPosition(), {110, 100});

    // With multi-touch on, the oldest finger still down takes over when the primary lifts.
    in.SetMultiTouch(true);
    p.pointer->FingerDown(3, {100, 100});
    p.pointer->FingerDown(4, {800, 800});
    p.Frame();
    EXPECT_EQ(in.pointerCount(), 2);
    p.pointer->FingerUp(3, {100, 100});
    p.Frame();
    EXPECT_TRUE(in.held());
    // Handing over to finger 4 is no release: the pointer stays held and its position jumps to
    // that finger. Only the last lift counts as going up.
    EXPECT_FALSE(in.wentUp());
    ExpectNear(in.screenPosition(), {800, 800});
    p.pointer->FingerUp(4, {800, 800});
    p.Frame();
    EXPECT_TRUE(in.wentUp());
}

TEST(Pointer, TouchCopiedAsAMouseEventCountsOnce) {
    PointerWorld p;
    p.input->SetMultiTouch(true);
    p.pointer->FingerDown(7, {300, 300});
    PointerEvent copy;
    copy.type = PointerEvent::Type::Down;
    copy.position = {300, 300};
    // Marks the event as a mouse copy of a touch. Multi-touch is on, so without this mark being
    // heeded the copy could count as a second pointer.
    copy.mirrored = true;
    p.pointer->Push(copy);
    p.Frame();
    EXPECT_EQ(p.input->pointerCount(), 1);
    p.pointer->FingerUp(7, {300, 300});
    copy.type = PointerEvent::Type::Up;
    p.pointer->Push(copy);
    p.Frame();
    EXPECT_TRUE(p.input->wentUp());
    EXPECT_FALSE(p.input->held());
}

// A press goes to the UI first; what the UI does not take clicks the topmost collider's object.
TEST(Pointer, ClicksReachTheUiFirstThenTheTopmostCollider) {
    PointerWorld p(R"({"objects": [
        {"name": "Back", "components": [{"type": "BoxCollider2D", "size": [4, 4]}, {"type": "ContactProbe"}]},
        {"name": "Front", "components": [{"type": "BoxCollider2D", "isTrigger": true}, {"type": "ContactProbe"}]},
        {"name": "Sleepy", "position": [5, 0], "components": [{"type": "BoxCollider2D"}, {"type": "ContactProbe", "enabled": false}]}
    ]})");
    std::vector<std::string> ui;
    // The first callback answers whether the UI takes the press, and it records the press either
    // way. The other two only listen. All three write to the local list by reference, so no frame
    // may run once it is gone.
    p.input->SetTargets({[&](Vec2 at) {
                             ui.push_back(fmt::format("down {}", at.x));
                             return at.x < -1;  // a button on the left
                         },
                         [&](Vec2 at) { ui.push_back(fmt::format("move {}", at.x)); },
                         [&](Vec2 at) { ui.push_back(fmt::format("up {}", at.x)); }});
    // Reading the notes also clears the captured log, so each check sees only the clicks since the
    // one before.
    auto notes = [&] { return TakeNotes(p.w.world()); };

    p.pointer->Press({0, 0});
    p.Frame();
    // Back lies under the same point, but only the topmost object hears the click.
    EXPECT_EQ(notes(), Notes{"Front MouseDown"});
    p.pointer->Move({1, 0});
    // Two moves in one frame reach the UI as one, with the last position. The UI hears moves and
    // the release even though it did not take the press.
    p.pointer->Move({1.5f, 0});
    p.Frame();
    p.pointer->Release();
    p.Frame();
    EXPECT_EQ(ui, (std::vector<std::string>{"down 0", "move 1.5", "up 1.5"}));
    ui.clear();

    p.pointer->Press({-1.5f, 0});  // over Back, but the UI takes it
    p.pointer->Release();
    p.Frame();
    EXPECT_EQ(notes(), Notes{});
    EXPECT_EQ(ui, (std::vector<std::string>{"down -1.5", "up -1.5"}));

    p.pointer->Press({5, 0});  // a disabled component hears no click
    p.pointer->Release();
    // Two whole taps fit in one frame, and each is looked up at its own position.
    p.pointer->Press({9, 9});  // nothing there
    p.pointer->Release();
    p.Frame();
    EXPECT_EQ(notes(), Notes{});
}
