#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/core/Probe.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiPointer.h"

namespace clover {
namespace {

using test::TestWorld;

// A view 1000 × 400 canvas units (world x -5..5) over content 3000 wide, its left edge on the
// view's left edge; a button in the content is centred on world x 1.
const char* kScene = R"({"objects": [
  {"name": "Receiver", "components": [{"type": "Probe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Scroll", "size": [1000, 400], "components": [{"type": "Image"},
        {"type": "ScrollRect", "content": "Canvas/Scroll/Content", "vertical": false}],
     "children": [{"name": "Content", "position": [-500, 0], "size": [3000, 400], "pivot": [0, 0.5],
        "children": [{"name": "Btn", "position": [600, 0], "size": [200, 200], "components": [{"type": "Image"},
            {"type": "Button", "onClick": [{"target": "Receiver", "operation": "Ping"}]}]}]}]}]}]})";

struct Fixture {
    TestWorld w{kScene, test::RegisterProbe};
    UiPointer& ui = *w->GetService<UiPointer>();
    ScrollRect& scroll = *w.Obj("Canvas/Scroll").GetComponent<ScrollRect>();
    float ContentX() { return w.Obj("Canvas/Scroll/Content").transform().localPosition().x; }
    // Press at `from`, glide by `step` world units a frame for `frames` frames (still held).
    void Glide(Vec2 from, Vec2 step, int frames) {
        ui.PointerDown(from);
        w.Frames(1);
        for (int i = 1; i <= frames; ++i) {
            ui.PointerMove(from + step * static_cast<float>(i));
            w.Frames(1);
        }
    }
};

TEST(ScrollRect, DragMovesContentThenInertiaCarriesItAndSlowsDown) {
    Fixture f;
    f.Glide({-2, 0}, {-0.2f, 0}, 10);  // 2 world units = 200 canvas units to the left
    EXPECT_NEAR(f.ContentX(), -700, 1e-3);
    EXPECT_TRUE(f.scroll.dragging());
    f.ui.PointerUp({-4, 0});
    f.w.Frames(1);
    EXPECT_LT(f.scroll.velocity().x, -100);
    float afterRelease = f.ContentX();
    f.w.Seconds(5);
    EXPECT_LT(f.ContentX(), afterRelease - 50);  // coasted on
    EXPECT_EQ(f.scroll.velocity().x, 0);         // and came to rest
    EXPECT_GE(f.ContentX(), -2500 - 1e-3);       // not past the right edge
    EXPECT_EQ(f.w.Obj("Canvas/Scroll/Content").transform().localPosition().y,
              0);  // vertical is off
}

TEST(ScrollRect, HorizontalSwitchedOffStopsTheDragAndTheCoasting) {
    Fixture f;
    f.Glide({-2, 0}, {-0.2f, 0}, 3);
    float held = f.ContentX();
    f.scroll.horizontal = false;  // the game does this when the child picks an item
    for (int i = 4; i <= 10; ++i) {
        f.ui.PointerMove({-2 - 0.2f * i, 0});
        f.w.Frames(1);
    }
    EXPECT_FLOAT_EQ(f.ContentX(), held);
    f.ui.PointerUp({-4, 0});
    f.w.Seconds(1);
    EXPECT_FLOAT_EQ(f.ContentX(), held);
    f.scroll.horizontal = true;
    f.Glide({-4, 0}, {-0.1f, 0}, 2);
    EXPECT_NEAR(f.ContentX(), held - 20, 1e-3);  // on again, it follows the pointer again
}

TEST(ScrollRect, ElasticEdgeGivesLessThanTheDragAndSpringsBack) {
    Fixture f;
    f.Glide({-4, 0}, {0.3f, 0}, 10);  // pulls the left edge 300 canvas units into the view
    float pulled = f.ContentX() + 500;
    EXPECT_GT(pulled, 10);
    EXPECT_LT(pulled, 300);
    f.ui.PointerUp({-1, 0});
    f.w.Seconds(2);
    EXPECT_NEAR(f.ContentX(), -500, 0.01);

    f.scroll.movementType = ScrollMovement::Clamped;
    f.Glide({-4, 0}, {0.3f, 0}, 10);
    EXPECT_NEAR(f.ContentX(), -500, 1e-3);
}

TEST(ScrollRect, PressOnAButtonInsideClicksUnlessThePointerDrags) {
    Fixture f;
    EXPECT_TRUE(f.ui.PointerDown({1, 0}));
    f.w.Frames(1);
    f.ui.PointerUp({1.05f, 0});  // within the drag threshold
    EXPECT_TRUE(f.w.Logged("probe:Ping"));
    EXPECT_NEAR(f.ContentX(), -500, 1e-3);

    f.w->log().ClearCaptured();
    f.Glide({1, 0}, {-0.2f, 0}, 5);
    EXPECT_FALSE(f.ui.pressedButton());  // the button let go
    EXPECT_NEAR(f.ContentX(), -600, 1e-3);
    f.ui.PointerUp({0, 0});
    EXPECT_FALSE(f.w.Logged("probe:Ping"));
}

}  // namespace
}  // namespace clover

namespace clover {
namespace {

// Content scrolled out of the view is not drawn there, so it cannot be pressed there either.
TEST(ScrollRect, ContentOutsideTheViewTakesNoPress) {
    Fixture f;
    Transform& content = f.w.Obj("Canvas/Scroll/Content").transform();
    content.SetLocalPosition(
        Vec2{100, 0});  // the button's centre at world x 7, past the view's edge
    EXPECT_EQ(f.ui.HitTest({7, 0}), nullptr);
    EXPECT_FALSE(f.ui.PointerDown({7, 0}));
    f.ui.PointerUp({7, 0});
    content.SetLocalPosition(Vec2{-300, 0});  // now at world x 3, inside
    EXPECT_EQ(f.ui.HitTest({3, 0}), f.w.Obj("Canvas/Scroll/Content/Btn").GetComponent<Image>());
}

}  // namespace
}  // namespace clover
