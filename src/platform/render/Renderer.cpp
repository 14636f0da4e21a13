/*
 * Draws the world into a window, through an SDL renderer or straight into the window's pixels, and
 * into an offscreen target on request. In the Draw phase OnPhase picks the window path; there the
 * DrawWatch tells what changed, and the frame is skipped when drawOnlyChanges is on and no change,
 * shake or pending capture asks for it. Both window paths share window_, watch_ and capturePath_,
 * and attaching one kind of window detaches the other. Offscreen pictures have their own drawer
 * and never touch the watch.
 */
#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "engine/core/World.h"
#include "platform/render/OffscreenTarget.h"

namespace clover {

Renderer::Renderer(World& world) : world_(world) {}

Renderer::~Renderer() {
    AttachWindow(nullptr);
}

void Renderer::AttachWindow(SDL_Renderer* target) {
    // The drawer may be painting into windowPixels_, so it is destroyed before that surface is
    // freed.
    window_.reset();
    if (windowPixels_) SDL_FreeSurface(windowPixels_);
    windowPixels_ = nullptr;
    windowShape_ = {};
    windowPixelsOf_ = nullptr;
    windowTarget_ = target;
    watch_.Invalidate();
}

void Renderer::AttachWindowPixels(SDL_Window* window) {
    AttachWindow(nullptr);
    // Set after AttachWindow, which clears it along with the rest.
    windowPixelsOf_ = window;
}

OffscreenTarget& Renderer::Offscreen(int width, int height) {
    // A target that failed is kept as well: asking again for the same size returns the same error
    // without another try. The returned reference lasts until another size is asked for.
    if (!offscreen_ || offscreen_->width() != width || offscreen_->height() != height) {
        offscreen_.reset();
        offscreen_ = std::make_unique<OffscreenTarget>(world_, width, height);
    }
    if (offscreen_->ok()) offscreen_->drawer().options = options;
    return *offscreen_;
}

bool Renderer::SaveScreenshot(const std::string& path, int width, int height, std::string& error) {
    OffscreenTarget& target = Offscreen(width, height);
    if (!target.ok()) {
        error = target.error();
        return false;
    }
    target.Draw(ShakeOffset(height));
    return target.SavePng(path, error);
}

void Renderer::Shake(float seconds) {
    double now = world_.time().realtimeSinceStartup();
    shakeStart_ = now;
    // A new shake replaces a running one. Zero or negative seconds make the end equal the start,
    // which counts as no shake.
    shakeEnd_ = now + std::max(0.0f, seconds);
}

bool Renderer::shaking() const {
    return world_.time().realtimeSinceStartup() < shakeEnd_;
}

Vec2 Renderer::ShakeOffset(int height) const {
    double now = world_.time().realtimeSinceStartup();
    if (now >= shakeEnd_ || shakeEnd_ <= shakeStart_) return {};
    double t = now - shakeStart_;
    // Fades in a straight line from 1 to 0. Halfway through a shake at 1080 pixels high the
    // amplitude is 7 × 0.5 = 3.5 pixels, and at 540 high 1.75.
    float fade = static_cast<float>((shakeEnd_ - now) / (shakeEnd_ - shakeStart_));
    float amplitude = kShakePixels * fade * static_cast<float>(height) / 1080.0f;
    // Two unrelated frequencies so the picture jitters instead of sliding along a line.
    constexpr double kTwoPi = 6.283185307179586;
    return {amplitude * static_cast<float>(std::sin(t * kTwoPi * 23.0)),
            amplitude * static_cast<float>(std::sin(t * kTwoPi * 17.0 + 1.3))};
}

void Renderer::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Draw) return;
    presentedLast_ = false;
    if (windowTarget_) DrawWindow();
    if (windowPixelsOf_) DrawWindowPixels();
}

void Renderer::DrawWindowPixels() {
    SDL_Surface* surface = SDL_GetWindowSurface(windowPixelsOf_);
    if (!surface || surface->w <= 0 || surface->h <= 0) return;
    const int w = surface->w, h = surface->h;
    // A resized window has new pixels, possibly in a surface at the same address.
    const SurfaceShape shape{surface, surface->pixels, w, h, surface->pitch};
    if (!(shape == windowShape_) || !window_) {
        // A new or resized window: new pixels, drawn whole. The rasteriser writes 32-bit RGB
        // (alpha ignored); other layouts get a picture of their own copied in.
        window_.reset();
        if (windowPixels_) SDL_FreeSurface(windowPixels_);
        windowPixels_ = nullptr;
        windowShape_ = shape;
        const Uint32 f = surface->format->format;
        if (f != SDL_PIXELFORMAT_ARGB8888 && f != SDL_PIXELFORMAT_RGB888) {
            windowPixels_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!windowPixels_) {
                world_.log().Error("The window cannot be drawn: {}", SDL_GetError());
                // Detaches the window, so the error is logged once and not in each frame.
                windowPixelsOf_ = nullptr;
                return;
            }
        }
        window_ = std::make_unique<SceneDrawer>(windowPixels_ ? windowPixels_ : surface, world_);
        window_->sprites().SetDiskFolder(spriteFolder);
        watch_.Invalidate();
    }
    DrawWatch::Damage damage = watch_.Look(world_, w, h);
    const bool shake = shaking();
    // A capture goes on even without damage; no box is drawn then, and the pixels are saved as
    // they stand.
    if (drawOnlyChanges && !damage.any && !shake && capturePath_.empty()) return;
    if (shake) watch_.Invalidate();  // and the first frame after the shake puts it back still
    // A shake moves the whole picture, so changed boxes alone would leave the rest at the old
    // offset.
    const bool whole = !drawOnlyChanges || damage.whole || shake;
    rects_.clear();
    if (whole)
        rects_.push_back({0, 0, w, h});
    else
        for (const DrawWatch::PixelBox& b : damage.boxes)
            rects_.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
    window_->options = options;
    window_->Draw(w, h, ShakeOffset(h), whole ? nullptr : &damage.boxes);
    if (windowPixels_)
        for (SDL_Rect& r : rects_) SDL_BlitSurface(windowPixels_, &r, surface, &r);
    // Taken from the drawer's own picture when there is one, so the file does not depend on the
    // window's pixel layout.
    if (!capturePath_.empty())
        WriteCapture(SDL_DuplicateSurface(windowPixels_ ? windowPixels_ : surface));
    if (whole)
        SDL_UpdateWindowSurface(windowPixelsOf_);
    else
        SDL_UpdateWindowSurfaceRects(windowPixelsOf_, rects_.data(),
                                     static_cast<int>(rects_.size()));
    ++windowFrames_;
    if (!whole) ++windowPartFrames_;
    for (const SDL_Rect& r : rects_) windowPixelsDrawn_ += static_cast<int64_t>(r.w) * r.h;
    presentedLast_ = true;
}

// Takes ownership of the surface and accepts nullptr, which ends in the error line.
void Renderer::WriteCapture(SDL_Surface* captured) {
    if (!captured || IMG_SavePNG(captured, capturePath_.c_str()) != 0)
        world_.log().Error("The window's picture cannot be written to {}: {}", capturePath_,
                           SDL_GetError());
    else
        world_.log().Trace("The window's picture written to {}", capturePath_);
    if (captured) SDL_FreeSurface(captured);
    // Cleared after a failure too, so one request makes one attempt.
    capturePath_.clear();
}

void Renderer::DrawWindow() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(windowTarget_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    // The watch is asked every frame so that it always knows the last picture presented.
    const bool changed = watch_.Changed(world_, w, h);
    const bool shake = shaking();
    if (drawOnlyChanges && !changed && !shake && capturePath_.empty()) return;
    if (shake) watch_.Invalidate();  // and the first frame after the shake puts it back still
    if (!window_) {
        window_ = std::make_unique<SceneDrawer>(windowTarget_, world_);
        window_->sprites().SetDiskFolder(spriteFolder);
    }
    window_->options = options;
    // No boxes are passed: after a present SDL does not promise that the back buffer still holds
    // the last picture, so each frame is drawn whole.
    window_->Draw(w, h, ShakeOffset(h));
    if (!capturePath_.empty()) {
        SDL_Surface* captured =
            SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        // Read before SDL_RenderPresent, after which the back buffer's contents are undefined.
        if (captured && SDL_RenderReadPixels(windowTarget_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                             captured->pixels, captured->pitch) != 0) {
            SDL_FreeSurface(captured);
            captured = nullptr;
        }
        WriteCapture(captured);
    }
    SDL_RenderPresent(windowTarget_);
    ++windowFrames_;
    presentedLast_ = true;
}

void Renderer::OnSceneUnloading() {
    if (window_) window_->sprites().Clear();
    // A target that failed has no drawer, and drawer() would dereference null.
    if (offscreen_ && offscreen_->ok()) offscreen_->drawer().sprites().Clear();
}

bool SaveScreenshot(World& world, const std::string& path, int width, int height,
                    std::string& error) {
    if (auto* renderer = world.GetService<Renderer>())
        return renderer->SaveScreenshot(path, width, height, error);
    // Without the service the picture is drawn with default options and no shake, and its sprites
    // are rasterised for this one call.
    OffscreenTarget target(world, width, height);
    if (!target.ok()) {
        error = target.error();
        return false;
    }
    target.Draw();
    return target.SavePng(path, error);
}

}  // namespace clover
