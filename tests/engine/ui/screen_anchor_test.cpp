// Anchored controls follow the screen's edges and corners, below the banner's band; stretched
// rectangles follow its size.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/input/Input.h"
#include "engine/ui/ScreenLayout.h"

using namespace clover;
using namespace clover::test;

namespace {

// A 1920×1080 canvas (0.01 world units per canvas unit) under a camera of half height 5.4.
const char* kScene = R"({"objects": [
  {"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Canvas", "size": [1920, 1080], "components": [{"type": "Canvas"}], "children": [
    {"name": "Corner", "size": [160, 160], "components": [
      {"type": "ScreenAnchor", "anchor": [1, 1], "anchoredPosition": [-100, -100]}]},
    {"name": "Bottom", "size": [160, 160], "components": [
      {"type": "ScreenAnchor", "anchor": [0, 0], "anchoredPosition": [100, 100], "useSafeArea": false}]},
    {"name": "Wide", "size": [1920, 1080], "components": [
      {"type": "ScreenAnchor", "stretch": "Width", "useSafeArea": false}]},
    {"name": "Picture", "size": [1920, 1080], "components": [
      {"type": "ScreenAnchor", "stretch": "Cover", "useSafeArea": false}]},
    {"name": "Group", "size": [1920, 1080], "scale": [0.5, 0.5, 1], "components": [
      {"type": "ScreenAnchor", "stretch": "Fit", "useSafeArea": false}]},
    {"name": "Farm", "size": [1920, 1080], "components": [
      {"type": "ScreenAnchor", "stretch": "Fit", "useSafeArea": false}]}]}]})";

}  // namespace

TEST(ScreenAnchor, FollowsTheScreenAsItChangesShape) {
    struct Case {
        Vec2 screen;
        float halfWidth;  // canvas units
    };
    // The band under the banner is 90 of 1080 canvas units on every shape.
    const float top = 540 - ScreenLayout::kBannerBand;
    for (Case c : {Case{{1920, 1080}, 960}, Case{{1024, 768}, 720}, Case{{2560, 1080}, 1280}}) {
        TestWorld w(kScene);
        w.Frames(1);
        // A change of shape mid-run is picked up on the next frame.
        w->GetService<Input>()->SetScreenSize(c.screen);
        w.Frames(1);
        SCOPED_TRACE(c.screen.x);
        Vec3 corner = w.Obj("Canvas/Corner").transform().localPosition();
        EXPECT_NEAR(corner.x, c.halfWidth - 100, 0.05f);
        EXPECT_NEAR(corner.y, top - 100, 0.05f);
        Vec3 bottom = w.Obj("Canvas/Bottom").transform().localPosition();
        EXPECT_NEAR(bottom.x, -c.halfWidth + 100, 0.05f);
        EXPECT_NEAR(bottom.y, -540 + 100, 0.05f);
        Vec2 wide = w.Obj("Canvas/Wide").transform().sizeDelta();
        EXPECT_NEAR(wide.x, 2 * c.halfWidth, 0.1f);
        EXPECT_NEAR(wide.y, 1080, 0.1f);
        // Cover keeps the aspect and never shrinks the picture.
        Vec2 picture = w.Obj("Canvas/Picture").transform().sizeDelta();
        float k = std::max(1.0f, c.halfWidth / 960);
        EXPECT_NEAR(picture.x, 1920 * k, 0.1f);
        EXPECT_NEAR(picture.y, 1080 * k, 0.1f);
        // Fit shrinks what is too wide (children and all) and leaves alone what fits.
        EXPECT_NEAR(w.Obj("Canvas/Farm").transform().localScale().x,
                    std::min(1.0f, c.halfWidth / 960), 1e-4f);
        EXPECT_NEAR(w.Obj("Canvas/Group").transform().localScale().x, 0.5f, 1e-4f);
    }
}
