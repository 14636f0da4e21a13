#pragma once
// Draws pictures straight into a 32-bit ARGB surface in memory: the offscreen pictures (headless
// runs, screenshots, tests, benchmarks) and windows without a GPU. Images are premultiplied ARGB,
// sampled bilinearly (edges come out smooth), tinted and blended over what is there. A picture
// shown 1:1 and upright is copied row by row; anything else goes through the general sampler.
//
// Why not SDL's software renderer: in SDL 2.26 it turns sprites at about 50 ns a pixel and its
// triangle filler overflows (and crashes) on textured triangles a few hundred pixels across.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace clover {

// Pixels of a picture: premultiplied ARGB, rows `pitch` pixels apart. `serial` names this picture
// for caches (never reused for another picture by the cache that made it).
struct RasterImage {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
    bool opaque = false;
    uint64_t serial = 0;
};

class SoftwareRasterizer {
  public:
    // `target` must be SDL_PIXELFORMAT_ARGB8888 and outlive the rasteriser; it is drawn as opaque.
    explicit SoftwareRasterizer(SDL_Surface* target);

    int width() const { return width_; }
    int height() const { return height_; }

    // Pixels outside [x, x + w) × [y, y + h) are left alone; nothing draws when it is empty.
    void SetClip(int x, int y, int w, int h);
    void ResetClip();

    // The whole surface (clip ignored) in an opaque colour 0xRRGGBB. Done lazily: skipped when the
    // first thing drawn is an opaque picture covering everything (a scene's background).
    void Clear(uint32_t rgb);
    // Ends a picture: a clear still pending is done.
    void Finish() { FlushClear(); }
    // An opaque rectangle of whole pixels, within the clip.
    void FillRect(int x, int y, int w, int h, uint32_t rgb);

    // `image` (or, when null, a plain colour) on the parallelogram origin + s·u + t·v, 0 ≤ s, t ≤
    // 1, in pixels; s runs along the image's rows, t down its columns. `tint` multiplies it (alpha
    // included). With `mask` (triangles as (s, t) corners, three per triangle) only what lies in
    // one of the triangles draws: filled pictures.
    void Draw(const RasterImage* image, Vec2 origin, Vec2 u, Vec2 v, Color tint,
              const std::vector<Vec2>* mask = nullptr);

    // `image` with its top left corner on pixel (x, y), unscaled, tinted.
    void Blit(const RasterImage& image, int x, int y, Color tint);

    // Premultiplies a straight-alpha ARGB picture in place.
    static void Premultiply(uint32_t* pixels, int width, int height, int pitch);

  private:
    void FlushClear();
    uint32_t* Row(int y) const { return pixels_ + static_cast<size_t>(y) * pitch_; }

    uint32_t* pixels_;
    int width_, height_, pitch_;
    int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;
    bool clearPending_ = false;
    uint32_t clearColour_ = 0;
};

}  // namespace clover
