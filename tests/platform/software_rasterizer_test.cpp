// The software rasteriser's arithmetic: blending, the sampler's mapping, and plain colour coverage.

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/render/SoftwareRasterizer.h"

namespace clover {
namespace {

struct Surface {
    explicit Surface(int w, int h)
        : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {}
    ~Surface() { SDL_FreeSurface(s); }
    uint32_t At(int x, int y) const {
        return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
    }
    SDL_Surface* s;
};

int Channel(uint32_t p, int shift) {
    return static_cast<int>((p >> shift) & 0xff);
}

TEST(SoftwareRasterizer, BlendsPremultipliedPixelsOverTheBackground) {
    // Eleven pixels: the four-at-a-time path and the tail, with every kind of alpha in both.
    const uint32_t straight[] = {0xff0000ff, 0x80ff0000, 0x00ffffff, 0x4000ff00,
                                 0xffffffff, 0x01000000, 0xc0102030, 0x80808080,
                                 0x00000000, 0xff123456, 0x20ffffff};
    const int n = 11;
    std::vector<uint32_t> pixels(straight, straight + n);
    SoftwareRasterizer::Premultiply(pixels.data(), n, 1, n);
    Surface target(n, 1);
    SoftwareRasterizer r(target.s);
    r.Clear(0x406080);
    r.Blit({pixels.data(), n, 1, n, false, 1}, 0, 0, {1, 1, 1, 1});
    r.Finish();
    const int bg[3] = {0x40, 0x60, 0x80};  // r, g, b
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        uint32_t p = target.At(i, 0);
        int a = Channel(straight[i], 24);
        EXPECT_EQ(Channel(p, 24), 255);
        for (int c = 0; c < 3; ++c) {
            int shift = 16 - 8 * c;
            int want = (Channel(straight[i], shift) * a + bg[c] * (255 - a) + 127) / 255;
            EXPECT_NEAR(Channel(p, shift), want, 2);
        }
    }
}

TEST(SoftwareRasterizer, QuarterTurnMovesEachPixelWhereItBelongs) {
    // A 3×2 picture turned a quarter clockwise on screen (y down): its left column becomes the top
    // row.
    const uint32_t img[6] = {0xff000001, 0xff000002, 0xff000003,   // row 0
                             0xff000004, 0xff000005, 0xff000006};  // row 1
    Surface target(4, 4);
    SoftwareRasterizer r(target.s);
    r.Clear(0);
    RasterImage image{img, 3, 2, 3, true, 1};
    // s (along rows) goes down the screen, t (down columns) goes left: origin at the top right.
    r.Draw(&image, {2, 0}, {0, 3}, {-2, 0}, {1, 1, 1, 1});
    r.Finish();
    EXPECT_EQ(target.At(1, 0) & 0xff, 1u);
    EXPECT_EQ(target.At(0, 0) & 0xff, 4u);
    EXPECT_EQ(target.At(1, 2) & 0xff, 3u);
    EXPECT_EQ(target.At(0, 2) & 0xff, 6u);
}

TEST(SoftwareRasterizer, PlainQuadCoversItsArea) {
    Surface target(100, 100);
    SoftwareRasterizer r(target.s);
    r.Clear(0x000000);
    // A 40×30 rectangle turned 30°, in pure blue: the blue summed over the picture is its area.
    float c = std::cos(30 * kDegToRad), s = std::sin(30 * kDegToRad);
    r.Draw(nullptr, {40, 20}, {40 * c, 40 * s}, {-30 * s, 30 * c}, {0, 0, 1, 1});
    r.Finish();
    double blue = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) blue += (target.At(x, y) & 0xff) / 255.0;
    EXPECT_NEAR(blue, 1200, 12);
}

TEST(SoftwareRasterizer, QuadsPastAnyScreenOrNotANumberDrawNothing) {
    // Scene data can size a picture 1e30 wide; such quads once overflowed the int pixel bounds.
    const float nan = std::nanf(""), inf = INFINITY;
    struct Case {
        Vec2 origin, u, v;
    } cases[] = {
        {{0, 0}, {1e30f, 0}, {0, 100}},   {{-1e30f, 0}, {2e30f, 0}, {0, 100}},
        {{1e30f, 1e30f}, {3, 0}, {0, 2}}, {{0, 0}, {3e9f, 1}, {1, 3e9f}},
        {{nan, 0}, {3, 0}, {0, 2}},       {{0, 0}, {inf, 0}, {0, 2}},
        {{0, 0}, {3, 0}, {0, nan}},
    };
    const uint32_t img[6] = {0xff0000ff, 0xff0000ff, 0xff0000ff,
                             0xff0000ff, 0xff0000ff, 0xff0000ff};
    RasterImage image{img, 3, 2, 3, true, 1};
    for (const Case& c : cases) {
        for (const RasterImage* picture :
             {static_cast<const RasterImage*>(&image), static_cast<const RasterImage*>(nullptr)}) {
            Surface target(8, 8);
            SoftwareRasterizer r(target.s);
            r.Clear(0x102030);
            r.Draw(picture, c.origin, c.u, c.v, {0, 0, 1, 1});
            r.Finish();
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) ASSERT_EQ(target.At(x, y) & 0xffffff, 0x102030u);
        }
    }
}

}  // namespace
}  // namespace clover
