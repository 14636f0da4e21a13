/*
 * Works out the world rectangle the main camera shows and keeps registered anchors and scroll
 * views in step with it. In the Input phase a changed rectangle re-applies the anchors and queues
 * every scroll view; the Clicks phase then empties that queue, after the anchors have settled. A
 * newly added scroll view joins the queue too, so it is adjusted once even if the screen never
 * changes.
 */
#include "engine/ui/ScreenLayout.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/ScreenAnchor.h"
#include "engine/ui/ScrollRect.h"

namespace clover {

namespace {
constexpr float kDefaultOrthographicSize = 5.4f;  // a new Camera's, for scenes without one
}

UiRect ScreenLayout::Screen() const {
    Vec2 pixels = world_.project().referenceResolution;
    // The input service's screen size takes precedence over the project's reference resolution.
    if (const Input* input = world_.GetService<Input>()) pixels = input->screenSize();
    const Camera* camera = Camera::Main(world_);
    float half = camera && camera->orthographicSize > 0 ? camera->orthographicSize
                                                        : kDefaultOrthographicSize;
    Vec2 centre = camera ? camera->transform().position().xy() : Vec2{};
    float aspect = pixels.y > 0 ? pixels.x / pixels.y : 16.0f / 9.0f;
    // The orthographic size is half the height: 5.4 at 16:9 gives an extent of 9.6 by 5.4 either
    // side of the centre.
    Vec2 extent{half * aspect, half};
    return {centre - extent, centre + extent};
}

UiRect ScreenLayout::SafeArea() const {
    UiRect r = Screen();
    // The band is a share of a 1080-high screen, so it scales with the camera's height, and only
    // the top edge moves.
    r.max.y -= r.size().y * kBannerBand / 1080.0f;
    return r;
}

void ScreenLayout::Add(ScreenAnchor& anchor) {
    // Removing first keeps an anchor from being listed twice and also drops references whose
    // object is gone.
    Remove(anchor);
    anchors_.emplace_back(&anchor);
}

void ScreenLayout::Remove(ScreenAnchor& anchor) {
    std::erase_if(anchors_, [&](const Ref<ScreenAnchor>& r) { return !r || r.Get() == &anchor; });
}

void ScreenLayout::AddScroll(ScrollRect& scroll) {
    RemoveScroll(scroll);
    scrolls_.emplace_back(&scroll);
    unsettled_.emplace_back(&scroll);
}

void ScreenLayout::RemoveScroll(ScrollRect& scroll) {
    auto gone = [&](const Ref<ScrollRect>& r) { return !r || r.Get() == &scroll; };
    std::erase_if(scrolls_, gone);
    std::erase_if(unsettled_, gone);
}

void ScreenLayout::ApplyAll() {
    // Remembered so that OnPhase can tell when the rectangle next differs.
    applied_ = Screen();
    // Placing one anchor never enables or disables another; a copy guards anyway.
    std::vector<Ref<ScreenAnchor>> anchors = anchors_;
    for (Ref<ScreenAnchor>& a : anchors)
        if (ScreenAnchor* s = a.Get()) s->Apply();
    // Anchors may have moved or resized the views, so all of them must settle again.
    unsettled_ = scrolls_;
}

void ScreenLayout::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input) {
        UiRect now = Screen();
        // Compares world rectangles, so a camera that moves or zooms counts as a change just like
        // a resized window.
        if (!(now.min == applied_.min && now.max == applied_.max)) ApplyAll();
        return;
    }
    // After the frame's Starts (an anchor places itself again there), before its clicks. A view
    // held by the finger stays where the finger has it.
    if (phase != FramePhase::Clicks || unsettled_.empty()) return;
    // The queue is taken out before the loop, so a view added or removed during a call cannot
    // upset the iteration; an added one waits for the next Clicks phase.
    std::vector<Ref<ScrollRect>> waiting = std::move(unsettled_);
    unsettled_.clear();
    for (Ref<ScrollRect>& r : waiting)
        if (ScrollRect* s = r.Get()) s->KeepControlsWhole();
}

}  // namespace clover
