/*
 * Walks the world's transform trees and paints images, texts, particles and ads, either through an
 * SDL renderer or with the software rasteriser. Draw runs one DrawPass for the whole output or one
 * per changed box; a pass sets the clip, clears, draws the roots in order, then ads, then
 * letterbox bars. Pictures and labels come from the two caches and reach the target through
 * DrawQuad, which chooses the cheapest way to show them. Whether raster_ is set decides the
 * backend throughout. The clip stack and the scratch vectors are shared members, so drawing is not
 * reentrant.
 */
#include "platform/render/SceneDrawer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/ads/AdClient.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace clover {

namespace {

// Clamped before scaling, so out-of-range colours saturate instead of wrapping; 0.5 becomes 128.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(Clamp(v, 0, 1) * 255));
}
SDL_Color ToSdl(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}
// Packs 0x00RRGGBB and drops alpha: (1, 0.5, 0) gives 0xFF8000.
uint32_t Rgb(Color c) {
    return (uint32_t(Byte(c.r)) << 16) | (uint32_t(Byte(c.g)) << 8) | Byte(c.b);
}

// The bounds of the parallelogram origin + s·u + t·v, 0 ≤ s, t ≤ 1.
UiRect Parallelogram(Vec2 origin, Vec2 u, Vec2 v) {
    UiRect b = UiRect::Nothing();
    for (Vec2 p : {origin, origin + u, origin + v, origin + u + v}) b.Include(p);
    return b;
}
// A box that only touches the edge still counts as inside, so rounding at the border cannot drop a
// picture.
bool Outside(const UiRect& b, int w, int h) {
    return b.max.x < 0 || b.max.y < 0 || b.min.x > w || b.min.y > h;
}

UiRect RectOf(const Transform& t) {
    return UiRect::Around(t.sizeDelta(), t.pivot());
}

// SDL keeps these settings in the texture between draws, so they are set before each use;
// otherwise the last user's tint would show. Blending is skipped only when neither the picture nor
// the tint lets anything through.
void PrepareTexture(SDL_Texture* t, SDL_Color tint, bool opaque) {
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t, tint.a);
    SDL_SetTextureBlendMode(t, opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* target, World& world)
    : target_(target),
      world_(world),
      sprites_(target, world.assets(), world.log()),
      texts_(target, world.assets(), world.log()) {}

// The caches get no SDL renderer here. The raster path reads the `image` of their entries, where
// the GPU path reads `texture`.
SceneDrawer::SceneDrawer(SDL_Surface* target, World& world)
    : raster_(std::make_unique<SoftwareRasterizer>(target)),
      world_(world),
      sprites_(nullptr, world.assets(), world.log()),
      texts_(nullptr, world.assets(), world.log()) {}

SceneDrawer::~SceneDrawer() = default;

void SceneDrawer::Draw(int width, int height, Vec2 offset,
                       const std::vector<DrawWatch::PixelBox>* only) {
    settled_ = {};
    if (!only) {
        DrawPass(width, height, offset, nullptr);
        texts_.EndFrame();
        prerendered_.EndFrame();
        return;
    }
    // DrawPass resets stats_, so the boxes are summed here. An image on screen counts once per
    // pass even when it lies outside the box, because culling tests the whole output.
    Stats all;
    for (const DrawWatch::PixelBox& box : *only) {
        DrawPass(width, height, offset, &box);
        all.images += stats_.images;
        all.texts += stats_.texts;
        all.particles += stats_.particles;
    }
    // A picture that began to be copied from its steady picture in these passes moved by a
    // fraction of a pixel where it was drawn; drawn only in part, it is drawn again whole.
    if (!settled_.empty()) {
        // Copied and cleared first, since the pass that reads this box may add to settled_ again.
        // Its counts are left out of the sum.
        DrawWatch::PixelBox again = settled_;
        settled_ = {};
        DrawPass(width, height, offset, &again);
    }
    stats_ = all;
    // Once per picture, not per pass: the prerender cache counts frames running, and three boxes
    // in one picture must not pass for three frames of a steady pose.
    texts_.EndFrame();
    prerendered_.EndFrame();
}

void SceneDrawer::DrawPass(int width, int height, Vec2 offset, const DrawWatch::PixelBox* only) {
    stats_ = {};
    // The rasteriser's surface sets the size; the caller's width and height matter only with an
    // SDL renderer.
    if (raster_) {
        width = raster_->width();
        height = raster_->height();
    }
    width_ = width;
    height_ = height;
    if (width <= 0 || height <= 0) return;
    const ScreenView view = ScreenView::Of(world_, width, height, offset);
    // A project value of zero or less falls back to 100, which also keeps the division below away
    // from zero. With pixelsPerUnit 108 and 100 units the base scale is 1.08.
    const float perUnit = world_.project().canvasUnitsPerWorldUnit > 0
                              ? world_.project().canvasUnitsPerWorldUnit
                              : 100;
    sprites_.SetBaseScale(view.pixelsPerUnit / perUnit);

    // Drawing only a box: everything is clipped to it, and only it is cleared.
    base_.reset();
    // An empty box counts as no box, and the pass then clears and draws the whole output.
    if (only && !only->empty())
        base_ = ClipRect{only->x0, only->y0, only->x1 - only->x0, only->y1 - only->y0};
    clips_.clear();
    if (base_) clips_.push_back(*base_);
    ApplyClip();
    // A box is cleared by filling a rectangle, because SDL_RenderClear ignores the clip and would
    // wipe the parts that are to stay.
    if (base_) {
        FillScreenRect(static_cast<float>(base_->x), static_cast<float>(base_->y),
                       static_cast<float>(base_->w), static_cast<float>(base_->h),
                       {view.background.r, view.background.g, view.background.b, 1});
    } else if (raster_) {
        raster_->Clear(Rgb(view.background));
    } else {
        SDL_Color bg = ToSdl(view.background);
        SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(target_, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(target_);
    }

    // Kept for DrawParticles, which starts from world space and not from its object's matrix.
    view_ = view.worldToPixels;
    ScreenView::RootsInDrawingOrder(world_, roots_);
    for (const Transform* root : roots_) DrawTree(*root, view_);
    DrawAds();

    if (options.letterbox) {
        Vec2 ref = world_.project().referenceResolution;
        // The width the reference shape takes at this height. For a 1920×1080 reference on
        // 2400×1080 it is 1920, which leaves two bars of 240. The spare pixel in the test avoids
        // slivers from rounding.
        float shown = ref.y > 0 ? height * ref.x / ref.y : static_cast<float>(width);
        if (width > shown + 1) {
            float bar = std::floor((width - shown) * 0.5f);
            FillScreenRect(0, 0, bar, static_cast<float>(height), {0, 0, 0, 1});
            FillScreenRect(width - bar, 0, bar, static_cast<float>(height), {0, 0, 0, 1});
        }
    }
    if (raster_) raster_->Finish();
}

// Depth first, with an object's own components before its children, so children cover their
// parent. An inactive or dying object returns before the loop and hides its whole subtree.
void SceneDrawer::DrawTree(const Transform& t, const Affine2& parentToScreen) {
    const GameObject& object = t.gameObject();
    if (!object.activeSelf() || object.destroyPending()) return;
    Affine2 toScreen = parentToScreen * t.LocalMatrix();
    bool clipped = false;
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(c.get()))
            DrawImage(*image, toScreen);
        else if (const auto* text = dynamic_cast<const Text*>(c.get()))
            DrawText(*text, toScreen);
        else if (const auto* ps = dynamic_cast<const ParticleSystem*>(c.get()))
            DrawParticles(*ps);
        else if (dynamic_cast<const ScrollRect*>(c.get()) && !clipped) {
            // The clip starts at this point in the component list: components listed earlier on
            // the same object are drawn unclipped, later ones and all children clipped. The flag
            // keeps push and pop paired when there are several ScrollRects.
            PushClip(RectOf(t), toScreen);
            clipped = true;
        }
    }
    for (const Transform* child : t.children()) DrawTree(*child, toScreen);
    if (clipped) PopClip();
}

void SceneDrawer::DrawImage(const Image& image, const Affine2& toScreen) {
    if (image.color.a <= 0) return;
    const SpriteTexture* texture = nullptr;
    UiRect rect = image.DrawRect();
    // Off-screen pictures are not even rasterised (a scene's other rooms, items parked aside).
    if (Outside(rect.Through(toScreen), width_, height_)) return;
    if (image.sprite) {
        // The size on screen in pixels, with the matrix's stretch measured along each axis: 200
        // units under a scale of 1.5 ask for 300 pixels. A mirrored rectangle may have a negative
        // size, hence fabs.
        Vec2 shown{std::fabs(rect.size().x) * toScreen.ApplyVector({1, 0}).Length(),
                   std::fabs(rect.size().y) * toScreen.ApplyVector({0, 1}).Length()};
        texture = sprites_.GetShown(image.sprite.name, shown.x, shown.y);
        if (!texture) return;  // the cache wrote the error line
    }
    if (image.imageType == ImageType::Filled) {
        if (image.fillAmount <= 0) return;
        image.BuildGeometry(local_);
        if (local_.empty()) return;
        // With no sprite the texture stays null and the shape is filled with the plain colour.
        // DrawQuad leaves local_ alone while it is given as the fill.
        DrawQuad(texture, rect, toScreen, image.color, &local_);
    } else {
        DrawQuad(texture, rect, toScreen, image.color);
    }
    ++stats_.images;
}

void SceneDrawer::DrawText(const Text& text, const Affine2& toScreen) {
    if (text.text.empty() || text.color.a <= 0 || text.fontSize <= 0) return;
    float sx = toScreen.ApplyVector({1, 0}).Length(), sy = toScreen.ApplyVector({0, 1}).Length();
    // Glyphs are rasterised at their final height, so text is not scaled afterwards: size 30 under
    // a scale of 1.08 becomes 32 pixels. A result below 1 is dropped, which also rules out a zero
    // sy in the division below.
    int pixelSize = static_cast<int>(std::lround(text.fontSize * sy));
    if (pixelSize < 1 || sx <= 0) return;
    UiRect rect = RectOf(text.transform());
    Vec2 anchor = text.AnchorFraction();
    TextJustify justify = anchor.x < 0.25f   ? TextJustify::Left
                          : anchor.x > 0.75f ? TextJustify::Right
                                             : TextJustify::Center;
    int wrap = std::max(0, static_cast<int>(rect.size().x * sx));
    const TextTexture* label =
        texts_.Get(text.FontName(), pixelSize, text.text, Rgb(text.color), wrap, justify);
    if (!label) return;
    // The block of lines, in local units, placed in the rectangle by the alignment.
    Vec2 block{label->width / sx, label->height / sy};
    // The anchor shares out the free space: a block 300 wide in a rectangle of 400 starts 50 in at
    // anchor 0.5. A block larger than its rectangle sticks out by the same rule. Local y points
    // up, so anchor.y 1 puts it at the top.
    Vec2 min{rect.min.x + (rect.size().x - block.x) * anchor.x,
             rect.min.y + (rect.size().y - block.y) * anchor.y};
    SpriteTexture t;
    t.texture = label->texture;
    t.image = label->image;
    t.width = label->width;
    t.height = label->height;
    // The label already has the text's colour in its pixels; only alpha is applied here, so a
    // fading text can go on using the same label.
    DrawQuad(&t, {min, min + block}, toScreen, {1, 1, 1, text.color.a});
    ++stats_.texts;
}

void SceneDrawer::DrawParticles(const ParticleSystem& system) {
    const std::vector<Particle>& particles = system.Particles();
    if (particles.empty()) return;
    Affine2 toScreen = view_ * system.ParticleToWorld();
    float unit =
        std::max(toScreen.ApplyVector({1, 0}).Length(), toScreen.ApplyVector({0, 1}).Length());
    const SpriteTexture* texture = nullptr;
    if (system.sprite) {
        float largest = 0;
        for (const Particle& p : particles) largest = std::max(largest, p.size);
        // One picture serves the whole system, rasterised for its largest particle: size 0.5 at
        // 108 pixels per unit asks for 54. Smaller particles scale it down, so none is enlarged.
        texture = sprites_.GetShown(system.sprite.name, largest * unit, largest * unit);
        if (!texture) return;
    }
    vertices_.clear();
    for (const Particle& p : particles) {
        float edge = p.size;  // already in the particle space's units
        if (edge <= 0 || p.color.a <= 0) continue;
        Affine2 m = toScreen * Affine2::TRS(p.position, p.rotation, {edge, edge});
        // The particle is a unit square around its centre. Local y points up, so the top left
        // corner is (-0.5, 0.5) and the picture's columns run along -y.
        Vec2 topLeft = m.Apply({-0.5f, 0.5f}), u = m.ApplyVector({1, 0}),
             v = m.ApplyVector({0, -1});
        if (Outside(Parallelogram(topLeft, u, v), width_, height_)) continue;
        ++stats_.particles;
        if (raster_) {
            raster_->Draw(texture ? &texture->image : nullptr, topLeft, u, v, p.color);
            continue;
        }
        // The GPU gets every particle of the system in one batch.
        SDL_Color c = ToSdl(p.color);
        SDL_Vertex q[4] = {{{topLeft.x, topLeft.y}, c, {0, 0}},
                           {{topLeft.x + u.x, topLeft.y + u.y}, c, {1, 0}},
                           {{topLeft.x + u.x + v.x, topLeft.y + u.y + v.y}, c, {1, 1}},
                           {{topLeft.x + v.x, topLeft.y + v.y}, c, {0, 1}}};
        // Two triangles that share the diagonal from q[0] to q[2].
        vertices_.insert(vertices_.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    }
    if (raster_ || vertices_.empty()) return;
    SDL_Texture* t = texture ? texture->texture : nullptr;
    // The colour is in the vertices, so a tint left in the texture by an earlier draw is set back
    // to white.
    if (t) PrepareTexture(t, {255, 255, 255, 255}, false);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(target_, t, vertices_.data(), static_cast<int>(vertices_.size()), nullptr,
                       0);
}

void SceneDrawer::DrawAds() {
    const AdClient* client = world_.GetService<AdClient>();
    if (!client) return;
    const AdNetwork& net = client->network();
    const AdCard* card = net.card();
    std::vector<AdBannerView> banners = net.visibleBanners();
    if (!card && banners.empty()) return;
    // Ads lie over the whole scene, so only the box of a partial pass may clip them.
    clips_.clear();
    if (base_) clips_.push_back(*base_);
    ApplyClip();
    // Ads lay out on the reference screen stretched over the output (as their presses are read);
    // pictures keep their aspect and follow the output's height.
    const float sx = width_ / AdClient::kReferenceScreen.x,
                sy = height_ / AdClient::kReferenceScreen.y;
    const Color ink{1, 1, 1, 1};
    for (const AdBannerView& b : banners) {
        float x = b.rect.x * sx, y = b.rect.y * sy, w = b.rect.w * sx, h = b.rect.h * sy;
        FillScreenRect(x, y, w, h, {0.216f, 0.278f, 0.31f, 1});
        FillScreenRect(x, y + h - std::max(2.0f, 4 * sy), w, std::max(2.0f, 4 * sy),
                       {0.1f, 0.13f, 0.15f, 1});
        DrawScreenText(b.caption, static_cast<int>(std::lround(34 * sy)), ink, x + w / 2, y + h / 2,
                       static_cast<int>(w));
    }
    if (!card) return;
    // Covers scene and banners, and fills the sides when the output is wider than the card
    // picture.
    FillScreenRect(0, 0, static_cast<float>(width_), static_cast<float>(height_),
                   {0.357f, 0.439f, 0.514f, 1});
    // The card picture, as high as the output and centred; the copy goes on its light panel.
    float k = static_cast<float>(height_) / 1080.0f;
    // On 2400×1080 k is 1 and left is 240. On an output narrower than 16:9 left is negative and
    // the card runs over both edges.
    float left = (width_ - 1920 * k) / 2;
    DrawScreenSprite("AdTestCard", left, 0, 1920 * k, static_cast<float>(height_));
    const Color dark{0.216f, 0.278f, 0.31f, 1};
    DrawScreenText(card->title, static_cast<int>(std::lround(64 * k)), dark, left + 960 * k,
                   250 * k, static_cast<int>(860 * k));
    DrawScreenText(card->caption, static_cast<int>(std::lround(30 * k)), dark, left + 960 * k,
                   840 * k, static_cast<int>(860 * k));
    if (card->format == AdFormat::Rewarded)
        FillScreenRect(left + 760 * k, 760 * k, 400 * k * Clamp(card->rewardProgress, 0, 1), 34 * k,
                       dark);
    const ScreenRect c = AdClient::CloseButtonOnScreen(
        card->closeButton, {static_cast<float>(width_), static_cast<float>(height_)});
    DrawScreenSprite("AdCloseButton", c.x, c.y, c.w, c.h);
}

void SceneDrawer::DrawScreenSprite(const std::string& name, float x, float y, float w, float h) {
    const SpriteTexture* texture = sprites_.GetShown(name, w, h);
    if (!texture) return;
    // Local units are pixels with y up, so the rectangle's top is -y.
    const Affine2 flip{1, 0, 0, -1, 0, 0};
    DrawQuad(texture, {{x, -(y + h)}, {x + w, -y}}, flip, {1, 1, 1, 1});
}

void SceneDrawer::DrawScreenText(const std::string& text, int pixelSize, Color color, float cx,
                                 float cy, int wrap) {
    // In a very small output the scaled font size can round to 0, and such text is skipped.
    if (text.empty() || pixelSize < 1) return;
    const TextTexture* label = texts_.Get(world_.project().font, pixelSize, text, Rgb(color),
                                          std::max(0, wrap), TextJustify::Center);
    if (!label) return;
    SpriteTexture t;
    t.texture = label->texture;
    t.image = label->image;
    t.width = label->width;
    t.height = label->height;
    // cx and cy are the label's centre, and its own pixel size is used unscaled.
    float x = cx - label->width / 2.0f, y = cy - label->height / 2.0f;
    const Affine2 flip{1, 0, 0, -1, 0, 0};
    DrawQuad(&t, {{x, -(y + label->height)}, {x + label->width, -y}}, flip, {1, 1, 1, color.a});
}

// Reduces the rectangle to a corner and two edge vectors in pixels, then picks a path. The
// rasteriser copies a steady picture if it can and otherwise resamples. SDL gets triangles for
// fills and skewed shapes, and a plain or turned copy for the rest. A non-null `fill` replaces the
// rectangle with its triangles.
void SceneDrawer::DrawQuad(const SpriteTexture* texture, const UiRect& rect,
                           const Affine2& toScreen, Color tint, const std::vector<UiVertex>* fill) {
    Vec2 size = rect.size();
    Vec2 topLeft = toScreen.Apply({rect.min.x, rect.max.y});
    Vec2 u = toScreen.ApplyVector({size.x, 0});   // along the texture's rows
    Vec2 v = toScreen.ApplyVector({0, -size.y});  // down its columns
    float w = u.Length(), h = v.Length();
    if (w < 0.01f || h < 0.01f) return;
    const UiRect box = Parallelogram(topLeft, u, v);
    if (Outside(box, width_, height_)) return;

    if (raster_) {
        if (fill) {
            // The fill's triangles as (s, t) of the picture: exactly their texture coordinates.
            mask_.clear();
            for (const UiVertex& p : *fill) mask_.push_back(p.uv);
        } else if (texture) {
            // Native means unturned, unmirrored and within half a pixel of the rasterised size. A
            // mirrored picture 64 wide has u.x = -64 and fails the test, so it goes to the
            // prerender cache.
            bool native = std::fabs(u.y) < 1e-3f && std::fabs(v.x) < 1e-3f &&
                          std::fabs(u.x - texture->width) < 0.5f &&
                          std::fabs(v.y - texture->height) < 0.5f;
            int x = 0, y = 0;
            const int built = prerendered_.builds();
            if (!native && options.steadyPictures)
                if (const RasterImage* steady =
                        prerendered_.Find(texture->image, topLeft, u, v, x, y)) {
                    // A higher build count means the steady picture was made in this very call.
                    // Draw repaints the area, widened by 2 pixels to take in soft edges, when only
                    // boxes are being drawn.
                    if (prerendered_.builds() != built)
                        settled_.Add({static_cast<int>(std::floor(box.min.x)) - 2,
                                      static_cast<int>(std::floor(box.min.y)) - 2,
                                      static_cast<int>(std::ceil(box.max.x)) + 2,
                                      static_cast<int>(std::ceil(box.max.y)) + 2});
                    raster_->Blit(*steady, x, y, tint);
                    return;
                }
        }
        raster_->Draw(texture ? &texture->image : nullptr, topLeft, u, v, tint,
                      fill ? &mask_ : nullptr);
        return;
    }

    SDL_Color c = ToSdl(tint);
    // Compares the cosine of the angle between the edges with 0.001, so up to about 0.06 degrees
    // of skew still passes for a rectangle.
    bool square = std::fabs(u.Dot(v)) <= 1e-3f * w * h;
    if (fill || !square) {
        // Filled or skewed (turned inside a parent scaled unevenly): as triangles.
        if (!fill) {
            local_.clear();
            AppendQuad(rect, local_);
            fill = &local_;
        }
        vertices_.clear();
        for (const UiVertex& p : *fill) {
            Vec2 s = toScreen.Apply(p.position);
            vertices_.push_back({{s.x, s.y}, c, {p.uv.x, p.uv.y}});
        }
        SDL_Texture* t = texture ? texture->texture : nullptr;
        if (t)
            PrepareTexture(t, {255, 255, 255, 255}, false);  // the vertex colour carries the tint
        SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(target_, t, vertices_.data(), static_cast<int>(vertices_.size()),
                           nullptr, 0);
        return;
    }
    // Screen y points down, so an unmirrored picture has u to the right, v down and a positive
    // cross product.
    float cross = u.x * v.y - u.y * v.x;
    // SDL turns clockwise on screen; a mirrored picture is flipped first, then turned.
    bool mirrored = cross < 0;
    // A picture mirrored left to right has u = (-w, 0); negating u gives angle 0, so the flip
    // alone does it. Mirrored top to bottom, u = (w, 0) gives a half turn on top of the flip.
    float angle = mirrored ? std::atan2(-u.y, -u.x) * kRadToDeg : std::atan2(u.y, u.x) * kRadToDeg;
    Vec2 centre = topLeft + (u + v) * 0.5f;
    // SDL turns a copy about the centre of its rectangle, so dst is the unturned box around the
    // same centre.
    SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    bool upright = !mirrored && std::fabs(angle) < 0.01f;
    if (!texture) {
        if (upright) {
            FillScreenRect(dst.x, dst.y, dst.w, dst.h, tint);
            return;
        }
        local_.clear();
        AppendQuad(rect, local_);
        // With a fill given, the call takes the triangle branch and returns there, so it goes only
        // one level deep.
        DrawQuad(nullptr, rect, toScreen, tint, &local_);
        return;
    }
    PrepareTexture(texture->texture, c, texture->opaque);
    if (upright && std::fabs(w - texture->width) < 0.5f && std::fabs(h - texture->height) < 0.5f) {
        // Shown at the size it was rasterised: on whole pixels, crisp.
        SDL_Rect whole{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                       texture->width, texture->height};
        SDL_RenderCopy(target_, texture->texture, nullptr, &whole);
    } else if (upright) {
        SDL_RenderCopyF(target_, texture->texture, nullptr, &dst);
    } else {
        SDL_RenderCopyExF(target_, texture->texture, nullptr, &dst, angle, nullptr,
                          mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
}

void SceneDrawer::FillScreenRect(float x, float y, float w, float h, Color c) {
    if (raster_) {
        if (c.a >= 1) {
            // Both edges are rounded, not the width: x 10.4 and w 5.2 cover pixels 10 to 16, six
            // wide. Rectangles that share an edge thus meet without gap or overlap.
            int x0 = static_cast<int>(std::lround(x)), y0 = static_cast<int>(std::lround(y));
            raster_->FillRect(x0, y0, static_cast<int>(std::lround(x + w)) - x0,
                              static_cast<int>(std::lround(y + h)) - y0, Rgb(c));
        } else {
            raster_->Draw(nullptr, {x, y}, {w, 0}, {0, h}, c);
        }
        return;
    }
    SDL_Color s = ToSdl(c);
    SDL_SetRenderDrawBlendMode(target_, s.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(target_, s.r, s.g, s.b, s.a);
    SDL_FRect r{x, y, w, h};
    SDL_RenderFillRectF(target_, &r);
}

void SceneDrawer::PushClip(const UiRect& rect, const Affine2& toScreen) {
    // A turned rectangle clips by its upright bounds, rounded outwards so that partly covered edge
    // pixels stay visible.
    const UiRect b = rect.Through(toScreen);
    int x0 = static_cast<int>(std::floor(b.min.x)), y0 = static_cast<int>(std::floor(b.min.y));
    int x1 = static_cast<int>(std::ceil(b.max.x)), y1 = static_cast<int>(std::ceil(b.max.y));
    if (!clips_.empty()) {
        // A nested clip can only narrow the one around it: 80 to 150 inside 0 to 100 leaves 80 to
        // 100. With no overlap the size would be negative; it becomes 0 and hides everything.
        const ClipRect& o = clips_.back();
        x0 = std::max(x0, o.x);
        y0 = std::max(y0, o.y);
        x1 = std::min(x1, o.x + o.w);
        y1 = std::min(y1, o.y + o.h);
    }
    clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    ApplyClip();
}

void SceneDrawer::PopClip() {
    // Needs a matching PushClip; one pop too many would remove the box of a partial pass.
    clips_.pop_back();
    ApplyClip();
}

// Hands the top of the stack to the backend, and has to follow each change of clips_, since
// neither backend sees the stack itself.
void SceneDrawer::ApplyClip() {
    if (clips_.empty()) {
        if (raster_)
            raster_->ResetClip();
        else
            SDL_RenderSetClipRect(target_, nullptr);
        return;
    }
    const ClipRect& r = clips_.back();
    if (raster_) {
        raster_->SetClip(r.x, r.y, r.w, r.h);
        return;
    }
    // SDL reads an empty rectangle as "no clipping"; one pixel off screen hides everything.
    SDL_Rect sdl = r.w > 0 && r.h > 0 ? SDL_Rect{r.x, r.y, r.w, r.h} : SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(target_, &sdl);
}

}  // namespace clover
