/*
 * Draws premultiplied pictures and plain colours on the CPU into a surface of 32-bit pixels,
 * inside a clip box. Draw places the unit square by an origin and two edge vectors, passes upright
 * pictures of unchanged size to Blit, and otherwise works back from each output pixel to a point
 * in the square. Clear just notes its colour; the drawing calls write it out first through
 * FlushClear, unless an opaque picture covers the whole surface. Until then the surface still
 * holds its old pixels. Blending relies on colour channels not exceeding alpha, which Premultiply
 * establishes for straight-alpha pictures.
 */
#include "platform/render/SoftwareRasterizer.h"

#include <SDL_surface.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace clover {

namespace {

// A tint as factors 0..256 on premultiplied channels (the colour's alpha folded into each).
struct TintMul {
    uint32_t r = 256, g = 256, b = 256, a = 256;
    // Lets the drawing loops skip the multiplications when the tint changes nothing.
    bool identity = true;
};

// One is 256 rather than 255, so that a multiply and a shift by 8 leave a channel unchanged: 255 *
// 256 >> 8 is 255.
uint32_t Factor(float v) {
    return static_cast<uint32_t>(std::lround(Clamp(v, 0, 1) * 256));
}

// Half-transparent red (1, 0, 0, 0.5) becomes r 128, g 0, b 0, a 128. Folding alpha into the
// colour factors keeps a tinted pixel premultiplied.
TintMul MakeTint(Color c) {
    float a = Clamp(c.a, 0, 1);
    TintMul t{Factor(c.r * a), Factor(c.g * a), Factor(c.b * a), Factor(a), false};
    t.identity = t.r == 256 && t.g == 256 && t.b == 256 && t.a == 256;
    return t;
}

inline uint32_t Tinted(uint32_t p, const TintMul& t) {
    uint32_t a = ((p >> 24) * t.a) >> 8;
    uint32_t r = (((p >> 16) & 0xff) * t.r) >> 8;
    uint32_t g = (((p >> 8) & 0xff) * t.g) >> 8;
    uint32_t b = ((p & 0xff) * t.b) >> 8;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Premultiplied `src` over `dst`.
inline uint32_t Over(uint32_t src, uint32_t dst) {
    // The two early returns give the same pixel as the full sum would, without the arithmetic.
    uint32_t a = src >> 24;
    if (a == 0xff) return src;
    if (a == 0) return dst;
    uint32_t ia = 255 - a;
    // Two channels are worked at once, each with 16 bits of room: 255 * 255 + 128 is 65153, so
    // nothing carries into the neighbour. Adding 128, then the value's own high byte, before the
    // shift by 8 divides by 255 with rounding.
    uint32_t rb = (dst & 0xff00ff) * ia + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xff00ff)) >> 8) & 0xff00ff;
    uint32_t ag = ((dst >> 8) & 0xff00ff) * ia + 0x800080;
    ag = (ag + ((ag >> 8) & 0xff00ff)) & 0xff00ff00;
    // A plain addition is enough: a premultiplied source channel is at most a, and the faded
    // destination at most 255 - a. For example 0x80800000 over 0xff0000ff gives 0xff80007f.
    return src + (rb | ag);
}

// A row of premultiplied `src` over `dst`; four pixels at a time where SSE2 is there (every
// x86-64).
void OverRow(const uint32_t* src, uint32_t* dst, int n) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(),
                  opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
    auto half = [&](__m128i s8, __m128i d8) {
        // Two pixels in 16-bit lanes: s + d * (255 - a) / 255.
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s8, _MM_SHUFFLE(3, 3, 3, 3)),
                                        _MM_SHUFFLE(3, 3, 3, 3));
        // The lanes are unsigned, so 255 * 255 + 128 still fits. The rounding is the same as in
        // Over, so a pixel does not depend on whether it falls in a group of four or in the tail.
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(d8, _mm_sub_epi16(c255, a)), c128);
        t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        return _mm_add_epi16(s8, t);
    };
    for (; x + 4 <= n; x += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        __m128i alpha = _mm_and_si128(s, opaque);
        // Four opaque pixels replace the destination, and below, four clear ones leave it alone;
        // both spare the read and the blend.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, opaque)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), s);
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff) continue;
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(lo, hi));
    }
#endif
    // The last pixels of the row, up to three after the SSE2 loop, or the whole row without SSE2.
    for (; x < n; ++x) dst[x] = Over(src[x], dst[x]);
}

#if defined(__SSE2__)
// The bilinear sample of the 2×2 texels at `t0` (weights fx, fy of 256), tinted, over `dst`: the
// general sampler's inner step, in 16-bit lanes.
inline uint32_t SampleOver(const uint32_t* t0, int pitch, uint32_t fx, uint32_t fy,
                           const TintMul& tint, uint32_t dst) {
    const __m128i zero = _mm_setzero_si128();
    // 7-bit weights keep every product below 2^15.
    const int16_t wy = static_cast<int16_t>(fy >> 1), wx = static_cast<int16_t>(fx >> 1);
    // Each load takes two neighbouring texels, so the caller must make sure that the column to the
    // right and the row below exist.
    __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(t0)), zero);
    __m128i bot =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(t0 + pitch)), zero);
    // The upper and lower rows are blended first, leaving the left texel in the low four lanes and
    // the right one in the high four.
    __m128i v = _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<int16_t>(128 - wy))),
                              _mm_mullo_epi16(bot, _mm_set1_epi16(wy)));
    v = _mm_srli_epi16(v, 7);
    __m128i weights = _mm_set_epi16(wx, wx, wx, wx, static_cast<int16_t>(128 - wx),
                                    static_cast<int16_t>(128 - wx), static_cast<int16_t>(128 - wx),
                                    static_cast<int16_t>(128 - wx));
    __m128i h = _mm_mullo_epi16(v, weights);
    // The shift by 8 bytes brings the right texel under the left one to be added. With fx 64 the
    // weights are 96 and 32, so 255 beside 0 gives 255 * 96 >> 7 = 191.
    h = _mm_srli_epi16(_mm_add_epi16(h, _mm_srli_si128(h, 8)), 7);
    if (!tint.identity) {
        __m128i k =
            _mm_set_epi16(0, 0, 0, 0, static_cast<int16_t>(tint.a), static_cast<int16_t>(tint.r),
                          static_cast<int16_t>(tint.g), static_cast<int16_t>(tint.b));
        // At most 255 * 256 = 65280, which fits an unsigned lane; the shift must therefore be the
        // logical one.
        h = _mm_srli_epi16(_mm_mullo_epi16(h, k), 8);
    }
    __m128i a = _mm_shufflelo_epi16(h, _MM_SHUFFLE(3, 3, 3, 3));
    __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(dst)), zero);
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a)),
                              _mm_set1_epi16(128));
    t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    // The high lanes hold leftovers of the right texel; taking the low 32 bits drops them.
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(h, t), zero)));
}
#endif

// A premultiplied colour scaled by coverage 0..256.
inline uint32_t Scaled(uint32_t p, uint32_t k) {
    // With k at 256 the colour comes back unchanged. All four channels are scaled alike, so the
    // result stays premultiplied.
    uint32_t rb = (((p & 0xff00ff) * k) >> 8) & 0xff00ff;
    uint32_t ag = (((p >> 8) & 0xff00ff) * k) & 0xff00ff00;
    return rb | ag;
}

inline uint32_t Lerp4(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t fx,
                      uint32_t fy) {
    uint32_t w00 = ((256 - fx) * (256 - fy)) >> 8, w10 = (fx * (256 - fy)) >> 8,
             w01 = ((256 - fx) * fy) >> 8;
    // The last weight takes what the shifts cut off, so the sum is exactly 256 and an even colour
    // stays even. With fx and fy both 1 the weights are 254, 0, 0 and 2.
    uint32_t w11 = 256 - w00 - w10 - w01;
    uint32_t rb = (p00 & 0xff00ff) * w00 + (p10 & 0xff00ff) * w10 + (p01 & 0xff00ff) * w01 +
                  (p11 & 0xff00ff) * w11;
    uint32_t ag = ((p00 >> 8) & 0xff00ff) * w00 + ((p10 >> 8) & 0xff00ff) * w10 +
                  ((p01 >> 8) & 0xff00ff) * w01 + ((p11 >> 8) & 0xff00ff) * w11;
    return ((rb >> 8) & 0xff00ff) | (ag & 0xff00ff00);
}

// Tests a point in the unit square's (s, t) against a list of triangles, three corners each. A
// point is outside a triangle when its edge products have mixed signs, so either winding works.
// The tolerance keeps points on a shared edge from falling between two triangles. An empty list
// contains nothing.
bool InTriangles(const std::vector<Vec2>& tris, float s, float t) {
    constexpr float kEps = 1e-5f;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vec2 a = tris[i], b = tris[i + 1], c = tris[i + 2];
        float d1 = (b.x - a.x) * (t - a.y) - (b.y - a.y) * (s - a.x);
        float d2 = (c.x - b.x) * (t - b.y) - (c.y - b.y) * (s - b.x);
        float d3 = (a.x - c.x) * (t - c.y) - (a.y - c.y) * (s - c.x);
        bool neg = d1 < -kEps || d2 < -kEps || d3 < -kEps;
        bool pos = d1 > kEps || d2 > kEps || d3 > kEps;
        if (!(neg && pos)) return true;
    }
    return false;
}

// Narrows [lo, hi] to the pixels x where value0 + dv·x lies in [min, max].
void Narrow(float value0, float dv, float min, float max, float& lo, float& hi) {
    // The value hardly changes along the row, so the row is kept whole or emptied; dividing by
    // such a step would be meaningless.
    if (std::fabs(dv) < 1e-9f) {
        if (value0 < min || value0 > max) hi = lo - 1;
        return;
    }
    float a = (min - value0) / dv, b = (max - value0) / dv;
    // A falling value meets max first. From 10 in steps of -2 with limits -1 and 21, the bounds
    // come out as 5.5 and -5.5 and must change places.
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
}

}  // namespace

// SDL counts the pitch in bytes, while pitch_ counts pixels. The pixel pointer is taken once and
// not owned, so the surface and its buffer must outlive this object.
SoftwareRasterizer::SoftwareRasterizer(SDL_Surface* target)
    : pixels_(static_cast<uint32_t*>(target->pixels)),
      width_(target->w),
      height_(target->h),
      pitch_(target->pitch / 4) {
    ResetClip();
}

// Keeps a half-open box inside the surface, with each end no smaller than its start; a negative
// size gives an empty box. On a surface 100 wide, x -10 with w 30 becomes 0 to 20. The starts are
// set first because they are the lower bounds for the ends.
void SoftwareRasterizer::SetClip(int x, int y, int w, int h) {
    clipX0_ = std::clamp(x, 0, width_);
    clipY0_ = std::clamp(y, 0, height_);
    clipX1_ = std::clamp(x + std::max(0, w), clipX0_, width_);
    clipY1_ = std::clamp(y + std::max(0, h), clipY0_, height_);
}

void SoftwareRasterizer::ResetClip() {
    SetClip(0, 0, width_, height_);
}

// Ignores the clip: the colour is meant for the whole surface. A second Clear before any drawing
// just replaces the colour.
void SoftwareRasterizer::Clear(uint32_t rgb) {
    clearPending_ = true;
    clearColour_ = 0xff000000u | (rgb & 0xffffff);
}

void SoftwareRasterizer::FlushClear() {
    if (!clearPending_) return;
    // Lowered once the fill is due, so later calls cost a single test and cannot wipe what has
    // been drawn since.
    clearPending_ = false;
    for (int y = 0; y < height_; ++y) std::fill(Row(y), Row(y) + width_, clearColour_);
}

void SoftwareRasterizer::FillRect(int x, int y, int w, int h, uint32_t rgb) {
    // Must come before the fill, or a pending clear would later paint over the rectangle.
    FlushClear();
    int x0 = std::max(x, clipX0_), y0 = std::max(y, clipY0_);
    int x1 = std::min(x + w, clipX1_), y1 = std::min(y + h, clipY1_);
    uint32_t p = 0xff000000u | (rgb & 0xffffff);
    // When the box misses the clip sideways x1 can be below x0; the max turns that into an empty
    // range instead of a backward one.
    for (int yy = y0; yy < y1; ++yy) std::fill(Row(yy) + x0, Row(yy) + std::max(x0, x1), p);
}

// Converts straight alpha in place, with `pitch` in pixels. Run it once per picture, since a
// second pass would darken translucent pixels again. A channel of 200 at alpha 128 becomes (25600
// + 127) / 255 = 100; alpha 0 clears the colour too.
void SoftwareRasterizer::Premultiply(uint32_t* pixels, int width, int height, int pitch) {
    for (int y = 0; y < height; ++y) {
        uint32_t* row = pixels + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            uint32_t p = row[x], a = p >> 24;
            if (a == 0xff) continue;
            auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (mul((p >> 16) & 0xff) << 16) | (mul((p >> 8) & 0xff) << 8) |
                     mul(p & 0xff);
        }
    }
}

void SoftwareRasterizer::Blit(const RasterImage& image, int ox, int oy, Color tintColor) {
    int x0 = std::max(ox, clipX0_), y0 = std::max(oy, clipY0_);
    int x1 = std::min(ox + image.width, clipX1_), y1 = std::min(oy + image.height, clipY1_);
    // Returning here, or for an invisible tint, leaves a pending clear pending.
    if (x0 >= x1 || y0 >= y1) return;
    TintMul tint = MakeTint(tintColor);
    if (tint.a == 0) return;
    bool coversAll = x0 == 0 && y0 == 0 && x1 == width_ && y1 == height_;
    // The clear may be dropped only if each of its pixels is about to be replaced; a translucent
    // or tinted picture still needs the background beneath it.
    if (!(coversAll && tint.identity && image.opaque)) FlushClear();
    clearPending_ = false;
    for (int y = y0; y < y1; ++y) {
        // Skips the part cut off by the clip: with ox at -5 and x0 at 0, reading starts at column
        // 5.
        const uint32_t* src = image.pixels + static_cast<size_t>(y - oy) * image.pitch + (x0 - ox);
        uint32_t* dst = Row(y) + x0;
        int n = x1 - x0;
        if (tint.identity && image.opaque) {
            std::memcpy(dst, src, static_cast<size_t>(n) * 4);
        } else if (tint.identity) {
            OverRow(src, dst, n);
        } else {
            for (int x = 0; x < n; ++x) dst[x] = Over(Tinted(src[x], tint), dst[x]);
        }
    }
}

void SoftwareRasterizer::Draw(const RasterImage* image, Vec2 origin, Vec2 u, Vec2 v,
                              Color tintColor, const std::vector<Vec2>* mask) {
    TintMul tint = MakeTint(tintColor);
    if (tint.a == 0) return;
    // The signed area of the quad in pixels. Near zero the mapping cannot be inverted; a negative
    // value is a mirrored quad and is drawn.
    float det = u.x * v.y - u.y * v.x;
    if (!(std::fabs(det) >= 1e-4f)) return;  // also NaN

    // Scene data can size or place a picture anywhere a float reaches (a size of 1e30): a quad
    // with a corner past this many pixels is not drawn, so every pixel bound below stays an int.
    constexpr float kFar = 1 << 24;
    Vec2 corners[4] = {origin, origin + u, origin + v, origin + u + v};
    float bx0 = corners[0].x, by0 = corners[0].y, bx1 = bx0, by1 = by0;
    for (Vec2 c : corners) {
        // Written as a negated test so that NaN corners are turned away as well.
        if (!(std::fabs(c.x) <= kFar && std::fabs(c.y) <= kFar)) return;
        bx0 = std::min(bx0, c.x);
        by0 = std::min(by0, c.y);
        bx1 = std::max(bx1, c.x);
        by1 = std::max(by1, c.y);
    }

    // Upright pictures shown at the size they were rasterised: copied row by row.
    if (image && !mask && std::fabs(u.y) < 1e-3f && std::fabs(v.x) < 1e-3f &&
        std::fabs(u.x - image->width) < 0.5f && std::fabs(v.y - image->height) < 0.5f) {
        // The origin is rounded to a whole pixel, so 10.4 draws at 10 and the texels are copied
        // without blur. Masked pictures stay out of this path because Blit takes no mask, and
        // mirrored ones fail the size test.
        Blit(*image, static_cast<int>(std::lround(origin.x)),
             static_cast<int>(std::lround(origin.y)), tintColor);
        return;
    }

    // The blending below reads the destination, so the background has to be there already.
    FlushClear();
    // One pixel of margin on each side leaves room for softened edges that reach past the exact
    // corners.
    int x0 = std::max(clipX0_, static_cast<int>(std::floor(bx0)) - 1);
    int y0 = std::max(clipY0_, static_cast<int>(std::floor(by0)) - 1);
    int x1 = std::min(clipX1_, static_cast<int>(std::ceil(bx1)) + 1);
    int y1 = std::min(clipY1_, static_cast<int>(std::ceil(by1)) + 1);
    if (x0 >= x1 || y0 >= y1) return;

    // (s, t) of a pixel centre, and their steps per pixel.
    float dsdx = v.y / det, dtdx = -u.y / det;
    // Solves origin + s * u + t * v = pixel for s; tAt does the same for t. With u (100, 0) and v
    // (0, 50), a point 25 pixels right of the origin gives 50 * 25 / 5000 = 0.25.
    auto sAt = [&](float px, float py) {
        return (v.y * (px - origin.x) - v.x * (py - origin.y)) / det;
    };
    auto tAt = [&](float px, float py) {
        return (u.x * (py - origin.y) - u.y * (px - origin.x)) / det;
    };

    if (!image) {
        // A plain colour, its edges smoothed by the distance (in pixels) to each side.
        auto byte = [](float v) {
            return static_cast<uint32_t>(std::lround(Clamp(v, 0, 1) * 255));
        };
        float a = Clamp(tintColor.a, 0, 1);
        // Premultiplied, as Over and Scaled expect.
        uint32_t colour = (byte(a) << 24) | (byte(tintColor.r * a) << 16) |
                          (byte(tintColor.g * a) << 8) | byte(tintColor.b * a);
        float su = std::fabs(det) / u.Length(),
              sv = std::fabs(det) / v.Length();  // pixels per unit of t, s
        for (int y = y0; y < y1; ++y) {
            float py = y + 0.5f;
            // Taken from the row's start, not stepped from the clip's edge, so that a pixel comes
            // out the same whatever the clip (a window drawn a box at a time).
            const float sRow = sAt(0.5f, py), tRow = tAt(0.5f, py);
            uint32_t* row = Row(y);
            for (int x = x0; x < x1; ++x) {
                const float s = sRow + dsdx * x, t = tRow + dtdx * x;
                // A pixel centre exactly on a side gets 0.5, thus half coverage; half a pixel
                // further out it reaches 0, and half a pixel inside it is full.
                float d = std::min(std::min(s, 1 - s) * sv, std::min(t, 1 - t) * su) + 0.5f;
                if (d <= 0) continue;
                // The mask is a yes-or-no test at the pixel centre, so its inner edges are not
                // smoothed as the quad's sides are.
                if (mask && !InTriangles(*mask, s, t)) continue;
                uint32_t k = d >= 1 ? 256 : static_cast<uint32_t>(d * 256);
                row[x] = Over(k == 256 ? colour : Scaled(colour, k), row[x]);
            }
        }
        return;
    }

    const int W = image->width, H = image->height, pitch = image->pitch;
    const uint32_t* px = image->pixels;
    // Texels beyond the picture count as clear, which makes its border fade out instead of ending
    // in a hard step.
    auto fetch = [&](int xi, int yi) -> uint32_t {
        return (xi >= 0 && yi >= 0 && xi < W && yi < H) ? px[static_cast<size_t>(yi) * pitch + xi]
                                                        : 0u;
    };
    // Texel coordinates in 16.16 fixed point; a pixel samples the picture at its centre.
    const float dXdx = dsdx * W, dYdx = dtdx * H;
    const int32_t dXf = static_cast<int32_t>(std::lround(dXdx * 65536)),
                  dYf = static_cast<int32_t>(std::lround(dYdx * 65536));
    for (int y = y0; y < y1; ++y) {
        float py = y + 0.5f;
        float X0 = sAt(0.5f, py) * W, Y0 = tAt(0.5f, py) * H;
        // Only the pixels whose sample can touch the picture.
        float lo = static_cast<float>(x0), hi = static_cast<float>(x1 - 1);
        // A margin wider than the sampler's reach; the exact test is made per pixel in the loop.
        Narrow(X0, dXdx, -1.0f, W + 1.0f, lo, hi);
        Narrow(Y0, dYdx, -1.0f, H + 1.0f, lo, hi);
        int xa = std::max(x0, static_cast<int>(std::floor(lo))),
            xb = std::min(x1 - 1, static_cast<int>(std::ceil(hi)));
        if (xa > xb) continue;
        // Stepped from the row's start in whole steps, so that a pixel comes out the same
        // whatever the clip.
        const int64_t X0f = std::llround((X0 - 0.5f) * 65536.0),
                      Y0f = std::llround((Y0 - 0.5f) * 65536.0);
        // Multiplied in 64 bits because the row's start may lie far outside the picture.
        int32_t Xf = static_cast<int32_t>(X0f + static_cast<int64_t>(dXf) * xa);
        int32_t Yf = static_cast<int32_t>(Y0f + static_cast<int64_t>(dYf) * xa);
        uint32_t* row = Row(y);
        for (int x = xa; x <= xb; ++x, Xf += dXf, Yf += dYf) {
            // The shift rounds down for negatives too: -0.25 gives texel -1 with a fraction of
            // 192, so texel 0 gets three quarters of the weight.
            int xi = Xf >> 16, yi = Yf >> 16;
            // Index -1 is kept because its right or lower neighbour is the picture's first texel.
            if (xi < -1 || yi < -1 || xi >= W || yi >= H) continue;
            // Adds back the half texel taken off at the row's start, to return to the mask's (s,
            // t).
            if (mask && !InTriangles(*mask, (Xf / 65536.0f + 0.5f) / W, (Yf / 65536.0f + 0.5f) / H))
                continue;
            uint32_t fx = (static_cast<uint32_t>(Xf) >> 8) & 0xff,
                     fy = (static_cast<uint32_t>(Yf) >> 8) & 0xff;
            uint32_t p;
            // With all four texels inside, they are read directly; at the border each goes through
            // fetch.
            if (xi >= 0 && yi >= 0 && xi + 1 < W && yi + 1 < H) {
                const uint32_t* t0 = px + static_cast<size_t>(yi) * pitch + xi;
                if ((t0[0] | t0[1] | t0[pitch] | t0[pitch + 1]) == 0) continue;  // clear
#if defined(__SSE2__)
                // Tints and blends by itself, so the shared steps at the end of the loop are
                // skipped.
                row[x] = SampleOver(t0, pitch, fx, fy, tint, row[x]);
                continue;
#else
                p = Lerp4(t0[0], t0[1], t0[pitch], t0[pitch + 1], fx, fy);
#endif
            } else {
                p = Lerp4(fetch(xi, yi), fetch(xi + 1, yi), fetch(xi, yi + 1),
                          fetch(xi + 1, yi + 1), fx, fy);
            }
            if (!tint.identity) p = Tinted(p, tint);
            row[x] = Over(p, row[x]);
        }
    }
}

}  // namespace clover
