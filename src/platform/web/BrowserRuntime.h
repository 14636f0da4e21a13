#pragma once
// The game in a browser page: the piece of the run loop that knows the page. Open() makes the
// canvas the game's window, drawn by the game's own rasteriser into its pixels (only what
// changed, and nothing when nothing a child could see changed) at the device's pixel ratio, so
// the picture is sharp; the canvas's size follows the page's, turned or resized. Run() hands the
// loop to the browser: one frame on each animation frame, with the real time since the last one,
// so a hidden tab runs no frames at all. Touches and the mouse feed the Input service through
// SDL (each touch once). Sound opens on the first touch, click or key (browsers keep it locked
// until then; what played before is handed over); a hidden page suspends it and has its place
// settled and written at once, as when the game closes, since a hidden page may never come back.
//
//   BrowserRuntime page(world);
//   if (!page.Open(error)) ...
//   page.Run();   // returns at once; the browser calls each frame from now on

#include <cstdint>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace clover {

class Renderer;
class SdlPointerSource;
class World;

class BrowserRuntime {
  public:
    explicit BrowserRuntime(World& world);
    ~BrowserRuntime();
    BrowserRuntime(const BrowserRuntime&) = delete;
    BrowserRuntime& operator=(const BrowserRuntime&) = delete;

    // Makes the page's canvas the window. False with the reason.
    bool Open(std::string& error);
    // One frame on every animation frame from now on (the runtime must outlive the page).
    void Run();
    // Events, the canvas's size, one world frame of the real time since the last one, drawing.
    void Frame();

    // The page was hidden (or is being closed) / is shown again.
    void Hidden();
    void Shown();

    Renderer* renderer() const { return renderer_; }

  private:
    void PumpEvents();
    void FollowCanvasSize();
    void OpenSound();

    World& world_;
    SDL_Window* window_ = nullptr;
    Renderer* renderer_ = nullptr;
    SdlPointerSource* pointer_ = nullptr;  // owned by the Input service
    double lastMs_ = 0;                    // when the last frame ran (page time, ms)
    bool soundPending_ = false;
    bool hidden_ = false;
    bool firstPictureTraced_ = false;
};

}  // namespace clover
