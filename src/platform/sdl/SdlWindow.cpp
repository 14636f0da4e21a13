/*
 * Opens and closes the SDL window and decides how it is drawn: through an SDL renderer, or into
 * the window's own surface when software is asked for, no renderer can be made, or the automatic
 * choice finds a driver that itself draws in software. Open starts by closing any earlier window,
 * and its failures after SDL has started go through Close, so no half-open state remains.
 * HandleEvent only records close and minimise requests as flags for the owner to read. The size
 * queries follow whichever drawing way was chosen.
 */
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>

namespace clover {

namespace {

// The GL driver's name, read from the context the SDL renderer made current ("" when it has none).
std::string GpuName() {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    // Without a current GL context, as with renderers built on another graphics API, there is no
    // name to read.
    if (!SDL_GL_GetCurrentContext()) return "";
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// Looks for the words anywhere in the name, since drivers add details around them. A driver that
// gives no name matches none and so counts as a real GPU.
bool DrawsInSoftware(const std::string& gpu) {
    for (const char* soft :
         {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"})
        if (gpu.find(soft) != std::string::npos) return true;
    return false;
}

}  // namespace

SdlWindow::~SdlWindow() {
    Close();
}

// Can be called at any stage of Open and more than once, as each part is checked and then reset.
// The renderer goes before the window it draws into.
void SdlWindow::Close() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // The last part of SDL in use: SDL_Quit also lets go of what video brought up (D-Bus).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    videoStarted_ = false;
}

bool SdlWindow::Open(const Options& options, std::string& error) {
    Close();
    // Each touch arrives once, as a finger: the mouse is never turned into touches (Android does
    // by default); touches still make mouse copies, which the pointer source marks as such.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Makes Android's back button arrive as a key event instead of leaving the game.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    videoStarted_ = true;

    int w = options.width, h = options.height;
    if (w <= 0 || h <= 0) {
        // These values stand when the display's bounds cannot be read.
        SDL_Rect usable{0, 0, 1280, 720};
        SDL_GetDisplayUsableBounds(0, &usable);
        // The largest 16:9 size within 85% of both sides, at least 360 high. For 1920 x 1040
        // usable: the height allows 884, the width 1632 * 9 / 16 = 918, so 884 is taken and the
        // width becomes 1571.
        h = std::max(360, std::min(usable.h * 85 / 100, usable.w * 85 / 100 * 9 / 16));
        w = h * 16 / 9;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);

    software_ = options.drawing == Drawing::Software;
    if (!software_) {
        Uint32 rendererFlags =
            SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer_ = SDL_CreateRenderer(window_, -1, rendererFlags);
        gpuName_ = renderer_ ? GpuName() : "";
        // Only the automatic choice turns such a driver down; Drawing::Gpu keeps it.
        if (renderer_ && options.drawing == Drawing::Automatic && DrawsInSoftware(gpuName_)) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
        // Also true when no renderer could be created, so even Drawing::Gpu falls back to
        // software.
        software_ = renderer_ == nullptr;
    }
    // Read back from the renderer, because asking for vsync does not guarantee it. Software
    // drawing leaves it false.
    vsync_ = false;
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0)
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // The window's pixels themselves, shown by the display server: SDL would otherwise put them
    // in a GPU texture and present the whole window each time.
    if (software_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The first call creates the surface, so the hint above has to be set before it. Asking here
    // also makes Open fail at once if the window cannot be drawn in.
    if (software_ && !SDL_GetWindowSurface(window_)) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_DisableScreenSaver();
    closeRequested_ = false;
    minimised_ = false;
    return true;
}

// A first press of F11 is used up here; its repeats return false and do not toggle again.
bool SdlWindow::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised_ = true;
            if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                minimised_ = false;
            return true;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) {
                ToggleFullscreen();
                return true;
            }
            return false;
        default:
            return false;
    }
}

bool SdlWindow::fullscreen() const {
    // The desktop flag contains the plain fullscreen bit, so testing for any shared bit recognises
    // both kinds of full screen.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::ToggleFullscreen() {
    if (window_) SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Gives 0 x 0 when no window is open.
Vec2 SdlWindow::pixelSize() const {
    int w = 0, h = 0;
    if (renderer_)
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    else if (window_)
        SDL_GetWindowSizeInPixels(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 SdlWindow::pixelsPerPoint() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    Vec2 px = pixelSize();
    // A 2560 pixel wide output in a 1280 wide window gives 2. A zero size gives 1, which avoids
    // dividing by zero.
    return {w > 0 ? px.x / w : 1.0f, h > 0 ? px.y / h : 1.0f};
}

}  // namespace clover
