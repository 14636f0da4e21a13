#pragma once
// The game's window: resizable, titled "Clover Farm", full screen on F11 (or from the start),
// high-DPI aware, the screen saver kept off while it is open, and a way to draw into it: an SDL
// renderer on the GPU with vsync when there is one, or else the window's own pixels (drawn by the
// game's software rasteriser, and shown a changed box at a time). A GPU driver that draws in
// software (llvmpipe and the like) counts as none: drawing only what changed is far cheaper
// there than having it draw and present every pixel of every frame.

#include <SDL_events.h>

#include <string>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Window;

namespace clover {

class SdlWindow {
  public:
    enum class Drawing { Automatic, Gpu, Software };
    struct Options {
        int width = 0,
            height = 0;  // window size in screen coordinates; 0: 16:9, most of the screen
        bool fullscreen = false;
        bool vsync = true;
        Drawing drawing = Drawing::Automatic;
        std::string title = "Clover Farm";
    };

    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // False with the reason when there is no display or no way to draw; nothing is left open then.
    bool Open(const Options& options, std::string& error);
    bool isOpen() const { return window_ != nullptr; }

    // F11, closing, resizing. True when the event was about the window only.
    bool HandleEvent(const SDL_Event& e);
    void ToggleFullscreen();
    bool fullscreen() const;
    bool closeRequested() const { return closeRequested_; }
    bool minimised() const { return minimised_; }
    // The renderer presents at the display's rate (a frame waits for it).
    bool vsync() const { return vsync_; }
    // Drawn by the game into the window's pixels (renderer() is then nullptr).
    bool software() const { return software_; }
    // What the GPU driver calls itself ("" without one).
    const std::string& gpuName() const { return gpuName_; }

    // The drawable size in pixels, and pixels per window coordinate (mouse events come in those).
    Vec2 pixelSize() const;
    Vec2 pixelsPerPoint() const;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }

  private:
    void Close();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
    bool closeRequested_ = false;
    bool minimised_ = false;
    bool vsync_ = false;
    bool software_ = false;
    std::string gpuName_;
};

}  // namespace clover
