#include "platform/web/BrowserRuntime.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/save/WorldSaver.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/SdlPointerSource.h"
#include "platform/web/BrowserStorage.h"

namespace clover {

namespace {

constexpr const char* kCanvas = "#canvas";
// The page's sounds are stored at this rate (scripts/web.sh) and played at it.
constexpr int kSoundFrequency = 22050;

// SDL's sound in the page is one AudioContext; a hidden page stops it, so it costs nothing.
EM_JS(void, SuspendPageSound, (int suspend), {
    var sdl = Module['SDL2'];
    var context = sdl && sdl.audioContext;
    if (!context) return;
    if (suspend)
        context.suspend();
    else
        context.resume();
});

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* runtime) {
    auto* self = static_cast<BrowserRuntime*>(runtime);
    if (e->hidden)
        self->Hidden();
    else
        self->Shown();
    return EM_FALSE;
}

void OnAnimationFrame(void* runtime) {
    static_cast<BrowserRuntime*>(runtime)->Frame();
}

}  // namespace

BrowserRuntime::BrowserRuntime(World& world) : world_(world) {}

BrowserRuntime::~BrowserRuntime() {
    if (renderer_) renderer_->AttachWindowPixels(nullptr);
    if (window_) SDL_DestroyWindow(window_);
}

bool BrowserRuntime::Open(std::string& error) {
    // Each touch arrives once, as a finger; SDL's mouse copies of touches are marked as such by
    // the pointer source (and the page's own copies are never made: SDL stops them).
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Keys other than the game's go to the page (reload, the browser's own keys).
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, kCanvas);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot use the page's canvas: ") + SDL_GetError();
        return false;
    }
    // Sized in the canvas's own pixels, which FollowCanvasSize keeps at the page's size times
    // the pixel ratio; the page's style sizes the element itself.
    window_ = SDL_CreateWindow("Clover Farm", 0, 0, 1280, 720, 0);
    if (!window_) {
        error = std::string("cannot use the page's canvas: ") + SDL_GetError();
        return false;
    }
    FollowCanvasSize();
    if (!SDL_GetWindowSurface(window_)) {
        error = std::string("cannot draw in the page's canvas: ") + SDL_GetError();
        return false;
    }
    renderer_ = world_.GetService<Renderer>();
    if (!renderer_) renderer_ = &world_.AddService<Renderer>(world_);
    renderer_->AttachWindowPixels(window_);
    renderer_->drawOnlyChanges = true;
    renderer_->RedrawWindow();
    if (Input* input = world_.GetService<Input>()) pointer_ = &input->UseSource<SdlPointerSource>();
    if (Device* device = world_.GetService<Device>()) {
        Renderer* r = renderer_;
        device->onVisibleShake = [r] { r->Shake(); };
    }
    soundPending_ = world_.GetService<AudioSystem>() != nullptr;
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
    return true;
}

void BrowserRuntime::Run() {
    // 0 frames a second: the browser's animation frames. The call returns; the page goes on.
    emscripten_set_main_loop_arg(OnAnimationFrame, this, 0, EM_FALSE);
}

void BrowserRuntime::FollowCanvasSize() {
    double cssW = 0, cssH = 0;
    if (emscripten_get_element_css_size(kCanvas, &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS) return;
    const double ratio = emscripten_get_device_pixel_ratio();
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    int now = 0, nowH = 0;
    SDL_GetWindowSize(window_, &now, &nowH);
    if (now != w || nowH != h) {
        SDL_SetWindowSize(window_, w, h);
        if (renderer_) renderer_->RedrawWindow();
    }
    if (Input* input = world_.GetService<Input>()) {
        const Vec2 px{static_cast<float>(w), static_cast<float>(h)};
        if (!(input->screenSize() == px)) input->SetScreenSize(px);
    }
}

void BrowserRuntime::PumpEvents() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const Vec2 size{static_cast<float>(w), static_cast<float>(h)};
    SDL_Event e;
    bool gesture = false;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && pointer_)
            pointer_->ReleaseAll();
        if (e.type == SDL_FINGERDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_KEYDOWN)
            gesture = true;
        // The canvas is in its own pixels: one pixel per window coordinate.
        if (pointer_) pointer_->Feed(e, {1, 1}, size);
    }
    if (gesture && soundPending_) OpenSound();
}

void BrowserRuntime::Frame() {
    if (hidden_) return;
    const double nowMs = emscripten_get_now();
    const float dt = lastMs_ == 0 ? 1.0f / 60.0f : static_cast<float>((nowMs - lastMs_) / 1000.0);
    lastMs_ = nowMs;
    FollowCanvasSize();
    PumpEvents();
    world_.Frame(dt);  // the world caps a long frame itself
    BrowserStorage::ReportErrors(world_.log());
    if (!firstPictureTraced_ && renderer_->windowFrames() > 0) {
        firstPictureTraced_ = true;
        world_.log().Trace("First picture presented {:.0f} ms after the page opened", nowMs);
        BrowserStorage::MarkFirstPicture();
    }
}

void BrowserRuntime::OpenSound() {
    soundPending_ = false;
    AudioSystem* audio = world_.GetService<AudioSystem>();
    if (!audio) return;
    std::string why;
    if (auto mixer = MixerAudio::Open(world_.assets(), world_.log(), why, kSoundFrequency))
        audio->SetBackend(std::move(mixer));
    else
        world_.log().Error("No sound in this browser ({}): the game plays on silent", why);
}

void BrowserRuntime::Hidden() {
    if (hidden_) return;
    hidden_ = true;
    SuspendPageSound(1);
    if (pointer_) pointer_->ReleaseAll();
    // A hidden page may be closed without another word: what the child made is kept now.
    if (WorldSaver* saver = world_.GetService<WorldSaver>()) static_cast<void>(saver->Finish());
    BrowserStorage::ReportErrors(world_.log());
}

void BrowserRuntime::Shown() {
    if (!hidden_) return;
    hidden_ = false;
    SuspendPageSound(0);
    lastMs_ = 0;  // the time away is not a frame
    if (renderer_) renderer_->RedrawWindow();
}

}  // namespace clover
