#pragma once
// Keeps an object at a fixed place relative to an edge, a corner or the centre of the screen, as a
// canvas scaler with anchors does, so controls stay wholly on screen from 4:3 to 21:9. `anchor` is
// a point of the screen's safe area in fractions ((0, 0) bottom left, (1, 1) top right, below the
// banner's band unless `useSafeArea` is off); `anchoredPosition` goes from that point to the
// object's position, in its parent's units (canvas units under a canvas). `stretch` sizes the
// rectangle to the whole screen along an axis (dimmers, scroll views: exactly the screen), or
// scales it evenly until it covers the screen (Cover, pictures: never below the authored size).
// Placed by ScreenLayout; the object's own position is overwritten when the screen changes, so move
// a child of it instead.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

// Cover: scaled evenly (the rectangle's aspect kept) until it covers the screen. Fit: the object's
// own scale (children and all) shrinks evenly until its rectangle fits on the screen, never grows.
enum class AnchorStretch { None, Width, Height, Both, Cover, Fit };

template <>
struct EnumTraits<AnchorStretch> {
    static constexpr EnumMember members[] = {{"None", 0}, {"Width", 1}, {"Height", 2},
                                             {"Both", 3}, {"Cover", 4}, {"Fit", 5}};
};

class ScreenAnchor : public Component {
  public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    bool useSafeArea = true;
    AnchorStretch stretch = AnchorStretch::None;

    static void Describe(TypeBuilder<ScreenAnchor>& b) {
        b.Field("anchor", &ScreenAnchor::anchor)
            .Field("anchoredPosition", &ScreenAnchor::anchoredPosition)
            .Field("useSafeArea", &ScreenAnchor::useSafeArea)
            .Field("stretch", &ScreenAnchor::stretch)
            .Op("Apply", &ScreenAnchor::Apply);
    }

    void Awake() override;
    void OnEnable() override;
    void Start() override { Apply(); }
    void OnDisable() override;

    // Places the object on the screen as it is now.
    void Apply();

  private:
    Vec2 authoredSize_{};
    Vec3 authoredScale_{1, 1, 1};
};

}  // namespace clover
