// The Renderer service without a window: screenshots on demand, and the shake that stands in for
// vibration.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>

#include "TestWorld.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"

namespace clover {
namespace {

// Ball is the only sprite here, which is what lets the raster count below be exactly one.
const char* kScene = R"({"objects": [
    {"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "Canvas", "size": [1920, 1080], "components": [{"type": "Canvas"}], "children": [
        {"name": "Ball", "size": [140, 140], "components": [{"type": "Image", "sprite": "Ball"}]}]}]})";

TEST(Renderer, ScreenshotsAreWrittenWholeAndReuseTheirPictures) {
    test::TestWorld w(kScene);
    Renderer& renderer = w->AddService<Renderer>(w.world());
    w.Frames(1);
    std::string dir = ::testing::TempDir() + "clover_shots";
    std::filesystem::create_directories(dir);
    std::string error;
    ASSERT_TRUE(SaveScreenshot(w.world(), dir + "/a.png", 480, 270, error)) << error;
    ASSERT_TRUE(SaveScreenshot(w.world(), dir + "/b.png", 480, 270, error)) << error;
    // Two shots of the same size leave one raster in the renderer's 480 by 270 target: the second
    // shot used the picture made for the first.
    EXPECT_EQ(renderer.Offscreen(480, 270).drawer().sprites().rasterCount(), 1);
    SDL_Surface* png = IMG_Load((dir + "/b.png").c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 480);
    EXPECT_EQ(png->h, 270);
    SDL_FreeSurface(png);

    // A missing folder is not created: the call fails, and the error has to name the file.
    EXPECT_FALSE(SaveScreenshot(w.world(), dir + "/no/such/folder/c.png", 480, 270, error));
    EXPECT_NE(error.find("c.png"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir + "/no/such/folder/c.png.tmp"));
    EXPECT_FALSE(SaveScreenshot(w.world(), dir + "/d.png", 0, 270, error));
    // The refused shots are reported through the return value and the error text alone; they add
    // nothing to the world's error count.
    EXPECT_EQ(w.Errors(), 0);
}

TEST(Renderer, ShakeMovesThePictureAFewPixelsForAQuarterSecond) {
    test::TestWorld w(kScene);
    Renderer& renderer = w->AddService<Renderer>(w.world());
    w.Frames(1);
    renderer.Shake();
    float largest = 0;
    for (int i = 0; i < 12; ++i) {  // 0.2 s
        w.Frames(1);
        Vec2 o = renderer.ShakeOffset(1080);
        // Keeps the largest shift on either axis over the run, since a single frame may happen to
        // sit near zero.
        largest = std::max(largest, std::max(std::fabs(o.x), std::fabs(o.y)));
        EXPECT_LE(o.Length(), Renderer::kShakePixels * 1.5f);
    }
    EXPECT_GT(largest, 2.0f);
    // With the 12 frames above this makes 16, about 0.27 s at 60 frames a second, just past the
    // quarter second.
    w.Frames(4);
    EXPECT_FALSE(renderer.shaking());
    // The offset must be exactly zero, so the picture comes back to where it was.
    EXPECT_EQ(renderer.ShakeOffset(1080), Vec2(0, 0));
}

}  // namespace
}  // namespace clover
