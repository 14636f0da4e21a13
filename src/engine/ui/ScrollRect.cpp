/*
 * Moves a content object under a fixed view rectangle, either by following a pointer and its
 * leftover speed or by one corrective shift. BeginDrag opens a drag, Drag only adds up pointer
 * movement, and Step turns that sum into a move once per call; after EndDrag, Step runs on the
 * remaining velocity instead. Both branches of Step ask EdgeOffset how far the content would sit
 * outside its limits. KeepControlsWhole is a separate path that measures the controls in the scene
 * and picks a free shift per axis. Both paths write the position through MoveContent.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/ui/UiPointer.h"

#include <cmath>
#include <functional>

#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/ControlCuts.h"
#include "engine/ui/ScreenLayout.h"

namespace clover {

namespace {

// How far an edge gives when dragged `over` past it: less and less, never more than the view.
float RubberDelta(float over, float viewSize) {
    // Guards the division below; a view with no extent gives nothing.
    if (viewSize <= 0) return 0;
    // With `over` 100 and a view of 200, the fraction is 1 - 1/1.275, about 0.216, so the edge
    // gives about 43 units. The result keeps the sign of `over`.
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize *
           (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring from `current` toward `target` (the usual smooth-damp formula).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // The floor keeps the division below finite when the elasticity is set to 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime, x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Passing the target in this step, or starting on it, ends the motion exactly there, so the
    // spring does not swing to the other side.
    if ((target - current > 0) == (out > target)) {
        out = target;
        speed = 0;
    }
    return out;
}

float& Axis(Vec2& v, int i) {
    return i == 0 ? v.x : v.y;
}

float Axis(const Vec2& v, int i) {
    return i == 0 ? v.x : v.y;
}

// The comparisons are strict, so spans that only touch do not overlap.
bool Overlap(Span a, Span b) {
    return a.lo < b.hi && b.lo < a.hi;
}

// The bounds of `t`'s own rectangle taken into another space.
UiRect RectOf(const Transform& t, const Affine2& toSpace) {
    return UiRect::Around(t.sizeDelta(), t.pivot()).Through(toSpace * t.WorldMatrix());
}

}  // namespace

void ScrollRect::OnEnable() {
    if (UiPointer* ui = world().GetService<UiPointer>()) ui->AddScroll(*this);
    if (ScreenLayout* layout = world().GetService<ScreenLayout>()) layout->AddScroll(*this);
    // The content carries the place's colliders about: physics works in its frame, so a scroll
    // moves none of them in Box2D. The first scroll view of a scene has it.
    if (Physics2D* physics = world().GetService<Physics2D>();
        physics && content && !physics->frame())
        physics->SetFrame(content.Get());
}

void ScrollRect::OnDisable() {
    if (UiPointer* ui = world().GetService<UiPointer>()) ui->RemoveScroll(*this);
    if (ScreenLayout* layout = world().GetService<ScreenLayout>()) layout->RemoveScroll(*this);
    // Gives the physics frame back only if it is still this content; another scroll view's frame
    // is left alone.
    if (Physics2D* physics = world().GetService<Physics2D>();
        physics && content && physics->frame() == content.Get())
        physics->SetFrame(nullptr);
    dragging_ = false;
    velocity_ = {};
    pendingDrag_ = {};
    rawOvershoot_ = {};
}

Vec2 ScrollRect::ToLocal(Vec2 world) const {
    return transform().InverseTransformPoint(world);
}

UiRect ScrollRect::ViewRect() const {
    return UiRect::Around(transform().sizeDelta(), transform().pivot());
}

UiRect ScrollRect::ContentRect() const {
    GameObject* c = content.Get();
    if (!c) return ViewRect();
    return RectOf(c->transform(), transform().WorldMatrix().Inverse());
}

UiRect ScrollRect::VisibleRect() const {
    UiRect view = ViewRect();
    const ScreenLayout* layout = world().GetService<ScreenLayout>();
    if (!layout) return view;
    const UiRect s = layout->SafeArea().Through(transform().WorldMatrix().Inverse());
    // The intersection of two rectangles. When they do not meet, min ends up above max, so callers
    // must check for a size that is not positive, as KeepControlsWhole does.
    return {{std::max(view.min.x, s.min.x), std::max(view.min.y, s.min.y)},
            {std::min(view.max.x, s.max.x), std::min(view.max.y, s.max.y)}};
}

void ScrollRect::KeepControlsWhole() {
    GameObject* c = content.Get();
    if (!keepControlsWhole || !c || !isActiveAndEnabled() || dragging_) return;
    const UiRect visible = VisibleRect();
    if (visible.size().x <= 0 || visible.size().y <= 0) return;
    // The rectangles, in this object's units, of the controls that scroll and of those that stay
    // over the view.
    const Affine2 toView = transform().WorldMatrix().Inverse();
    std::vector<UiRect> moving, staying;
    // `inside` is passed by value, so it becomes true for the content and its descendants without
    // leaking to siblings. An inactive object ends the walk for its whole subtree.
    std::function<void(const Transform&, bool)> walk = [&](const Transform& t, bool inside) {
        const GameObject& o = t.gameObject();
        if (!o.activeInHierarchy()) return;
        inside = inside || &o == c;
        if (IsControl(o) && t.sizeDelta().x > 0 && t.sizeDelta().y > 0) {
            UiRect r = RectOf(t, toView);
            const bool overView = r.min.x < visible.max.x && r.max.x > visible.min.x &&
                                  r.min.y < visible.max.y && r.max.y > visible.min.y;
            if (inside)
                moving.push_back(r);
            else if (overView)
                staying.push_back(r);
        }
        for (const Transform* child : t.children()) walk(*child, inside);
    };
    for (const Transform* root : world().roots()) walk(*root, false);
    if (moving.empty()) return;
    const UiRect view = ViewRect();
    for (int i = 0; i < 2; ++i) {
        if (!(i == 0 ? horizontal : vertical)) continue;
        // How far the content may move along this axis and still cover the view.
        Span allowed{-1e30f, 1e30f};
        if (movementType != ScrollMovement::Unrestricted) {
            const UiRect cr = ContentRect();
            float lo = Axis(cr.min, i), hi = Axis(cr.max, i);
            float viewLo = Axis(view.min, i), viewHi = Axis(view.max, i);
            if (hi - lo <= viewHi - viewLo) continue;  // nothing to scroll
            // For a view of 0..100 and content of -50..250 this gives -150..50: moving by -150
            // brings the content's high edge to 100, moving by 50 its low edge to 0.
            allowed = {viewHi - hi, viewLo - lo};
        }
        // Only what meets along the other axis can cut or cover.
        const int j = 1 - i;
        auto meets = [&](const UiRect& a, const UiRect& b) {
            return Axis(a.min, j) < Axis(b.max, j) && Axis(a.max, j) > Axis(b.min, j);
        };
        auto span = [&](const UiRect& r) { return Span{Axis(r.min, i), Axis(r.max, i)}; };
        std::vector<Span> ruledOut;
        for (const UiRect& r : moving) {
            if (!meets(r, visible)) continue;
            RuleOutEdgeCuts(span(r), span(visible), ruledOut);
            // One the scene already shows under a staying control is its own choice; a move
            // puts none under one.
            for (const UiRect& cover : staying)
                if (meets(r, cover) && !Overlap(span(r), span(cover)))
                    RuleOutCover(span(r), span(cover), ruledOut);
        }
        // One ten-thousandth of the visible length, so rounding errors do not cause a tiny move.
        const float slack = 1e-4f * (Axis(visible.max, i) - Axis(visible.min, i));
        const float shift = NearestFreeShift(ruledOut, allowed, slack);
        if (std::fabs(shift) <= slack) continue;
        Vec2 move{};
        Axis(move, i) = shift;
        MoveContent(move);
        // The stored rectangles follow the content, because the pass over the second axis tests
        // which controls meet using their positions on the first.
        for (UiRect& r : moving) {
            Axis(r.min, i) += shift;
            Axis(r.max, i) += shift;
        }
    }
    // Leftover speed would carry the content away from the place just chosen.
    velocity_ = {};
}

Vec2 ScrollRect::EdgeOffset(Vec2 extraMove) const {
    Vec2 offset{};
    if (movementType == ScrollMovement::Unrestricted || !content) return offset;
    UiRect view = ViewRect(), c = ContentRect();
    Vec2 pivot = content->transform().pivot();
    for (int i = 0; i < 2; ++i) {
        if (!(i == 0 ? horizontal : vertical)) continue;
        float lo = Axis(c.min, i) + Axis(extraMove, i), hi = Axis(c.max, i) + Axis(extraMove, i);
        float viewLo = Axis(view.min, i), viewHi = Axis(view.max, i);
        float gap = (viewHi - viewLo) - (hi - lo);
        // With a view of 0..100, content of 0..60 and a pivot of 1, the gap is 40 and the box
        // becomes -40..60. The offset is then 40, which rests the content at 40..100, against the
        // high edge.
        if (gap > 0) {
            // Content smaller than the view: it rests where its pivot puts it in a view-sized box.
            lo -= gap * Axis(pivot, i);
            hi = lo + (viewHi - viewLo);
        }
        if (viewLo - lo < -0.001f)
            Axis(offset, i) = viewLo - lo;
        else if (viewHi - hi > 0.001f)
            Axis(offset, i) = viewHi - hi;
    }
    return offset;
}

void ScrollRect::MoveContent(Vec2 delta) {
    GameObject* c = content.Get();
    if (!c || (delta.x == 0 && delta.y == 0)) return;
    // ApplyVector carries the direction and scale without the translation, since this is a
    // displacement. It goes through world space because the content's parent may have other units
    // than this object.
    Vec2 worldDelta = transform().WorldMatrix().ApplyVector(delta);
    Transform& t = c->transform();
    Vec2 parentDelta =
        t.parent() ? t.parent()->WorldMatrix().Inverse().ApplyVector(worldDelta) : worldDelta;
    Vec3 p = t.localPosition();
    t.SetLocalPosition(Vec3(p.x + parentDelta.x, p.y + parentDelta.y, p.z));
}

void ScrollRect::BeginDrag(Vec2 worldPointer) {
    dragging_ = true;
    pointerLast_ = ToLocal(worldPointer);
    pendingDrag_ = {};
    rawOvershoot_ = {};
    velocity_ = {};
}

void ScrollRect::Drag(Vec2 worldPointer) {
    if (!dragging_) return;
    Vec2 p = ToLocal(worldPointer);
    // Several pointer events between two Steps add up. The pointer is measured in the view's
    // space, which moving the content does not change.
    pendingDrag_ += p - pointerLast_;
    pointerLast_ = p;
}

// Movement that Step has not yet taken is dropped, but velocity_ stays, as it feeds the inertia.
void ScrollRect::EndDrag() {
    dragging_ = false;
    pendingDrag_ = {};
    rawOvershoot_ = {};
}

void ScrollRect::Step(float dt) {
    if (!content || !isActiveAndEnabled()) return;
    const bool on[2] = {horizontal, vertical};
    Vec2 move{};
    if (dragging_) {
        // rawOvershoot_: how much further the content would be without the rubber band.
        Vec2 extra = rawOvershoot_ + pendingDrag_;
        pendingDrag_ = {};
        for (int i = 0; i < 2; ++i)
            if (!on[i]) Axis(extra, i) = 0;
        Vec2 offset = EdgeOffset(extra);
        move = extra;
        if (movementType == ScrollMovement::Clamped) {
            move = extra + offset;
        } else if (movementType == ScrollMovement::Elastic) {
            // Dragged 100 past the edge of a 200 view, the offset is -100 and the move becomes 100
            // - 100 + 43, so the content goes 43 past.
            Vec2 viewSize = ViewRect().size();
            for (int i = 0; i < 2; ++i)
                if (Axis(offset, i) != 0)
                    Axis(move, i) = Axis(extra, i) + Axis(offset, i) +
                                    RubberDelta(-Axis(offset, i), Axis(viewSize, i));
        }
        // In that case 57 is kept. With the pointer still, the next Step adds it back to the 43
        // already shown, finds the same 100 and moves nothing. Without it the resistance would be
        // applied anew on each frame.
        rawOvershoot_ = extra - move;
        if (dt > 0) {
            // Blends toward the latest speed, by about 0.17 per frame at 60 frames a second, so
            // one jerky frame does not decide the speed at release.
            float k = std::min(1.0f, dt * 10);
            velocity_ = Lerp(velocity_, move / dt, k);
        }
    } else {
        Vec2 offset = EdgeOffset({});
        for (int i = 0; i < 2; ++i) {
            float& v = Axis(velocity_, i);
            if (!on[i]) {
                v = 0;
                continue;
            }
            if (movementType == ScrollMovement::Elastic && Axis(offset, i) != 0) {
                // The content counts as 0 and the offset as the target; the offset is measured
                // again on the next Step, so only the speed carries over.
                Axis(move, i) = SmoothDamp(0, Axis(offset, i), v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // Raising to the power of dt makes the decay independent of frame rate: 0.135
                // leaves about 0.967 of the speed after 1/60 second.
                v *= std::pow(decelerationRate, dt);
                // The decay alone never reaches zero, so speeds below one unit per second are cut
                // off.
                if (std::fabs(v) < 1) v = 0;
                Axis(move, i) = v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == ScrollMovement::Clamped) {
            // Checks the edge as it would be after the move, so inertia stops on the edge in the
            // same frame and its speed is cleared.
            Vec2 back = EdgeOffset(move);
            for (int i = 0; i < 2; ++i)
                if (Axis(back, i) != 0) {
                    Axis(move, i) += Axis(back, i);
                    Axis(velocity_, i) = 0;
                }
        }
    }
    for (int i = 0; i < 2; ++i)
        if (!on[i]) Axis(move, i) = 0;
    MoveContent(move);
}

}  // namespace clover
