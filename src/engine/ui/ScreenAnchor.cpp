/*
 * Places an object at a fraction of the screen or safe area and optionally resizes or rescales it
 * to suit. Awake records the authored size and scale, and Apply computes from those instead of its
 * own last result, so repeated calls do not compound. While enabled, the anchor is registered with
 * ScreenLayout, which calls Apply again when the screen changes.
 */
#include "engine/ui/ScreenAnchor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/ScreenLayout.h"

namespace clover {

void ScreenAnchor::Awake() {
    // Must be read before the first Apply, which may overwrite both values.
    authoredSize_ = transform().sizeDelta();
    authoredScale_ = transform().localScale();
}

void ScreenAnchor::OnEnable() {
    if (ScreenLayout* layout = world().GetService<ScreenLayout>()) layout->Add(*this);
    Apply();
}

void ScreenAnchor::OnDisable() {
    if (ScreenLayout* layout = world().GetService<ScreenLayout>()) layout->Remove(*this);
}

void ScreenAnchor::Apply() {
    const ScreenLayout* layout = world().GetService<ScreenLayout>();
    if (!layout) return;
    Transform& t = transform();
    UiRect area = useSafeArea ? layout->SafeArea() : layout->Screen();
    // With x running from -9.6 to 9.6, anchor.x = 1 gives 9.6 and 0.25 gives -4.8.
    Vec2 point{area.min.x + area.size().x * anchor.x, area.min.y + area.size().y * anchor.y};
    // The parent's matrix also carries the canvas's scale (canvas units to world units).
    Affine2 toParent = t.parent() ? t.parent()->WorldMatrix().Inverse() : Affine2{};
    // The offset is added after the conversion, so it counts in the parent's units.
    Vec2 local = toParent.Apply(point) + anchoredPosition;
    Vec3 p = t.localPosition();
    // Depth is kept; only x and y are placed.
    t.SetLocalPosition(Vec3(local.x, local.y, p.z));
    if (stretch == AnchorStretch::None) return;
    UiRect screen = layout->Screen();
    if (stretch == AnchorStretch::Fit) {
        // The screen in the parent's units against the rectangle at its authored scale.
        Vec2 room = toParent.ApplyVector(screen.size());
        // Absolute values let a mirrored object, with negative scale, be measured too.
        Vec2 need{std::fabs(authoredSize_.x * authoredScale_.x),
                  std::fabs(authoredSize_.y * authoredScale_.y)};
        // Starting at 1 prevents growth: a need of 2000 in a room of 1600 gives 0.8. An axis
        // without size is skipped, avoiding a division by zero.
        float k = 1;
        if (need.x > 0) k = std::min(k, std::fabs(room.x) / need.x);
        if (need.y > 0) k = std::min(k, std::fabs(room.y) / need.y);
        t.SetLocalScale({authoredScale_.x * k, authoredScale_.y * k, authoredScale_.z});
        return;
    }

    // The screen's size in this object's own units (its scale included), rotation ignored.
    Affine2 toSelf = t.WorldMatrix().Inverse();
    Vec2 span = toSelf.ApplyVector(screen.size());
    span = {std::fabs(span.x), std::fabs(span.y)};
    // Axes that are not stretched keep their authored size, and Cover can shrink back after a
    // wider screen.
    Vec2 size = authoredSize_;
    switch (stretch) {
        case AnchorStretch::Width:
            size.x = span.x;
            break;
        case AnchorStretch::Height:
            size.y = span.y;
            break;
        case AnchorStretch::Both:
            size = span;
            break;
        case AnchorStretch::Cover:
            if (size.x > 0 && size.y > 0) {
                // The larger ratio wins so both axes are covered: 1920 by 1080 on a span of 2400
                // by 1080 gives 1.25, hence 2400 by 1350.
                float k = std::max({1.0f, span.x / size.x, span.y / size.y});
                size = size * k;
            }
            break;
        // Both returned earlier; they are listed so the switch names every enumerator.
        case AnchorStretch::None:
        case AnchorStretch::Fit:
            break;
    }
    t.SetSizeDelta(size);
}

}  // namespace clover
