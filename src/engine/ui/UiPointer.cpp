#include "engine/ui/UiPointer.h"

#include <algorithm>
#include <functional>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

namespace clover {

namespace {

ScrollRect* ScrollOf(Image& image) {
    for (Transform* t = &image.transform(); t; t = t->parent())
        for (ScrollRect* s : t->gameObject().GetComponents<ScrollRect>())
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

int CanvasOrder(const Transform& root) {
    const Canvas* c = root.gameObject().GetComponent<Canvas>();
    return c && c->enabled() ? c->sortingOrder : 0;
}

}  // namespace

Image* UiPointer::HitTest(Vec2 world) const {
    Image* top = nullptr;
    // Draw order: the last image drawn under the point is the one on top.
    std::function<void(Transform&)> visit = [&](Transform& t) {
        GameObject& o = t.gameObject();
        if (!o.activeInHierarchy()) return;
        for (Image* img : o.GetComponents<Image>())
            if (img->enabled() && img->raycastTarget && img->ContainsWorldPoint(world)) top = img;
        // A scroll view shows its content only inside its rectangle, and only there can it be hit.
        for (ScrollRect* s : o.GetComponents<ScrollRect>())
            if (s->enabled() && !s->ViewRect().Contains(t.InverseTransformPoint(world))) return;
        for (Transform* c : t.children()) visit(*c);
    };
    std::vector<Transform*> roots = world_.roots();
    std::stable_sort(roots.begin(), roots.end(), [](const Transform* a, const Transform* b) {
        return CanvasOrder(*a) < CanvasOrder(*b);
    });
    for (Transform* r : roots) visit(*r);
    return top;
}

Button* UiPointer::ButtonOf(Image& image) {
    for (Transform* t = &image.transform(); t; t = t->parent())
        for (Button* b : t->gameObject().GetComponents<Button>())
            if (b->isActiveAndEnabled()) return b;
    return nullptr;
}

bool UiPointer::PointerDown(Vec2 world) {
    if (down_) return static_cast<bool>(pressedButton_);
    down_ = true;
    pressAt_ = world;
    Image* hit = HitTest(world);
    if (!hit) return false;
    ScrollRect* scroll = ScrollOf(*hit);
    if (Button* button = ButtonOf(*hit)) {
        // A button that cannot be clicked still takes the press: it lies on top.
        pressedButton_ = button;
        if (button->interactable) button->PressDown();
        pendingScroll_ = scroll;
        return true;
    }
    if (scroll) {
        scroll_ = scroll;
        scroll->BeginDrag(world);
    }
    return false;
}

void UiPointer::PointerMove(Vec2 world) {
    if (!down_) return;
    if (pendingScroll_ && (world - pressAt_).Length() > dragThreshold) {
        // The child is dragging the scroll view, not pressing the button in it.
        if (Button* b = pressedButton_.Get()) b->PressUp();
        pressedButton_.Reset();
        scroll_ = pendingScroll_;
        pendingScroll_.Reset();
        scroll_->BeginDrag(pressAt_);
    }
    if (ScrollRect* s = scroll_.Get()) s->Drag(world);
}

void UiPointer::PointerUp(Vec2 world) {
    if (!down_) return;
    PointerMove(world);
    down_ = false;
    Ref<Button> pressed = pressedButton_;
    pressedButton_.Reset();
    pendingScroll_.Reset();
    if (ScrollRect* s = scroll_.Get()) s->EndDrag();
    scroll_.Reset();
    if (Button* b = pressed.Get()) {
        b->PressUp();
        Image* hit = HitTest(world);
        if (hit && ButtonOf(*hit) == b) b->Click();
    }
}

void UiPointer::Cancel() {
    if (Button* b = pressedButton_.Get()) b->PressUp();
    if (ScrollRect* s = scroll_.Get()) s->EndDrag();
    pressedButton_.Reset();
    pendingScroll_.Reset();
    scroll_.Reset();
    down_ = false;
}

void UiPointer::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Tweens) return;
    // Scroll views move on real time, like the finger that drives them.
    float dt = world_.time().unscaledDeltaTime();
    // A step may disable a scroll view (or enable one); walk a copy.
    std::vector<Ref<ScrollRect>> scrolls = scrolls_;
    for (Ref<ScrollRect>& s : scrolls)
        if (ScrollRect* r = s.Get(); r && r->isActiveAndEnabled()) r->Step(dt);
}

void UiPointer::AddScroll(ScrollRect& s) {
    RemoveScroll(s);
    scrolls_.emplace_back(&s);
}

void UiPointer::RemoveScroll(ScrollRect& s) {
    std::erase_if(scrolls_, [&](const Ref<ScrollRect>& r) { return !r || r.Get() == &s; });
}

}  // namespace clover
