/*
 * Finds or makes a ready picture for an image drawn in a given pose. Find rounds the pose to a key
 * and counts the frames running in which that key was asked for; once the count is high enough,
 * Build rasterises the pose into the entry's own pixels. EndFrame advances the frame number the
 * counting rests on, so it must run once per picture, and now and then drops old entries.
 */
#include "platform/render/PrerenderCache.h"

#include <SDL_surface.h>

#include <algorithm>
#include <cmath>

namespace clover {

namespace {
constexpr int64_t kMaxPixels = 2048 * 2048;
// Frames a ready picture is kept after it was last copied.
constexpr uint64_t kKeepFrames = 120;

int32_t Q(float v, float steps) {
    return static_cast<int32_t>(std::lround(v * steps));
}
}  // namespace

const RasterImage* PrerenderCache::Find(const RasterImage& image, Vec2 origin, Vec2 u, Vec2 v,
                                        int& x, int& y) {
    int32_t qx = Q(origin.x, 4), qy = Q(origin.y, 4);
    // Division rounding down, also below zero: -0.3 gives qx -1, base -1 and fraction 3, which is
    // -1 + 3/4.
    int32_t baseX = qx >= 0 ? qx / 4 : -((-qx + 3) / 4),
            baseY = qy >= 0 ? qy / 4 : -((-qy + 3) / 4);
    int32_t fx = qx - baseX * 4, fy = qy - baseY * 4;
    Key key{image.serial, Q(u.x, 32), Q(u.y, 32), Q(v.x, 32), Q(v.y, 32), fx, fy};
    Entry& e = entries_[key];
    // A pose drawn in frames 10, 11 and 12 has streaks 0, 1 and 2; a second use within one frame
    // leaves the streak alone.
    if (e.lastUsed + 1 == frame_)
        ++e.streak;
    else if (e.lastUsed != frame_)
        e.streak = 0;
    e.lastUsed = frame_;
    if (!e.ready) {
        // A third frame in the same pose: worth drawing once. (Slow turns pass through each
        // quantised pose for a frame or two and are better resampled.)
        if (e.streak < 2) return nullptr;
        if (!Build(image, {fx / 4.0f, fy / 4.0f}, u, v, e)) return nullptr;
    }
    x = baseX + e.offsetX;
    y = baseY + e.offsetY;
    return &e.image;
}

bool PrerenderCache::Build(const RasterImage& image, Vec2 frac, Vec2 u, Vec2 v, Entry& e) {
    Vec2 corners[4] = {frac, frac + u, frac + v, frac + u + v};
    float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (Vec2 c : corners) {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x);
        y1 = std::max(y1, c.y);
    }
    // One spare pixel on each side for soft edges: x from 0.25 to 10.25 gives ox -1 and w 13.
    int ox = static_cast<int>(std::floor(x0)) - 1, oy = static_cast<int>(std::floor(y0)) - 1;
    int w = static_cast<int>(std::ceil(x1)) + 1 - ox, h = static_cast<int>(std::ceil(y1)) + 1 - oy;
    if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > kMaxPixels) return false;
    e.pixels.assign(static_cast<size_t>(w) * h, 0);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(e.pixels.data(), w, h, 32, w * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    // Drawn over transparent pixels, the result is the premultiplied picture itself.
    SoftwareRasterizer raster(s);
    raster.Draw(&image, frac - Vec2{static_cast<float>(ox), static_cast<float>(oy)}, u, v,
                {1, 1, 1, 1});
    SDL_FreeSurface(s);
    // The image points into e.pixels, which must not be resized from here on; map entries stay
    // where they are.
    e.image = {e.pixels.data(), w, h, w, false, 0};
    e.offsetX = ox;
    e.offsetY = oy;
    e.ready = true;
    ++builds_;
    return true;
}

void PrerenderCache::EndFrame() {
    ++frame_;
    if (frame_ % 30 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        const Entry& e = it->second;
        // An unready pose missed for a frame would restart its streak anyway, so nothing is lost
        // with it. Ready ones go 121 to 150 frames after their last use.
        bool stale = e.ready ? e.lastUsed + kKeepFrames < frame_ : e.lastUsed + 2 < frame_;
        it = stale ? entries_.erase(it) : std::next(it);
    }
}

}  // namespace clover
