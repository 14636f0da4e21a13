#pragma once
// Routes the pointer through the pictures before anything else sees it: the topmost picture under
// the pointer (draw order: root trees by canvas sortingOrder, then depth-first in child order, a
// later sibling over an earlier one and its subtree, a child over its parent; only active, enabled
// images with raycastTarget; a scroll view's content only inside its rectangle) decides. A press
// whose topmost picture belongs to a Button (itself or an ancestor) is taken by the UI, so
// colliders under it get no click; the click comes when the release is over the same button. A
// press on a ScrollRect's pictures, not taken by a button, drags the scroll view (and so does a
// press on a button inside one, once the pointer moves past the drag threshold — the button then
// lets go).

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"

namespace clover {

class Button;
class Image;
class ScrollRect;
class World;

class UiPointer : public Service {
  public:
    explicit UiPointer(World& world) : world_(world) {}

    // World units the pointer may move before a press on a button inside a scroll view turns into
    // a drag of the view.
    float dragThreshold = 0.1f;

    // The topmost blocking image under a world point, or nullptr.
    Image* HitTest(Vec2 world) const;
    // The button a hit on `image` reaches: on the image's object or its nearest ancestor with one
    // (enabled and active), or nullptr.
    static Button* ButtonOf(Image& image);

    // Pointer events in world units. PointerDown returns true when the UI takes the press.
    bool PointerDown(Vec2 world);
    void PointerMove(Vec2 world);
    void PointerUp(Vec2 world);
    // The press ends without a release (scene change, lost focus): no click.
    void Cancel();

    bool pointerDown() const { return down_; }
    Ref<Button> pressedButton() const { return pressedButton_; }
    Ref<ScrollRect> draggedScroll() const { return scroll_; }

    // Scroll views that are enabled, in the order they were enabled; each moves once a frame.
    void AddScroll(ScrollRect& s);
    void RemoveScroll(ScrollRect& s);

    // Tweens phase (after updates, like a late update): scroll views move.
    void OnPhase(FramePhase phase) override;
    void OnSceneUnloading() override { Cancel(); }

  private:
    World& world_;
    bool down_ = false;
    Vec2 pressAt_{};
    Ref<Button> pressedButton_;
    Ref<ScrollRect> scroll_;         // dragging now
    Ref<ScrollRect> pendingScroll_;  // would drag once the pointer passes the threshold
    std::vector<Ref<ScrollRect>> scrolls_;
};

}  // namespace clover
