#pragma once
// The game in a desktop window: the piece of the run loop that knows SDL. Open() wires the window
// into the world — the Renderer draws into it in every Draw phase (through the GPU, or into the
// window's own pixels a changed box at a time; see SdlWindow), the mouse, touch screen and back
// key feed the Input service, the window's size is the Input service's screen size, sound goes to
// SDL2_mixer once the first picture is up (simulated until then, and for good when the machine has
// no sound device), and the Device's visible shake is the renderer's. Each Frame() pumps SDL's
// events, runs world.Frame with the measured real frame time and so draws and presents — only
// what changed: a frame in which nothing a child could see changed is stepped as ever (timers,
// routines, physics, sound) but not drawn, and the loop sleeps until the next frame is due or an
// event comes. An input event is answered in the frame it arrives in; an exposed or resized window
// is drawn whole at once. The first picture presented leaves a trace line with the time since
// `Options::launched`, and Run() ends with one on the frames drawn.
//
//   DesktopRuntime desktop(world);
//   if (!desktop.Open({.width = 1280, .height = 720}, error)) ...   // no display: stay headless
//   desktop.Run();                   // until the window closes or the game quits
//   // or, one frame at a time (a script driving a window): while (!desktop.closed())
//   desktop.Frame();

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/sdl/SdlWindow.h"

namespace clover {

class Renderer;
class SdlPointerSource;
class World;

class DesktopRuntime {
  public:
    struct Options {
        int width = 0, height = 0;  // 0: 16:9, most of the screen (--window WxH)
        bool fullscreen = false;    // --fullscreen
        bool vsync = true;
        SdlWindow::Drawing drawing = SdlWindow::Drawing::Automatic;  // --drawing
        bool sound = true;  // false: keep the simulated sound
        // When the program started, for the trace line of the first picture (default: Open).
        std::chrono::steady_clock::time_point launched{};
        // Off: every frame is drawn and presented, changed or not.
        bool drawOnlyChanges = true;
        // Where rasterised sprites are kept between runs (empty: not kept); see SpriteCache.
        std::filesystem::path spriteCache;
    };
    // The user's cache folder for sprites: $XDG_CACHE_HOME or ~/.cache, then clover-farm/sprites
    // (empty when neither is known).
    static std::filesystem::path DefaultSpriteCache();
    // Frames never run faster than this without vsync (software drawing, hidden windows).
    static constexpr double kMinFrameSeconds = 1.0 / 60.0;

    explicit DesktopRuntime(World& world);
    ~DesktopRuntime();
    DesktopRuntime(const DesktopRuntime&) = delete;
    DesktopRuntime& operator=(const DesktopRuntime&) = delete;

    // Opens the window and wires it in (adding a Renderer service when the world has none). False
    // with the reason when there is no display; the world is left as it was.
    bool Open(const Options& options, std::string& error);
    // Events, one world frame of the real time since the last one, drawing and presenting.
    void Frame();
    // Frames until closed() or `maxFrames` frames (0: no limit). Returns the frames run.
    int64_t Run(int64_t maxFrames = 0);
    // The window was closed or the game asked to quit (Device::Quit).
    bool closed() const;

    SdlWindow& window() { return window_; }
    Renderer* renderer() const { return renderer_; }
    // Real seconds of the last frame, as given to world.Frame.
    float lastFrameSeconds() const { return lastDt_; }

  private:
    void PumpEvents();
    void SyncScreenSize();
    // Until `seconds` after the last frame began, or sooner when an event comes.
    void WaitForNextFrame(double seconds);
    // Opens the sound device and hands what plays over to it (once, after the first picture).
    void OpenSound();

    World& world_;
    SdlWindow window_;
    Renderer* renderer_ = nullptr;
    SdlPointerSource* pointer_ = nullptr;  // owned by the Input service
    uint64_t lastCounter_ = 0;
    float lastDt_ = 0;
    bool open_ = false;
    std::chrono::steady_clock::time_point launched_{};
    bool firstPictureTraced_ = false;
    bool soundPending_ = false;
};

}  // namespace clover
