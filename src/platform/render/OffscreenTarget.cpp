/*
 * Holds an ARGB surface in memory, lets a SceneDrawer rasterise a world onto it, and writes the
 * result as PNG or reads single pixels back. A constructor that fails sets error_ and makes no
 * drawer: Draw then does nothing, SavePng hands out that error and Pixel returns 0. Draw has to
 * run before the other two have a picture to give.
 */
#include "platform/render/OffscreenTarget.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <cstdio>

#include "platform/device/AtomicFile.h"

#include "engine/core/World.h"

namespace clover {

OffscreenTarget::OffscreenTarget(World& world, int width, int height)
    : width_(width), height_(height) {
    // The upper bound keeps the byte count within an int: 16384 × 16384 × 4 = 1073741824.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        error_ = "picture size " + std::to_string(width) + "x" + std::to_string(height) +
                 " is not usable";
        return;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        error_ = SDL_GetError();
        return;
    }
    drawer_ = std::make_unique<SceneDrawer>(surface_, world);
}

OffscreenTarget::~OffscreenTarget() {
    // The drawer paints into the surface's pixels, so it goes first; left to the member
    // destructors it would outlive them.
    drawer_.reset();
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenTarget::Draw(Vec2 offset) {
    if (!drawer_) return;
    drawer_->Draw(width_, height_, offset);
}

bool OffscreenTarget::SavePng(const std::string& path, std::string& error) const {
    if (!surface_) {
        error = error_;
        return false;
    }
    // Written beside the target and renamed over it (only ever a regular file), so a failed
    // write leaves the old file.
    std::string why;
    bool ok = AtomicFile::Write(
        path,
        [this](int fd, std::string& reason) {
            // The PNG writer closes its stream when done, so the stream gets a duplicate and fd
            // stays open for AtomicFile.
            int own = ::dup(fd);
            FILE* f = own >= 0 ? ::fdopen(own, "wb") : nullptr;
            if (!f) {
                if (own >= 0) ::close(own);
                return false;
            }
            SDL_RWops* rw = SDL_RWFromFP(f, SDL_TRUE);
            if (!rw) {
                std::fclose(f);
                reason = SDL_GetError();
                return false;
            }
            if (IMG_SavePNG_RW(surface_, rw, 1) != 0) {
                reason = IMG_GetError();
                return false;
            }
            return true;
        },
        AtomicFile::kQuick, why);
    if (!ok) error = "cannot write " + path + ": " + why;
    return ok;
}

uint32_t OffscreenTarget::Pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    // pitch counts bytes, so the row is found before the cast to 32-bit pixels.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x];
}

}  // namespace clover
