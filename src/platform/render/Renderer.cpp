#include "platform/render/Renderer.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/World.h"
#include "platform/render/OffscreenTarget.h"

namespace clover {

Renderer::Renderer(World& world) : world_(world) {}

Renderer::~Renderer() = default;

void Renderer::AttachWindow(SDL_Renderer* target) {
    window_.reset();
    windowTarget_ = target;
    if (target) window_ = std::make_unique<SceneDrawer>(target, world_);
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

bool Renderer::shaking() const { return world_.time().realtimeSinceStartup() < shakeEnd_; }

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
    if (phase != FramePhase::Draw || !window_) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(windowTarget_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    window_->options = options;
    window_->Draw(w, h, ShakeOffset(h));
    SDL_RenderPresent(windowTarget_);
}

void Renderer::OnSceneUnloading() {
    if (window_) window_->sprites().Clear();
    if (offscreen_ && offscreen_->ok()) offscreen_->drawer().sprites().Clear();
}

bool SaveScreenshot(World& world, const std::string& path, int width, int height, std::string& error) {
    if (auto* renderer = world.GetService<Renderer>()) return renderer->SaveScreenshot(path, width, height, error);
    OffscreenTarget target(world, width, height);
    if (!target.ok()) {
        error = target.error();
        return false;
    }
    target.Draw();
    return target.SavePng(path, error);
}

}  // namespace clover
