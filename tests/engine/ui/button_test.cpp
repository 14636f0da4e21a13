/*
 * Presses and releases at world points and checks which of them become button clicks. Most tests
 * hand the points straight to UiPointer through Fixture; the collider test goes through Input with
 * a scripted pointer, so that UI and colliders compete for the same press. A click runs the
 * button's scene bindings on the Receiver's Probe, whose count and log lines show what arrived.
 * Bindings that do not fit are looked for both when the scene loads and when the button is
 * clicked.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TestWorld.h"
#include "engine/core/Probe.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiPointer.h"

namespace clover {
namespace {

using test::Probe;
using test::TestWorld;

// Canvas units; the canvas scales them by 0.01, so the button spans world x -1..1, y -0.5..0.5,
// its label x -0.5..0.5, and the cover x 0.5..1.5 lies over the button's right end.
const char* kScene = R"({"objects": [
  {"name": "Receiver", "components": [{"type": "Probe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "size": [1920, 1080], "components": [{"type": "Image"}]},
    {"name": "Btn", "size": [200, 100], "components": [{"type": "Image"}, {"type": "Button", "onClick": [
        {"target": "Receiver", "operation": "Add", "argument": 2},
        {"target": "Receiver", "operation": "Say", "argument": "hi"},
        {"target": "Receiver", "operation": "Ping"}]}],
     "children": [{"name": "Label", "size": [100, 50], "components": [{"type": "Image"}]}]},
    {"name": "Cover", "position": [100, 0], "size": [100, 100], "components": [{"type": "Image"}]}]}]})";

// The Probe type is registered through the world's constructor because the scene names it. The
// references point into the world, so the world comes first.
struct Fixture {
    TestWorld w{kScene, test::RegisterProbe};
    UiPointer& ui = *w->GetService<UiPointer>();
    Button& button = *w.Obj("Canvas/Btn").GetComponent<Button>();
    // The first binding adds 2 per click, so half the count is the number of clicks.
    int Clicks() { return w.Obj("Receiver").GetComponent<Probe>()->count / 2; }
    // Press, one frame held, release; returns whether the UI took the press.
    bool Tap(Vec2 press, Vec2 release) {
        // Whether the UI takes a press is settled here; where the release falls decides only about
        // the click.
        bool taken = ui.PointerDown(press);
        w.Frames(1);
        ui.PointerUp(release);
        w.Frames(1);
        return taken;
    }
};

// The label has a picture but no button, so a press on it counts for the button it belongs to. At
// (0.8, 0) button and cover overlap and the cover wins; having no button, it takes no press and
// lets no click through. The point (-3, 0) is on the background, which behaves the same way.
TEST(Button, ClickNeedsPressAndReleaseOverTheTopmostPicture) {
    struct Case {
        const char* name;
        Vec2 press, release;
        bool taken;
        int clicks;
    } cases[] = {
        {"press and release on the button", {-0.7f, 0}, {-0.7f, 0}, true, 1},
        {"on its label, released elsewhere on it", {0, 0}, {-0.7f, 0.3f}, true, 1},
        {"released off the button", {-0.7f, 0}, {-3, 0}, true, 0},
        {"pressed off, released on it", {-3, 0}, {-0.7f, 0}, false, 0},
        {"under another picture", {0.8f, 0}, {0.8f, 0}, false, 0},
        {"released under another picture", {-0.7f, 0}, {0.8f, 0}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so the count starts at 0.
        Fixture f;
        EXPECT_EQ(f.Tap(c.press, c.release), c.taken);
        EXPECT_EQ(f.Clicks(), c.clicks);
        EXPECT_EQ(f.w.Errors(), 0);
    }
}

// The press at x = -0.7 lies left of the label, which ends at -0.5. On the label, the label's own
// picture would still be hit even with the button's picture switched off as a target.
TEST(Button, DisabledInactiveOrNotInteractableDoesNothing) {
    struct Case {
        const char* name;
        std::function<void(Fixture&)> change;
        bool taken;  // a button that is there but not interactable still covers what is under it
    } cases[] = {
        {"component disabled", [](Fixture& f) { f.button.SetEnabled(false); }, false},
        {"object inactive", [](Fixture& f) { f.button.gameObject().SetActive(false); }, false},
        {"not interactable", [](Fixture& f) { f.button.interactable = false; }, true},
        {"picture not a raycast target",
         [](Fixture& f) { f.button.GetComponent<Image>()->raycastTarget = false; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        c.change(f);
        EXPECT_EQ(f.Tap({-0.7f, 0}, {-0.7f, 0}), c.taken);
        EXPECT_EQ(f.Clicks(), 0);
    }
}

TEST(Button, BindingsCallNamedOperationsWithTheirArgumentThenListeners) {
    Fixture f;
    int heard = 0;
    // The returned id is the only way used here to take the listener off again.
    int id = f.button.AddListener([&] { ++heard; });
    f.Tap({-0.7f, 0}, {-0.7f, 0});
    EXPECT_EQ(f.w.Obj("Receiver").GetComponent<Probe>()->count, 2);
    EXPECT_TRUE(f.w.Logged("probe:Say hi"));
    EXPECT_TRUE(f.w.Logged("probe:Ping"));
    EXPECT_EQ(heard, 1);
    f.button.RemoveListener(id);
    f.Tap({-0.7f, 0}, {-0.7f, 0});
    EXPECT_EQ(heard, 1);
    // Removing the listener leaves the scene bindings alone: the second tap still reached the
    // Receiver.
    EXPECT_EQ(f.Clicks(), 2);
}

TEST(Button, ShrinksSlightlyWhileHeld) {
    Fixture f;
    f.ui.PointerDown({-0.7f, 0});
    f.w.Frames(1);
    EXPECT_FLOAT_EQ(f.button.transform().localScale().x, 0.95f);
    // Released away from the button, so there is no click, yet the size returns at once without
    // another frame. Otherwise a cancelled press would leave the button small.
    f.ui.PointerUp({-3, 0});
    EXPECT_EQ(f.button.transform().localScale(), Vec3(1, 1, 1));
}

// Counts presses on its object's collider.
class MouseProbe : public Component {
  public:
    int downs = 0;
    // It has no fields to fill from scene data; the type name alone is enough there.
    static void Describe(TypeBuilder<MouseProbe>&) {}
    void OnMouseDown() override { ++downs; }
};

TEST(Button, ButtonOnTopTakesThePressBeforeTheColliderUnderIt) {
    // A collider spanning world -1..1 both ways, behind the button (world y -0.5..0.5).
    std::string scene = kScene;
    // Goes in right after the first bracket, which opens the list of objects, hence the comma at
    // the end. The box stands outside the canvas, so its size is in world units.
    scene.insert(scene.find('[') + 1, R"({"name": "Box", "components": [
        {"type": "BoxCollider2D", "size": [2, 2]}, {"type": "MouseProbe"}]},)");
    TestWorld w(scene, [](World& world) {
        test::RegisterProbe(world);
        world.types().Add<MouseProbe>("MouseProbe");
    });
    auto& pointer = w->GetService<Input>()->UseSource<ScriptedPointer>();
    int& downs = w.Obj("Box").GetComponent<MouseProbe>()->downs;
    auto tap = [&](Vec2 at) {
        // The scripted pointer is read by the world's input, so press and release each get a frame
        // of their own to be noticed.
        pointer.Press(at);
        w.Frames(1);
        pointer.Release(at);
        w.Frames(1);
    };
    tap({-0.7f, 0});  // on the button
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(w.Obj("Receiver").GetComponent<Probe>()->count, 2);
    tap({-0.7f, 0.8f});  // on the background picture only: not a button, so the collider gets it
    EXPECT_EQ(downs, 1);
    w.Obj("Canvas/Btn").GetComponent<Button>()->SetEnabled(false);
    // The same point as the first tap, but with the button disabled nothing stands before the
    // collider any more.
    tap({-0.7f, 0});
    EXPECT_EQ(downs, 2);
}

// A binding with an unknown operation or an unfit argument does not stop the scene from loading.
// It is reported with its place in the list, so the scene's author can find it.
TEST(Button, UnfitBindingsAreErrorLinesAtLoadAndAtClick) {
    TestWorld w(R"({"objects": [{"name": "Receiver", "components": [{"type": "Probe"}]},
      {"name": "Btn", "components": [{"type": "Image"}, {"type": "Button", "onClick": [
        {"target": "Receiver", "operation": "Nope"},
        {"target": "Receiver", "operation": "Say", "argument": 3},
        {"target": "Receiver", "operation": "Add", "argument": 1}]}]}]})",
                test::RegisterProbe);
    EXPECT_TRUE(w.Logged(
        "Button on \"Btn\": onClick[0] no component of \"Receiver\" has the operation \"Nope\""));
    EXPECT_TRUE(
        w.Logged("Button on \"Btn\": onClick[1] argument 3 does not fit \"Say\" on \"Receiver\""));
    EXPECT_EQ(w.Errors(), 2);
    // Called directly, so no canvas or pointer is needed. Both bad bindings are reported again,
    // which makes 4, and neither keeps the third from running.
    w.Obj("Btn").GetComponent<Button>()->Click();
    EXPECT_EQ(w.Errors(), 4);
    EXPECT_EQ(w.Obj("Receiver").GetComponent<Probe>()->count, 1);  // the good binding still runs
}

// A list is no form an argument can have, whatever the operation, so loading itself fails. The 3
// given to "Say" in the test above has a valid form and merely does not suit that operation.
TEST(Button, ArgumentOfAnotherShapeIsALoadError) {
    std::string error = test::LoadError(
        R"({"objects": [{"name": "B", "components": [{"type": "Button", "onClick": [
            {"target": "B", "operation": "Click", "argument": [1, 2]}]}]}]})");
    // The message has to name the exact field, not just the component.
    EXPECT_NE(error.find("onClick[0].argument"), std::string::npos) << error;
}

}  // namespace
}  // namespace clover
