#pragma once
// The screen as the UI lays itself out on it: the part of the world the main camera shows (its
// height fits the output's height, so a wider screen shows more of the world sideways) and the safe
// area inside it that controls keep to: everything but the band along the top edge where the
// always-on banner shows. Keeps every enabled ScreenAnchor placed: at once when it is enabled and
// again whenever the screen changes (window resized, another camera), in the Input phase, before
// the frame's clicks. Then, after the frame's Starts and before its clicks (the Clicks phase; this
// service comes before the ones that take clicks), every scroll view newly enabled or on a changed
// screen moves its content so that no control is cut (ScrollRect::KeepControlsWhole).

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"
#include "engine/ui/FillGeometry.h"

namespace clover {

class ScreenAnchor;
class ScrollRect;
class World;

class ScreenLayout : public Service {
  public:
    // Height of the top banner's band in reference pixels of a 1080-pixel-high screen: it is the
    // same share of the height on every screen.
    static constexpr float kBannerBand = 90;

    explicit ScreenLayout(World& world) : world_(world) {}

    // World rectangles: the whole screen, and the screen without the banner's band.
    [[nodiscard]] UiRect Screen() const;
    [[nodiscard]] UiRect SafeArea() const;

    void Add(ScreenAnchor& anchor);
    void Remove(ScreenAnchor& anchor);
    // A scroll view added settles in the next Clicks phase (its content's anchors placed by then).
    void AddScroll(ScrollRect& scroll);
    void RemoveScroll(ScrollRect& scroll);
    // Places every anchor now; every scroll view settles again in the next Clicks phase.
    void ApplyAll();

    void OnPhase(FramePhase phase) override;

  private:
    World& world_;
    std::vector<Ref<ScreenAnchor>> anchors_;
    std::vector<Ref<ScrollRect>> scrolls_;
    std::vector<Ref<ScrollRect>> unsettled_;  // to move so no control is cut
    UiRect applied_{};                        // the screen the anchors were last placed on
};

}  // namespace clover
