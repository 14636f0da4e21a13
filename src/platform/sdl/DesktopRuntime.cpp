#include "platform/sdl/DesktopRuntime.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/SdlPointerSource.h"

namespace clover {

DesktopRuntime::DesktopRuntime(World& world) : world_(world) {}

DesktopRuntime::~DesktopRuntime() {
    // The window's textures go before the window.
    if (renderer_) renderer_->AttachWindow(nullptr);
    // The callback holds a plain pointer to the renderer. The check of open_ keeps a runtime that
    // never opened from clearing a callback it did not set.
    if (Device* device = world_.GetService<Device>(); device && open_)
        device->onVisibleShake = nullptr;
}

bool DesktopRuntime::Open(const Options& options, std::string& error) {
    // A default time point means no launch time was given; the times in the log then count from
    // here.
    launched_ = options.launched == std::chrono::steady_clock::time_point{}
                    ? std::chrono::steady_clock::now()
                    : options.launched;
    SdlWindow::Options w;
    w.width = options.width;
    w.height = options.height;
    w.fullscreen = options.fullscreen;
    w.vsync = options.vsync;
    w.drawing = options.drawing;
    // Nothing is connected to the world yet, so a failed opening leaves its services as they were.
    if (!window_.Open(w, error)) return false;
    open_ = true;

    renderer_ = world_.GetService<Renderer>();
    if (!renderer_) renderer_ = &world_.AddService<Renderer>(world_);
    // Without an SDL renderer the window is drawn by software, and the renderer is given the
    // window itself to put pixels in.
    if (window_.renderer())
        renderer_->AttachWindow(window_.renderer());
    else
        renderer_->AttachWindowPixels(window_.window());
    renderer_->drawOnlyChanges = options.drawOnlyChanges;
    renderer_->spriteFolder = options.spriteCache;
    renderer_->RedrawWindow();
    firstPictureTraced_ = false;

    if (Input* input = world_.GetService<Input>()) {
        pointer_ = &input->UseSource<SdlPointerSource>();
    } else {
        world_.log().Error("No Input service: the window's mouse and touches go nowhere");
    }
    SyncScreenSize();

    if (Device* device = world_.GetService<Device>()) {
        Renderer* r = renderer_;
        // Captures the renderer rather than this runtime; the destructor takes the callback away
        // again.
        device->onVisibleShake = [r] { r->Shake(); };
    }
    // Probing for a sound device can take a tenth of a second (longer when there is none), so the
    // mixer opens after the first picture is up; until then what plays is simulated and is handed
    // over to the mixer then.
    soundPending_ = options.sound && world_.GetService<AudioSystem>() != nullptr;
    world_.log().Trace(
        "Window open: {}x{} pixels, {}{}{}{}{} ({:.0f} ms after launch)",
        static_cast<int>(window_.pixelSize().x), static_cast<int>(window_.pixelSize().y),
        window_.software() ? "software drawing" : "GPU drawing",
        window_.gpuName().empty() ? "" : " (GPU: ", window_.gpuName(),
        window_.gpuName().empty() ? "" : ")", window_.vsync() ? ", vsync" : "",
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launched_)
            .count());
    // Zero marks that no frame has run: the first one skips the wait and takes the shortest frame
    // time as its step, so time spent before it is not played as game time.
    lastCounter_ = 0;
    return true;
}

// Only absolute paths are accepted, XDG_CACHE_HOME before HOME. A HOME of /h gives
// /h/.cache/clover-farm/sprites; with neither, the path is empty and nothing is kept.
std::filesystem::path DesktopRuntime::DefaultSpriteCache() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home == '/')
        base = std::filesystem::path(home) / ".cache";
    return base.empty() ? base : base / "clover-farm" / "sprites";
}

void DesktopRuntime::SyncScreenSize() {
    Vec2 px = window_.pixelSize();
    // A window without area is ignored, so the input keeps its last usable screen size.
    if (px.x <= 0 || px.y <= 0) return;
    if (Input* input = world_.GetService<Input>(); input && !(input->screenSize() == px))
        input->SetScreenSize(px);
}

void DesktopRuntime::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The release of a button held now may go to another window, so what is held is let go
        // here.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && pointer_)
            pointer_->ReleaseAll();
        // A window shown again, exposed or resized is drawn whole in this frame. What the child
        // does is answered in this frame's picture through what it changes.
        if (e.type == SDL_WINDOWEVENT && e.window.event != SDL_WINDOWEVENT_MOVED)
            renderer_->RedrawWindow();
        // Events the window has dealt with do not reach the pointer source.
        if (window_.HandleEvent(e)) continue;
        if (pointer_) pointer_->Feed(e, window_.pixelsPerPoint(), window_.pixelSize());
    }
    // Done once after the queue is empty, so a burst of resizes ends in a single update with the
    // final size.
    SyncScreenSize();
}

// Measures from the start of the previous frame, so work already done counts towards the wait.
// With 0.0165 s asked and 0.010 s gone it waits 6 ms. The loop covers a wait that ends early.
void DesktopRuntime::WaitForNextFrame(double seconds) {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    for (;;) {
        const double elapsed =
            static_cast<double>(SDL_GetPerformanceCounter() - lastCounter_) / freq;
        if (elapsed >= seconds) return;
        const int ms = static_cast<int>((seconds - elapsed) * 1000);
        // Less than a millisecond is left; a timeout of 0 would not sleep and would only spin.
        if (ms <= 0) return;
        // Wakes for an event without taking it from the queue.
        if (SDL_WaitEventTimeout(nullptr, ms) == 1) return;
    }
}

void DesktopRuntime::Frame() {
    if (!open_) return;
    uint64_t freq = SDL_GetPerformanceFrequency();
    if (lastCounter_ != 0 &&
        (!window_.vsync() || window_.minimised() || !renderer_->presentedLastFrame())) {
        // Without vsync, or with nothing presented, nothing paces the loop: wait out the rest of
        // the shortest frame (an event ends the wait).
        WaitForNextFrame(kMinFrameSeconds);
    }
    // Taken after the wait, so the step given to the world includes it.
    uint64_t now = SDL_GetPerformanceCounter();
    lastDt_ = lastCounter_ == 0
                  ? static_cast<float>(kMinFrameSeconds)
                  : static_cast<float>(static_cast<double>(now - lastCounter_) / freq);
    lastCounter_ = now;
    // Before the world's frame, so input takes effect in the picture about to be made.
    PumpEvents();
    world_.Frame(lastDt_);  // the world caps a long frame (a dragged window) itself
    if (!firstPictureTraced_ && renderer_->windowFrames() > 0) {
        firstPictureTraced_ = true;
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launched_)
                .count();
        world_.log().Trace("First picture presented {:.0f} ms after launch", ms);
    }
    if (soundPending_ && firstPictureTraced_) OpenSound();
}

void DesktopRuntime::OpenSound() {
    soundPending_ = false;
    AudioSystem* audio = world_.GetService<AudioSystem>();
    if (!audio) return;
    std::string why;
    if (auto mixer = MixerAudio::Open(world_.assets(), world_.log(), why))
        audio->SetBackend(std::move(mixer));
    else {
        // Said once, in the game's words; the device's own reason is in the trace.
        std::fputs("clover-farm: no sound device: playing silently\n", stderr);
        world_.log().Trace("No sound device ({}): sound is simulated", why);
    }
}

int64_t DesktopRuntime::Run(int64_t maxFrames) {
    int64_t frames = 0;
    // The renderer's counters are running totals, so their values at the start are subtracted to
    // report this run alone.
    const int64_t drawnBefore = renderer_ ? renderer_->windowFrames() : 0;
    const int64_t partBefore = renderer_ ? renderer_->windowPartFrames() : 0;
    const int64_t pixelsBefore = renderer_ ? renderer_->windowPixelsDrawn() : 0;
    // A limit of 0 or less means no limit.
    while (!closed() && (maxFrames <= 0 || frames < maxFrames)) {
        Frame();
        ++frames;
    }
    if (renderer_) {
        const Vec2 px = window_.pixelSize();
        // Takes the present window size for the whole run, so a resize makes the share
        // approximate. For 100 frames of 1000×500, 5 million pixels drawn out of 50 million give
        // 10.0 %.
        const double shown = static_cast<double>(frames) * px.x * px.y;
        world_.log().Trace(
            "{} frames run, {} of them drawn ({} in part: {:.1f} % of the pixels)", frames,
            renderer_->windowFrames() - drawnBefore, renderer_->windowPartFrames() - partBefore,
            shown > 0 ? 100.0 * (renderer_->windowPixelsDrawn() - pixelsBefore) / shown : 0.0);
    }
    return frames;
}

bool DesktopRuntime::closed() const {
    // A window that never opened counts as closed, so Run returns 0 at once instead of looping
    // over frames that do nothing.
    if (!open_ || window_.closeRequested()) return true;
    const Device* device = world_.GetService<Device>();
    return device && device->quitRequested();
}

}  // namespace clover
