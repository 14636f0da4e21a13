#include "platform/render/SceneDrawer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace clover {

namespace {

// SDL's software triangle filler overflows (and crashes) on textured triangles a few hundred pixels
// across, so larger ones are cut into pieces no longer than this on any side.
constexpr float kMaxSoftwareEdge = 240;
constexpr int kMaxSplitDepth = 10;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp(v, 0, 1) * 255)); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

struct Box {
    float x0, y0, x1, y1;
};

bool Outside(const Box& b, int w, int h) { return b.x1 < 0 || b.y1 < 0 || b.x0 > w || b.y0 > h; }

void ApplyTint(const SpriteTexture& t, SDL_Color c) {
    SDL_SetTextureColorMod(t.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t.texture, c.a);
    SDL_SetTextureBlendMode(t.texture, t.opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

SDL_Vertex Mid(const SDL_Vertex& p, const SDL_Vertex& q) {
    // (p + q) / 2 is the same whichever way round: neighbours split a shared edge at the same point.
    SDL_Vertex m = p;
    m.position = {(p.position.x + q.position.x) * 0.5f, (p.position.y + q.position.y) * 0.5f};
    m.tex_coord = {(p.tex_coord.x + q.tex_coord.x) * 0.5f, (p.tex_coord.y + q.tex_coord.y) * 0.5f};
    return m;
}

bool LongEdge(const SDL_Vertex& p, const SDL_Vertex& q) {
    return std::max(std::fabs(p.position.x - q.position.x), std::fabs(p.position.y - q.position.y)) > kMaxSoftwareEdge;
}

// Cuts a triangle until no side is longer than kMaxSoftwareEdge. Whether a side is cut depends on
// that side alone, so two triangles sharing a side cut it alike and leave no crack between them.
void Split(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth, int width, int height,
           std::vector<SDL_Vertex>& out) {
    Box box{std::min({a.position.x, b.position.x, c.position.x}), std::min({a.position.y, b.position.y, c.position.y}),
            std::max({a.position.x, b.position.x, c.position.x}), std::max({a.position.y, b.position.y, c.position.y})};
    if (Outside(box, width, height)) return;
    bool ab = LongEdge(a, b), bc = LongEdge(b, c), ca = LongEdge(c, a);
    int cuts = ab + bc + ca;
    if (cuts == 0) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    if (depth >= kMaxSplitDepth) return;  // far too big to fill safely; off screen in practice
    ++depth;
    if (cuts == 3) {
        SDL_Vertex mab = Mid(a, b), mbc = Mid(b, c), mca = Mid(c, a);
        Split(a, mab, mca, depth, width, height, out);
        Split(mab, b, mbc, depth, width, height, out);
        Split(mca, mbc, c, depth, width, height, out);
        Split(mab, mbc, mca, depth, width, height, out);
    } else if (cuts == 1) {
        // Turned so that the long side is a-b.
        if (bc) return Split(b, c, a, depth - 1, width, height, out);
        if (ca) return Split(c, a, b, depth - 1, width, height, out);
        SDL_Vertex m = Mid(a, b);
        Split(a, m, c, depth, width, height, out);
        Split(m, b, c, depth, width, height, out);
    } else {
        // Turned so that the short side is c-a.
        if (!ab) return Split(b, c, a, depth - 1, width, height, out);
        if (!bc) return Split(c, a, b, depth - 1, width, height, out);
        SDL_Vertex mab = Mid(a, b), mbc = Mid(b, c);
        Split(mab, b, mbc, depth, width, height, out);
        Split(a, mab, mbc, depth, width, height, out);
        Split(a, mbc, c, depth, width, height, out);
    }
}

UiRect RectOf(const Transform& t) {
    Vec2 size = t.sizeDelta(), pivot = t.pivot();
    Vec2 min{-pivot.x * size.x, -pivot.y * size.y};
    return {min, min + size};
}

int CanvasOrder(const Transform* root) {
    const Canvas* c = root->gameObject().GetComponent<Canvas>();
    return c && c->enabled() ? c->sortingOrder : 0;
}

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* target, World& world)
    : target_(target), world_(world), sprites_(target, world.assets(), world.log()),
      texts_(target, world.assets(), world.log()) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(target_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SceneDrawer::~SceneDrawer() = default;

void SceneDrawer::Draw(int width, int height, Vec2 offset) {
    stats_ = {};
    width_ = width;
    height_ = height;
    const Camera* camera = Camera::Main(world_);
    float orthoSize = camera && camera->orthographicSize > 0 ? camera->orthographicSize : 5.4f;
    Vec2 centre = camera ? camera->transform().position().xy() : Vec2{};
    Color background = camera ? camera->backgroundColor : Color{0, 0, 0, 1};

    float ppu = height / (2 * orthoSize);
    float perUnit = world_.project().canvasUnitsPerWorldUnit > 0 ? world_.project().canvasUnitsPerWorldUnit : 100;
    pixelsPerCanvasUnit_ = ppu / perUnit;
    sprites_.SetBaseScale(pixelsPerCanvasUnit_);

    SDL_RenderSetClipRect(target_, nullptr);
    clips_.clear();
    SDL_Color bg = ToSdl(background);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(target_);

    // World (x right, y up) to pixels (x right, y down), the camera's centre in the middle.
    view_ = {ppu, 0, 0, -ppu, width * 0.5f - centre.x * ppu + offset.x, height * 0.5f + centre.y * ppu + offset.y};

    roots_.assign(world_.roots().begin(), world_.roots().end());
    std::stable_sort(roots_.begin(), roots_.end(),
                     [](const Transform* a, const Transform* b) { return CanvasOrder(a) < CanvasOrder(b); });
    for (const Transform* root : roots_) DrawTree(*root, view_);

    if (options.letterbox) {
        Vec2 ref = world_.project().referenceResolution;
        float shown = ref.y > 0 ? height * ref.x / ref.y : static_cast<float>(width);
        if (width > shown + 1) {
            float bar = (width - shown) * 0.5f;
            SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
            SDL_FRect left{0, 0, bar, static_cast<float>(height)};
            SDL_FRect right{width - bar, 0, bar, static_cast<float>(height)};
            SDL_RenderFillRectF(target_, &left);
            SDL_RenderFillRectF(target_, &right);
        }
    }
    texts_.EndFrame();
}

void SceneDrawer::DrawTree(const Transform& t, const Affine2& parentToScreen) {
    const GameObject& object = t.gameObject();
    if (!object.activeSelf() || object.destroyPending()) return;
    Affine2 toScreen = parentToScreen * t.LocalMatrix();
    bool clipped = false;
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(c.get())) DrawImage(*image, toScreen);
        else if (const auto* text = dynamic_cast<const Text*>(c.get())) DrawText(*text, toScreen);
        else if (const auto* ps = dynamic_cast<const ParticleSystem*>(c.get())) DrawParticles(*ps);
        else if (dynamic_cast<const ScrollRect*>(c.get()) && !clipped) {
            // A scroll view shows its content only inside its own rectangle.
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
    if (image.sprite) {
        Vec2 shown{std::fabs(rect.size().x) * toScreen.ApplyVector({1, 0}).Length(),
                   std::fabs(rect.size().y) * toScreen.ApplyVector({0, 1}).Length()};
        texture = sprites_.GetShown(image.sprite.name, shown.x, shown.y);
        if (!texture) return;  // the cache wrote the error line
    }
    if (image.type == ImageType::Filled) {
        if (image.fillAmount <= 0) return;
        image.BuildGeometry(local_);
        DrawTriangles(texture, local_, toScreen, image.color);
    } else {
        DrawQuad(texture, rect, toScreen, image.color);
    }
    ++stats_.images;
}

void SceneDrawer::DrawText(const Text& text, const Affine2& toScreen) {
    if (text.text.empty() || text.color.a <= 0 || text.fontSize <= 0) return;
    float sx = toScreen.ApplyVector({1, 0}).Length(), sy = toScreen.ApplyVector({0, 1}).Length();
    int pixelSize = static_cast<int>(std::lround(text.fontSize * sy));
    if (pixelSize < 1 || sx <= 0) return;
    UiRect rect = RectOf(text.transform());
    Vec2 anchor = text.AnchorFraction();
    TextJustify justify = anchor.x < 0.25f ? TextJustify::Left : anchor.x > 0.75f ? TextJustify::Right : TextJustify::Center;
    int wrap = std::max(0, static_cast<int>(rect.size().x * sx));
    SDL_Color c = ToSdl(text.color);
    uint32_t rgb = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
    const TextTexture* label = texts_.Get(text.FontName(), pixelSize, text.text, rgb, wrap, justify);
    if (!label) return;
    // The block of lines, in local units, placed in the rectangle by the alignment.
    Vec2 block{label->width / sx, label->height / sy};
    Vec2 min{rect.min.x + (rect.size().x - block.x) * anchor.x, rect.min.y + (rect.size().y - block.y) * anchor.y};
    SpriteTexture t{label->texture, label->width, label->height, false};
    DrawQuad(&t, {min, min + block}, toScreen, {1, 1, 1, text.color.a});
    ++stats_.texts;
}

void SceneDrawer::DrawParticles(const ParticleSystem& system) {
    const std::vector<Particle>& particles = system.Particles();
    if (particles.empty()) return;
    Affine2 toScreen = view_ * system.ParticleToWorld();
    float unit = std::max(toScreen.ApplyVector({1, 0}).Length(), toScreen.ApplyVector({0, 1}).Length());
    const SpriteTexture* texture = nullptr;
    if (system.sprite) {
        float largest = 0;
        for (const Particle& p : particles) largest = std::max(largest, p.size);
        texture = sprites_.GetShown(system.sprite.name, largest * unit, largest * unit);
        if (!texture) return;
    }
    // Every particle of the system in one batch of quads.
    screen_.clear();
    for (const Particle& p : particles) {
        float edge = p.size;  // already in the particle space's units
        if (edge <= 0 || p.color.a <= 0) continue;
        Affine2 m = toScreen * Affine2::TRS(p.position, p.rotation, {edge, edge});
        SDL_Color c = ToSdl(p.color);
        Vec2 corners[4] = {m.Apply({-0.5f, 0.5f}), m.Apply({0.5f, 0.5f}), m.Apply({0.5f, -0.5f}), m.Apply({-0.5f, -0.5f})};
        Box box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
        for (Vec2 q : corners) box = {std::min(box.x0, q.x), std::min(box.y0, q.y), std::max(box.x1, q.x), std::max(box.y1, q.y)};
        if (Outside(box, width_, height_)) continue;
        static constexpr float kU[4] = {0, 1, 1, 0}, kV[4] = {0, 0, 1, 1};
        SDL_Vertex v[4];
        for (int k = 0; k < 4; ++k) v[k] = {{corners[k].x, corners[k].y}, c, {kU[k], kV[k]}};
        if (software_ && (box.x1 - box.x0 > kMaxSoftwareEdge || box.y1 - box.y0 > kMaxSoftwareEdge)) {
            Split(v[0], v[1], v[2], 0, width_, height_, screen_);
            Split(v[0], v[2], v[3], 0, width_, height_, screen_);
        } else {
            screen_.insert(screen_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
        }
        ++stats_.particles;
    }
    if (screen_.empty()) return;
    SDL_Texture* t = texture ? texture->texture : nullptr;
    if (t) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(target_, t, screen_.data(), static_cast<int>(screen_.size()), nullptr, 0);
}

void SceneDrawer::DrawQuad(const SpriteTexture* texture, const UiRect& rect, const Affine2& toScreen, Color tint) {
    Vec2 size = rect.size();
    Vec2 topLeft = toScreen.Apply({rect.min.x, rect.max.y});
    Vec2 u = toScreen.ApplyVector({size.x, 0});   // along the texture's rows
    Vec2 v = toScreen.ApplyVector({0, -size.y});  // down its columns
    float w = u.Length(), h = v.Length();
    if (w < 0.01f || h < 0.01f) return;
    Vec2 corners[3] = {topLeft + u, topLeft + v, topLeft + u + v};
    Box box{topLeft.x, topLeft.y, topLeft.x, topLeft.y};
    for (Vec2 p : corners) box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x), std::max(box.y1, p.y)};
    if (Outside(box, width_, height_)) return;

    bool square = std::fabs(u.Dot(v)) <= 1e-3f * w * h;
    if (!square) {
        // A skewed picture (rotated inside a non-uniformly scaled parent): as two triangles.
        local_.clear();
        AppendQuad(rect, local_);
        DrawTriangles(texture, local_, toScreen, tint);
        return;
    }
    float cross = u.x * v.y - u.y * v.x;
    // SDL turns clockwise on screen; a mirrored picture is flipped first, then turned.
    bool mirrored = cross < 0;
    float angle = mirrored ? std::atan2(-u.y, -u.x) * kRadToDeg : std::atan2(u.y, u.x) * kRadToDeg;
    Vec2 centre = topLeft + (u + v) * 0.5f;
    SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    bool upright = !mirrored && std::fabs(angle) < 0.01f;
    SDL_Color c = ToSdl(tint);

    if (!texture) {
        if (!upright) {
            local_.clear();
            AppendQuad(rect, local_);
            DrawTriangles(nullptr, local_, toScreen, tint);
            return;
        }
        SDL_SetRenderDrawBlendMode(target_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(target_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(target_, &dst);
        return;
    }
    ApplyTint(*texture, c);
    if (upright) {
        if (std::fabs(w - texture->width) < 0.5f && std::fabs(h - texture->height) < 0.5f) {
            // Shown at the size it was rasterised: whole pixels, the blitter's fast path.
            SDL_Rect whole{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                           texture->width, texture->height};
            SDL_RenderCopy(target_, texture->texture, nullptr, &whole);
        } else {
            SDL_RenderCopyF(target_, texture->texture, nullptr, &dst);
        }
        return;
    }
    SDL_RenderCopyExF(target_, texture->texture, nullptr, &dst, angle, nullptr,
                      mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void SceneDrawer::DrawTriangles(const SpriteTexture* texture, const std::vector<UiVertex>& local,
                                const Affine2& toScreen, Color tint) {
    SDL_Color c = ToSdl(tint);
    screen_.clear();
    for (size_t i = 0; i + 2 < local.size(); i += 3) {
        SDL_Vertex tri[3];
        Box box{1e30f, 1e30f, -1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
            Vec2 p = toScreen.Apply(local[i + k].position);
            tri[k] = {{p.x, p.y}, c, {local[i + k].uv.x, local[i + k].uv.y}};
            box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x), std::max(box.y1, p.y)};
        }
        if (Outside(box, width_, height_)) continue;
        if (software_) {
            Split(tri[0], tri[1], tri[2], 0, width_, height_, screen_);
        } else {
            screen_.insert(screen_.end(), tri, tri + 3);
        }
    }
    if (screen_.empty()) return;
    SDL_Texture* t = texture ? texture->texture : nullptr;
    if (t) {
        // The vertex colour carries the tint.
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(target_, t, screen_.data(), static_cast<int>(screen_.size()), nullptr, 0);
}

void SceneDrawer::PushClip(const UiRect& rect, const Affine2& toScreen) {
    Vec2 pts[4] = {toScreen.Apply(rect.min), toScreen.Apply(rect.max), toScreen.Apply({rect.min.x, rect.max.y}),
                   toScreen.Apply({rect.max.x, rect.min.y})};
    Box b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (Vec2 p : pts) b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    ClipRect r{static_cast<int>(std::floor(b.x0)), static_cast<int>(std::floor(b.y0)), 0, 0};
    int x1 = static_cast<int>(std::ceil(b.x1)), y1 = static_cast<int>(std::ceil(b.y1));
    if (!clips_.empty()) {
        const ClipRect& o = clips_.back();
        r.x = std::max(r.x, o.x);
        r.y = std::max(r.y, o.y);
        x1 = std::min(x1, o.x + o.w);
        y1 = std::min(y1, o.y + o.h);
    }
    r.w = std::max(0, x1 - r.x);
    r.h = std::max(0, y1 - r.y);
    clips_.push_back(r);
    // An empty clip rectangle means "no clipping" to SDL; an off-screen one hides everything.
    SDL_Rect sdl = r.w > 0 && r.h > 0 ? SDL_Rect{r.x, r.y, r.w, r.h} : SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(target_, &sdl);
}

void SceneDrawer::PopClip() {
    clips_.pop_back();
    if (clips_.empty()) {
        SDL_RenderSetClipRect(target_, nullptr);
    } else {
        const ClipRect& r = clips_.back();
        SDL_Rect sdl = r.w > 0 && r.h > 0 ? SDL_Rect{r.x, r.y, r.w, r.h} : SDL_Rect{-2, -2, 1, 1};
        SDL_RenderSetClipRect(target_, &sdl);
    }
}

}  // namespace clover
