// A real window (run under a display, e.g. `xvfb-run -a clover_tests`; skipped without one): it
// opens, draws the scene, tells the Input service its size, takes the mouse, and closes on quit.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "TestWorld.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/DesktopRuntime.h"

namespace clover {
namespace {

bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

TEST(DesktopRuntime, OpensDrawsTakesTheMouseAndQuits) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    test::TestWorld w(R"({"objects": [
        {"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera", "backgroundColor": "#ffffff"}]},
        {"name": "Canvas", "size": [1920, 1080], "components": [{"type": "Canvas"}], "children": [
            {"name": "Red", "size": [600, 600], "components": [{"type": "Image", "color": "#d9534f"}]}]}]})");
    DesktopRuntime desktop(w.world());
    DesktopRuntime::Options options;
    options.width = 640;
    options.height = 360;
    options.sound = false;
    std::string error;
    ASSERT_TRUE(desktop.Open(options, error)) << error;
    for (int i = 0; i < 3; ++i) desktop.Frame();

    Input* input = w->GetService<Input>();
    Vec2 px = desktop.window().pixelSize();
    EXPECT_GT(px.x, 0);
    EXPECT_EQ(input->screenSize(), px);

    // The picture as the window shows it.
    std::string shot = ::testing::TempDir() + "clover_window.png";
    desktop.renderer()->CaptureWindow(shot);
    desktop.Frame();
    SDL_Surface* picture = IMG_Load(shot.c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    auto pixel = [&](int x, int y) {
        return static_cast<uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x] & 0xffffff;
    };
    EXPECT_EQ(pixel(argb->w / 2, argb->h / 2), 0xd9534fu);
    EXPECT_EQ(pixel(5, 5), 0xffffffu);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(picture);

    // A click in the middle of the window reaches the Input service once.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 320;
    e.button.y = 180;
    SDL_PushEvent(&e);
    desktop.Frame();
    EXPECT_TRUE(input->wentDown());
    EXPECT_NEAR(input->worldPosition().x, 0, 0.05);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    desktop.Frame();
    EXPECT_TRUE(input->wentUp());
    EXPECT_GT(desktop.lastFrameSeconds(), 0);

    EXPECT_FALSE(desktop.closed());
    w->GetService<Device>()->Quit();
    EXPECT_TRUE(desktop.closed());
    EXPECT_EQ(desktop.Run(), 0);
}

}  // namespace
}  // namespace clover
