#pragma once
// A picture on a rectangle: the transform's size and pivot, drawn with a sprite tinted by a colour.
// The component's enabled flag is "shown". Filled pictures show only part of the sprite (progress
// bars, gates, liquid levels).

#include <array>
#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/FillGeometry.h"

namespace clover {

enum class ImageType { Simple, Filled };

template <>
struct EnumTraits<ImageType> {
    static constexpr EnumMember members[] = {{"Simple", 0}, {"Filled", 1}};
};

class Image : public Component {
  public:
    SpriteRef sprite;
    Color color{};  // multiplies the sprite; alpha 0..1
    // Takes part in the pointer's hit test (blocks what lies under it).
    bool raycastTarget = true;
    // Simple or Filled ("type" is the component's own type, as for every component).
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;  // see FillSettings
    float fillAmount = 1;
    bool fillClockwise = true;
    // Draws the sprite at its own aspect ratio inside the rectangle, placed by the pivot.
    bool preserveAspect = false;

    static void Describe(TypeBuilder<Image>& b);

    // The rectangle's size becomes the sprite's native size (canvas units). Nothing without a
    // sprite; an error line when its size is unknown.
    void SetNativeSize();

    // The transform's rectangle around the pivot, in local units.
    UiRect LocalRect() const;
    // The rectangle the sprite is drawn in: LocalRect, narrowed to the sprite's aspect when
    // preserveAspect is set.
    UiRect DrawRect() const;
    // World positions of the rectangle's corners: bottom left, top left, top right, bottom right.
    std::array<Vec2, 4> WorldCorners() const;
    bool ContainsWorldPoint(Vec2 world) const;
    // Triangles to draw in local units (see FillGeometry.h): the whole DrawRect, or the visible
    // part of a filled picture. Clears `out` first.
    void BuildGeometry(std::vector<UiVertex>& out) const;
    FillSettings fill() const { return {fillMethod, fillOrigin, fillAmount, fillClockwise}; }
};

}  // namespace clover
