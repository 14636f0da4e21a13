// A real window (run under a display, e.g. `xvfb-run -a clover_tests`; skipped without one): it
// opens, draws the scene (through the GPU, or into its own pixels a changed box at a time), tells
// the Input service its size, takes the mouse, and closes on quit.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "TestWorld.h"
#include "engine/EngineTypes.h"
#include "engine/core/JsonFile.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/DesktopRuntime.h"

namespace clover {
namespace {

// Opens desktop windows on small JSON scenes and compares captured pixels with known colours,
// skipping when DISPLAY is unset or empty. The first test runs one window through its life in each
// drawing mode: draw, move an object, resize, click, quit. The second opens a window for each
// sprite pose and samples the four quarters. In both, a capture is requested first and the frame
// after it is run before the PNG is loaded, so every capture also costs one drawn frame.
bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

// The window's picture now, as 0xRRGGBB pixels.
struct WindowPicture {
    // Owned here, and left null when the PNG cannot be loaded; a test must check it before reading
    // a pixel, since operator() dereferences it. SDL_FreeSurface accepts null, so the destructor
    // needs no test.
    SDL_Surface* argb = nullptr;
    WindowPicture(DesktopRuntime& desktop, const std::string& name) {
        std::string shot = ::testing::TempDir() + name;
        desktop.renderer()->CaptureWindow(shot);
        desktop.Frame();
        if (SDL_Surface* png = IMG_Load(shot.c_str())) {
            argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(png);
        }
    }
    ~WindowPicture() { SDL_FreeSurface(argb); }
    uint32_t operator()(int x, int y) const {
        // The pitch is in bytes and a pixel is 4 bytes, so with a pitch of 2560, pixel (5, 2) is
        // at index 2 * 2560 / 4 + 5 = 1285. The mask drops alpha.
        return static_cast<uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x] & 0xffffff;
    }
};

TEST(DesktopRuntime, OpensDrawsTakesTheMouseAndQuits) {
    if (!HaveDisplay())
        GTEST_SKIP() << "no display (DISPLAY is not set; ctest runs these under xvfb-run)";
    for (SdlWindow::Drawing drawing : {SdlWindow::Drawing::Gpu, SdlWindow::Drawing::Software}) {
        SCOPED_TRACE(drawing == SdlWindow::Drawing::Gpu ? "GPU" : "software");
        // Red spans -300 to 300 on both axes and Dot spans -730 to -670 across, so they never
        // overlap, and the canvas corners stay the camera's white.
        test::TestWorld w(R"({"objects": [
        {"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera", "backgroundColor": "#ffffff"}]},
        {"name": "Canvas", "size": [1920, 1080], "components": [{"type": "Canvas"}], "children": [
            {"name": "Red", "size": [600, 600], "components": [{"type": "Image", "color": "#d9534f"}]},
            {"name": "Dot", "position": [-700, 300], "size": [60, 60], "components": [{"type": "Image", "color": "#4a3426"}]}]}]})");
        DesktopRuntime desktop(w.world());
        DesktopRuntime::Options options;
        options.width = 640;
        options.height = 360;
        options.sound = false;
        options.drawing = drawing;
        std::string error;
        ASSERT_TRUE(desktop.Open(options, error)) << error;
        for (int i = 0; i < 3; ++i) desktop.Frame();
        EXPECT_EQ(desktop.window().software(), drawing == SdlWindow::Drawing::Software);

        Input* input = w->GetService<Input>();
        Vec2 px = desktop.window().pixelSize();
        EXPECT_GT(px.x, 0);
        EXPECT_EQ(input->screenSize(), px);

        // The picture as the window shows it.
        {
            WindowPicture pixel(desktop, "clover_window.png");
            ASSERT_NE(pixel.argb, nullptr) << IMG_GetError();
            EXPECT_EQ(pixel(pixel.argb->w / 2, pixel.argb->h / 2), 0xd9534fu);
            EXPECT_EQ(pixel(5, 5), 0xffffffu);
        }
        // A small move draws again (in its own pixels, only around what moved), and the picture
        // shows it moved.
        const int64_t drawn = desktop.renderer()->windowFrames();
        const int64_t parts = desktop.renderer()->windowPartFrames();
        w.Obj("Canvas/Dot").transform().SetLocalPosition(Vec3{-500, 300, 0});
        {
            WindowPicture pixel(desktop, "clover_window_moved.png");
            ASSERT_NE(pixel.argb, nullptr) << IMG_GetError();
            // Canvas units to pixels, with the origin in the middle and y up. In a picture of 640
            // x 360, k is 1/3, so (-500, 300) lands on pixel (153, 80).
            const float k = pixel.argb->h / 1080.0f;
            auto at = [&](float x, float y) {
                return pixel(static_cast<int>(pixel.argb->w / 2 + x * k),
                             static_cast<int>(pixel.argb->h / 2 - y * k));
            };
            EXPECT_EQ(at(-500, 300), 0x4a3426u);
            // The place Dot left must be painted over too, so the redrawn area has to take in the
            // old position as well as the new one.
            EXPECT_EQ(at(-700, 300), 0xffffffu);
            // Red did not move; its pixels must survive a frame that redraws only part of the
            // window.
            EXPECT_EQ(at(0, 0), 0xd9534fu);
        }
        EXPECT_EQ(desktop.renderer()->windowFrames(), drawn + 1);
        // Software drawing must count this frame as a partial one, while the GPU path must not.
        EXPECT_EQ(desktop.renderer()->windowPartFrames(),
                  parts + (drawing == SdlWindow::Drawing::Software ? 1 : 0));

        // Resized: new pixels, drawn whole.
        SDL_SetWindowSize(desktop.window().window(), 800, 450);
        // A window system may apply a new size late, so this pumps frames for up to 20 rounds of
        // 10 ms and stops as soon as the width is 800.
        for (int i = 0; i < 20 && desktop.window().pixelSize().x != 800; ++i) {
            SDL_Delay(10);
            desktop.Frame();
        }
        {
            WindowPicture pixel(desktop, "clover_window_resized.png");
            ASSERT_NE(pixel.argb, nullptr) << IMG_GetError();
            EXPECT_EQ(pixel.argb->w, static_cast<int>(desktop.window().pixelSize().x));
            EXPECT_EQ(pixel(pixel.argb->w / 2, pixel.argb->h / 2), 0xd9534fu);
            EXPECT_EQ(pixel(5, pixel.argb->h - 5), 0xffffffu);
        }

        // A click in the middle of the window reaches the Input service once.
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        int ww = 0, wh = 0;
        // SDL gives mouse positions in window units, which differ from pixels on a scaled display,
        // so the middle comes from the window size and not from pixelSize().
        SDL_GetWindowSize(desktop.window().window(), &ww, &wh);
        e.button.x = ww / 2;
        e.button.y = wh / 2;
        SDL_PushEvent(&e);
        desktop.Frame();
        EXPECT_TRUE(input->wentDown());
        EXPECT_NEAR(input->worldPosition().x, 0, 0.05);
        // Only the type changes; the button and position are kept from the press, and
        // SDL_PushEvent copies the event, so reusing it is fine.
        e.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&e);
        desktop.Frame();
        EXPECT_TRUE(input->wentUp());
        EXPECT_GT(desktop.lastFrameSeconds(), 0);

        EXPECT_FALSE(desktop.closed());
        w->GetService<Device>()->Quit();
        // Quit must show at once, with no frame in between, and Run() on a window already closed
        // must return 0 instead of looping.
        EXPECT_TRUE(desktop.closed());
        EXPECT_EQ(desktop.Run(), 0);
    }
}

// The window's own drawing (as this machine draws it: through a GPU, or into the window's own
// pixels) puts each quarter of a sprite where the offscreen picture does.
TEST(DesktopRuntime, WindowTurnsAndMirrorsSprites) {
    if (!HaveDisplay())
        GTEST_SKIP() << "no display (DISPLAY is not set; ctest runs these under xvfb-run)";
    // The transform is a piece of JSON, and the colours are those expected in each quarter on the
    // screen, after the transform.
    struct Case {
        const char* transform;
        uint32_t topLeft, topRight, bottomLeft, bottomRight;
    };
    const uint32_t R = 0xff0000, G = 0x00ff00, B = 0x0000ff, Y = 0xffff00;
    // The first row gives the sprite upright. A turn of 90 is anticlockwise, so the top right
    // green moves to the top left and the top left red to the bottom left. With both a scale and a
    // rotation, the mirror comes first: green and red swap, then the turn brings red back to the
    // top left.
    const Case cases[] = {
        {R"("rotation": [0, 0, 0])", R, G, B, Y},
        {R"("scale": [-1, 1, 1])", G, R, Y, B},
        {R"("rotation": [0, 0, 90])", G, Y, R, B},
        {R"("rotation": [0, 0, 90], "scale": [-1, 1, 1])", R, B, G, Y},
        {R"("rotation": [0, 0, 30], "scale": [2, 2, 1])", R, G, B, Y},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transform);
        World world(Project(), Assets(std::string(CLOVER_TEST_DIR) + "/data/render"));
        RegisterEngineTypes(world.types());
        InstallEngineServices(world);
        Json data;
        std::string error;
        // The case's transform is spliced in between the size and the components, so it must be a
        // list of JSON members without a comma at either end.
        ASSERT_TRUE(ParseJsonText(
            std::string(R"({"objects": [
            {"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
            {"name": "Canvas", "size": [1920, 1080], "components": [{"type": "Canvas"}], "children": [
                {"name": "Q", "size": [400, 400], )") +
                c.transform + R"(, "components": [{"type": "Image", "sprite": "Quadrants"}]}]}]})",
            "q.json", data, error))
            << error;
        ASSERT_TRUE(world.InstantiateJson(data, "q.json").ok);
        DesktopRuntime desktop(world);
        DesktopRuntime::Options options;
        options.width = 480;
        options.height = 270;
        options.sound = false;
        ASSERT_TRUE(desktop.Open(options, error)) << error;
        desktop.Frame();
        std::string shot = ::testing::TempDir() + "clover_window_q.png";
        desktop.renderer()->CaptureWindow(shot);
        desktop.Frame();
        SDL_Surface* png = IMG_Load(shot.c_str());
        ASSERT_NE(png, nullptr) << IMG_GetError();
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
        // Canvas units to pixels of this window.
        auto at = [&](float x, float y) {
            // For a picture 270 high, k is 0.25, so (-60, 60) is 15 pixels left of and above the
            // middle.
            float k = argb->h / 1080.0f;
            int px = static_cast<int>(argb->w / 2 + x * k),
                py = static_cast<int>(argb->h / 2 - y * k);
            return static_cast<uint32_t*>(argb->pixels)[py * argb->pitch / 4 + px] & 0xffffff;
        };
        // These points lie on the diagonals, 45 degrees from the nearest axis, so even the 30
        // degree turn leaves each inside its own quarter.
        EXPECT_EQ(at(-60, 60), c.topLeft);
        EXPECT_EQ(at(60, 60), c.topRight);
        EXPECT_EQ(at(-60, -60), c.bottomLeft);
        EXPECT_EQ(at(60, -60), c.bottomRight);
        SDL_FreeSurface(argb);
        SDL_FreeSurface(png);
    }
}

}  // namespace
}  // namespace clover
