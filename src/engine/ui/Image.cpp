/*
 * Derives a picture's rectangles from its transform and turns them into triangles, world corners
 * and a hit test. Drawing goes through DrawRect, which may be narrowed to the sprite's aspect,
 * while corners and hits use the whole LocalRect, so margins left beside a narrowed sprite still
 * count as inside. Sprite sizes come from the world's assets and may be unknown.
 */
#include "engine/ui/Image.h"

#include "engine/core/World.h"

namespace clover {

void Image::Describe(TypeBuilder<Image>& b) {
    b.Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("imageType", &Image::imageType)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        // Pictures a child changed (a dress, a switched light, a level) are kept with the place.
        .Keep("sprite", "color", "fillAmount")
        .Op("SetNativeSize", &Image::SetNativeSize);
}

void Image::SetNativeSize() {
    if (!sprite) return;
    std::optional<Vec2> size = world().assets().SpriteSize(sprite.name);
    if (!size) {
        world().log().Error("Image on \"{}\": size of sprite \"{}\" is unknown",
                            world().PathOf(&gameObject()), sprite.name);
        // The rectangle keeps its old size when the lookup fails.
        return;
    }
    transform().SetSizeDelta(*size);
}

UiRect Image::LocalRect() const {
    return UiRect::Around(transform().sizeDelta(), transform().pivot());
}

UiRect Image::DrawRect() const {
    UiRect r = LocalRect();
    if (!preserveAspect || !sprite) return r;
    std::optional<Vec2> native = world().assets().SpriteSize(sprite.name);
    // The aspect divisions below need positive sizes, so an unknown or empty size falls back to
    // the whole rectangle.
    if (!native || native->x <= 0 || native->y <= 0) return r;
    Vec2 size = r.size();
    if (size.x <= 0 || size.y <= 0) return r;
    float spriteAspect = native->x / native->y;
    Vec2 fit = size;
    // A 200 by 100 rectangle with a square sprite has aspect 2 against 1, so the width drops to
    // 100 and the height stays.
    if (size.x / size.y > spriteAspect)
        fit.x = size.y * spriteAspect;
    else
        fit.y = size.x / spriteAspect;
    // Keep the narrowed rectangle where the pivot is, as the whole one is.
    Vec2 pivot = transform().pivot();
    // The pivot shares out the spare room: with 100 spare units and pivot 0.5, the left edge moves
    // from -100 to -50.
    Vec2 min{r.min.x + (size.x - fit.x) * pivot.x, r.min.y + (size.y - fit.y) * pivot.y};
    return {min, min + fit};
}

std::array<Vec2, 4> Image::WorldCorners() const {
    UiRect r = LocalRect();
    Affine2 m = transform().WorldMatrix();
    return {m.Apply(r.min), m.Apply({r.min.x, r.max.y}), m.Apply(r.max),
            m.Apply({r.max.x, r.min.y})};
}

bool Image::ContainsWorldPoint(Vec2 world) const {
    Affine2 m = transform().WorldMatrix();
    float det = m.a * m.d - m.b * m.c;
    // Inverse has no answer for a matrix without area, so this check has to come first.
    if (std::fabs(det) < 1e-20f) return false;  // scaled to nothing
    // Taking the point into local units tests the rotated or scaled rectangle itself, not its
    // world bounds.
    return LocalRect().Contains(m.Inverse().Apply(world));
}

void Image::BuildGeometry(std::vector<UiVertex>& out) const {
    out.clear();
    UiRect r = DrawRect();
    if (imageType == ImageType::Filled)
        AppendFill(r, fill(), out);
    else
        AppendQuad(r, out);
}

}  // namespace clover
