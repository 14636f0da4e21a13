#pragma once
// Draws a World's picture with one SDL renderer (a window's, or a software renderer on a surface):
// the objects depth-first in child order over the roots (a later sibling over an earlier one and
// all its descendants, a child over its parent; canvases by sorting order), only active objects
// with an enabled Image, Text or particle system. Seen through the main Camera: its height fills
// the output's height and the view extends sideways (or is letterboxed to the reference width).
// Owns the sprite and text textures of that SDL renderer.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/FillGeometry.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/TextCache.h"

struct SDL_Renderer;
struct SDL_Vertex;

namespace clover {

class Image;
class Text;
class Transform;
class World;
class ParticleSystem;

class SceneDrawer {
public:
    struct Options {
        // Black bars beyond the reference width when the output is wider than the reference.
        bool letterbox = false;
    };
    // What the last Draw drew (tests and the benchmark).
    struct Stats {
        int images = 0;
        int texts = 0;
        int particles = 0;
    };

    SceneDrawer(SDL_Renderer* target, World& world);
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    // Clears to the camera's background and draws every visible object into a `width`×`height`
    // pixel output, the whole picture moved by `offset` pixels (the shake). Does not present.
    void Draw(int width, int height, Vec2 offset = {});

    Options options;
    const Stats& stats() const { return stats_; }
    SpriteCache& sprites() { return sprites_; }
    TextCache& texts() { return texts_; }
    SDL_Renderer* target() const { return target_; }

private:
    void DrawTree(const Transform& t, const Affine2& parentToScreen);
    void DrawImage(const Image& image, const Affine2& toScreen);
    void DrawText(const Text& text, const Affine2& toScreen);
    void DrawParticles(const ParticleSystem& system);
    // A texture over a local rectangle; a plain colour quad when `texture` is null.
    void DrawQuad(const SpriteTexture* texture, const UiRect& rect, const Affine2& toScreen, Color tint);
    // Triangles in local units, split where the software rasteriser would overflow.
    void DrawTriangles(const SpriteTexture* texture, const std::vector<UiVertex>& local,
                       const Affine2& toScreen, Color tint);
    void PushClip(const UiRect& rect, const Affine2& toScreen);
    void PopClip();

    SDL_Renderer* target_;
    World& world_;
    bool software_ = false;
    int width_ = 0, height_ = 0;
    std::vector<const Transform*> roots_;
    SpriteCache sprites_;
    TextCache texts_;
    Stats stats_;
    float pixelsPerCanvasUnit_ = 1;
    std::vector<UiVertex> local_;
    std::vector<SDL_Vertex> screen_;
    Affine2 view_;  // world units to output pixels
    struct ClipRect {
        int x, y, w, h;
    };
    std::vector<ClipRect> clips_;
};

}  // namespace clover
