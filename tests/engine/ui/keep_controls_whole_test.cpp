// A scroll view opens, and takes each new screen shape, with no control cut by the edge of what
// shows: it moves its content the least it can, within its edges, and not at all when nothing is
// cut.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "TestWorld.h"
#include "engine/input/Input.h"
#include "engine/ui/ScrollRect.h"

namespace clover {
namespace {

using test::TestWorld;

// Takes taps on its object's collider, as the game's tappable pictures do.
class Tapped : public Component {
  public:
    static void Describe(TypeBuilder<Tapped>&) {}
    void OnMouseDown() override {}
};

// A horizontal view `viewWidth` canvas units wide, centred on the screen, over content 3000 wide
// whose left edge lies `contentX` from the view's centre, holding `controls` (JSON objects).
std::string Scene(float viewWidth, float contentX, const std::string& controls,
                  const std::string& overView = "", bool keep = true) {
    return fmt::format(
        R"({{"objects": [
  {{"name": "Canvas", "components": [{{"type": "Canvas"}}], "children": [
    {{"name": "Scroll", "size": [{}, 400], "components": [{{"type": "Image"}},
        {{"type": "ScrollRect", "content": "Canvas/Scroll/Content", "vertical": false,
          "movementType": "Clamped", "keepControlsWhole": {}}}],
     "children": [{{"name": "Content", "position": [{}, 0], "size": [3000, 400], "pivot": [0, 0.5],
        "children": [{}]}}]}}{}]}}]}})",
        viewWidth, keep ? "true" : "false", contentX, controls, overView);
}

// A control whose left side lies at `left` in the content, 200 wide unless told.
std::string Control(const char* name, float left, float width = 200, bool button = true) {
    return fmt::format(
        R"({{"name": "{}", "position": [{}, 0], "size": [{}, 200], "pivot": [0, 0.5],
            "components": [{{"type": "{}"}}]}})",
        name, left, width, button ? "Button" : "Tapped");
}

void RegisterTapped(World& w) {
    w.types().Add<Tapped>("Tapped");
}

float ContentX(TestWorld& w) {
    return w.Obj("Canvas/Scroll/Content").transform().localPosition().x;
}

TEST(KeepControlsWhole, TheContentMovesTheLeastWithinItsEdgesSoNoControlIsCut) {
    struct Case {
        const char* what;
        float contentX;  // the view shows -500..500
        std::string controls;
        float moved;
        bool keep = true;
    };
    const Case cases[] = {
        {"nothing cut: stays", -500, Control("A", 1050), 0},
        {"across the right edge, nearer out", -600, Control("A", 1050), 50},
        {"across the right edge, in as near as out: out", -600, Control("A", 1000), 100},
        {"across the left edge, a tapped picture", -700, Control("A", 150, 200, false), 50},
        {"out would pass the content's left edge: in", -500, Control("A", 950), -150},
        {"in as near as it goes would cut another: further", -500,
         Control("A", 950) + "," + Control("B", 100, 100), -200},
        {"wider than the view: never whole, counts for nothing", -600, Control("A", 0, 1200), 0},
        {"told not to", -600, Control("A", 1050), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w{Scene(1000, c.contentX, c.controls, "", c.keep), RegisterTapped};
        w.Frames(2);
        EXPECT_NEAR(ContentX(w), c.contentX + c.moved, 1e-2);
        w.Seconds(1);  // and rests there
        EXPECT_NEAR(ContentX(w), c.contentX + c.moved, 1e-2);
    }
}

// A control that stays over the view (a travel button) never gets a scrolled one under it.
TEST(KeepControlsWhole, NoMovePutsAControlUnderOneThatStaysOverTheView) {
    const std::string hud =
        R"(, {"name": "Hud", "position": [10, 0], "size": [220, 200], "components": [
            {"type": "Image"}, {"type": "Button"}]})";
    // A lies across the right edge (view 350..550); in by 50 would put B (150..250) under the
    // button at -100..120, so out it goes.
    TestWorld w{Scene(1000, -700, Control("A", 1050) + "," + Control("B", 850, 100), hud)};
    w.Frames(2);
    EXPECT_NEAR(ContentX(w), -700 + 150, 1e-2);
}

// The screen narrower than the view cuts what shows; a new shape moves the content again.
TEST(KeepControlsWhole, ANewScreenShapeMovesTheContentAgain) {
    // A 1600-wide view; at 16:9 all of it shows, at 4:3 only -720..720.
    TestWorld w{Scene(1600, -800, Control("A", 1400))};  // A at view 600..800
    w.Frames(2);
    EXPECT_NEAR(ContentX(w), -800, 1e-2);
    w->GetService<Input>()->SetScreenSize({1024, 768});
    w.Frames(2);
    EXPECT_NEAR(ContentX(w), -800 - 80, 1e-2);  // in by 80 (out would take 120)
    w->GetService<Input>()->SetScreenSize({1920, 1080});
    w.Frames(2);
    EXPECT_NEAR(ContentX(w), -800 - 80, 1e-2);  // it cuts nothing there: it stays
}

}  // namespace
}  // namespace clover
