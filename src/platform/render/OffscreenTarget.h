#pragma once
// A picture of a world drawn without a display: the software rasteriser on an ARGB surface in
// memory. Used for screenshots, the headless run, tests and benchmarks. Keeps its sprite pictures
// between draws.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "platform/render/SceneDrawer.h"

struct SDL_Surface;

namespace clover {

class World;

class OffscreenTarget {
  public:
    // `width`×`height` pixels; ok() is false (with error()) when SDL cannot make the surface.
    OffscreenTarget(World& world, int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool ok() const { return drawer_ != nullptr; }
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Draws the world as it is now (see SceneDrawer::Draw).
    void Draw(Vec2 offset = {});
    // False with the reason; an existing file is replaced only by a complete picture.
    bool SavePng(const std::string& path, std::string& error) const;
    // 0xAARRGGBB of a pixel of the last picture (0 outside it).
    uint32_t Pixel(int x, int y) const;

    SceneDrawer& drawer() { return *drawer_; }
    SDL_Surface* surface() const { return surface_; }

  private:
    int width_, height_;
    std::string error_;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<SceneDrawer> drawer_;
};

}  // namespace clover
