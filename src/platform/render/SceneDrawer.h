#pragma once
// Draws a World's picture: the objects depth-first in child order over the roots (a later sibling
// over an earlier one and all its descendants, a child over its parent; root canvases by sorting
// order), only active objects with an enabled Image, Text or ParticleSystem. Over everything, the
// ads on show: the banner strip, then a full-screen card. Seen through the main
// Camera: its height fills the output's height and the view extends sideways (or is letterboxed
// to the reference width). A ScrollRect shows its content only inside its own rectangle.
//
// Two back ends, one drawing code: a GPU SDL renderer (a window), or the software rasteriser on an
// ARGB surface (offscreen pictures and windows without a GPU). Owns the sprite and text pictures
// made for its back end.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawWatch.h"
#include "engine/ui/FillGeometry.h"
#include "platform/render/PrerenderCache.h"
#include "platform/render/SoftwareRasterizer.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/TextCache.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Vertex;

namespace clover {

class Image;
class ParticleSystem;
class Text;
class Transform;
class World;

class SceneDrawer {
  public:
    struct Options {
        // Black bars beyond the reference width when the output is wider than the reference.
        bool letterbox = false;
        // Software drawing: pictures that keep a turned or scaled pose are drawn once and copied
        // (see PrerenderCache). Off, every frame resamples them (pictures independent of history).
        bool steadyPictures = true;
    };
    // What the last Draw drew (tests and the benchmark).
    struct Stats {
        int images = 0;
        int texts = 0;
        int particles = 0;
    };

    // Into an SDL renderer that is not SDL's software one (use a surface for that).
    SceneDrawer(SDL_Renderer* target, World& world);
    // Into an SDL_PIXELFORMAT_ARGB8888 surface, which must outlive the drawer.
    SceneDrawer(SDL_Surface* target, World& world);
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    // Clears to the camera's background and draws every visible object into a `width`×`height`
    // pixel output (a surface's own size), the whole picture moved by `offset` pixels (the
    // shake). With `only`, just those boxes are cleared and drawn; the rest keeps the last
    // picture. Does not present.
    void Draw(int width, int height, Vec2 offset = {},
              const std::vector<DrawWatch::PixelBox>* only = nullptr);

    Options options;
    const Stats& stats() const { return stats_; }
    SpriteCache& sprites() { return sprites_; }
    TextCache& texts() { return texts_; }
    PrerenderCache& prerendered() { return prerendered_; }

  private:
    void DrawPass(int width, int height, Vec2 offset, const DrawWatch::PixelBox* only);
    void DrawTree(const Transform& t, const Affine2& parentToScreen);
    void DrawImage(const Image& image, const Affine2& toScreen);
    void DrawText(const Text& text, const Affine2& toScreen);
    void DrawParticles(const ParticleSystem& system);
    // The ad network's banners and full-screen card, in output pixels.
    void DrawAds();
    void DrawScreenSprite(const std::string& name, float x, float y, float w, float h);
    // One line of `text`, `pixelSize` high, centred on (cx, cy) pixels, at most `wrap` wide.
    void DrawScreenText(const std::string& text, int pixelSize, Color color, float cx, float cy,
                        int wrap);
    // `texture` (a plain colour when null) over a local rectangle. `fill`: only these triangles of
    // it (local units, see FillGeometry.h).
    void DrawQuad(const SpriteTexture* texture, const UiRect& rect, const Affine2& toScreen,
                  Color tint, const std::vector<UiVertex>* fill = nullptr);
    void FillScreenRect(float x, float y, float w, float h, Color c);
    void PushClip(const UiRect& rect, const Affine2& toScreen);
    void PopClip();
    void ApplyClip();

    SDL_Renderer* target_ = nullptr;
    std::unique_ptr<SoftwareRasterizer> raster_;
    PrerenderCache prerendered_;
    World& world_;
    SpriteCache sprites_;
    TextCache texts_;
    Stats stats_;
    int width_ = 0, height_ = 0;
    Affine2 view_;  // world units to output pixels
    std::vector<const Transform*> roots_;
    std::vector<UiVertex> local_;
    std::vector<Vec2> mask_;
    std::vector<SDL_Vertex> vertices_;
    struct ClipRect {
        int x, y, w, h;
    };
    std::vector<ClipRect> clips_;
    std::optional<ClipRect> base_;  // the box this picture is limited to
    DrawWatch::PixelBox settled_;   // pictures first copied from their steady picture
};

}  // namespace clover
