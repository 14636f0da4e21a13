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
    window_.reset();
    if (windowTexture_) SDL_DestroyTexture(windowTexture_);
    if (windowPixels_) SDL_FreeSurface(windowPixels_);
    windowTexture_ = nullptr;
    windowPixels_ = nullptr;
    windowTarget_ = target;
    windowSoftware_ = false;
    SDL_RendererInfo info;
    if (target && SDL_GetRendererInfo(target, &info) == 0)
        windowSoftware_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

OffscreenTarget& Renderer::Offscreen(int width, int height) {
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
    shakeEnd_ = now + std::max(0.0f, seconds);
}

bool Renderer::shaking() const {
    return world_.time().realtimeSinceStartup() < shakeEnd_;
}

Vec2 Renderer::ShakeOffset(int height) const {
    double now = world_.time().realtimeSinceStartup();
    if (now >= shakeEnd_ || shakeEnd_ <= shakeStart_) return {};
    double t = now - shakeStart_;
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
}

void Renderer::DrawWindow() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(windowTarget_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    // The watch is asked every frame so that it always knows the last picture presented.
    const bool changed = watch_.Changed(world_, w, h);
    const bool shake = shaking();
    if (drawOnlyChanges && !changed && !shake && capturePath_.empty()) return;
    if (shake) watch_.Invalidate();  // and the first frame after the shake puts it back still
    SDL_Surface* captured = nullptr;
    if (!windowSoftware_) {
        if (!window_) {
            window_ = std::make_unique<SceneDrawer>(windowTarget_, world_);
            window_->sprites().SetDiskFolder(spriteFolder);
        }
        window_->options = options;
        window_->Draw(w, h, ShakeOffset(h));
        if (!capturePath_.empty()) {
            captured = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (captured && SDL_RenderReadPixels(windowTarget_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                                 captured->pixels, captured->pitch) != 0) {
                SDL_FreeSurface(captured);
                captured = nullptr;
            }
        }
    } else {
        if (!windowPixels_ || windowPixels_->w != w || windowPixels_->h != h) {
            window_.reset();
            if (windowTexture_) SDL_DestroyTexture(windowTexture_);
            if (windowPixels_) SDL_FreeSurface(windowPixels_);
            windowPixels_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            windowTexture_ = SDL_CreateTexture(windowTarget_, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_STREAMING, w, h);
            if (!windowPixels_ || !windowTexture_) {
                world_.log().Error("The window cannot be drawn: {}", SDL_GetError());
                windowTarget_ = nullptr;
                return;
            }
            SDL_SetTextureBlendMode(windowTexture_, SDL_BLENDMODE_NONE);
            window_ = std::make_unique<SceneDrawer>(windowPixels_, world_);
            window_->sprites().SetDiskFolder(spriteFolder);
        }
        window_->options = options;
        window_->Draw(w, h, ShakeOffset(h));
        SDL_UpdateTexture(windowTexture_, nullptr, windowPixels_->pixels, windowPixels_->pitch);
        SDL_RenderCopy(windowTarget_, windowTexture_, nullptr, nullptr);
        if (!capturePath_.empty()) captured = SDL_DuplicateSurface(windowPixels_);
    }
    if (!capturePath_.empty()) {
        if (!captured || IMG_SavePNG(captured, capturePath_.c_str()) != 0)
            world_.log().Error("The window's picture cannot be written to {}: {}", capturePath_,
                               SDL_GetError());
        else
            world_.log().Trace("The window's picture written to {}", capturePath_);
        if (captured) SDL_FreeSurface(captured);
        capturePath_.clear();
    }
    SDL_RenderPresent(windowTarget_);
    ++windowFrames_;
    presentedLast_ = true;
}

void Renderer::OnSceneUnloading() {
    if (window_) window_->sprites().Clear();
    if (offscreen_ && offscreen_->ok()) offscreen_->drawer().sprites().Clear();
}

bool SaveScreenshot(World& world, const std::string& path, int width, int height,
                    std::string& error) {
    if (auto* renderer = world.GetService<Renderer>())
        return renderer->SaveScreenshot(path, width, height, error);
    OffscreenTarget target(world, width, height);
    if (!target.ok()) {
        error = target.error();
        return false;
    }
    target.Draw();
    return target.SavePng(path, error);
}

}  // namespace clover
