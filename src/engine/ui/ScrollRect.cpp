#include "engine/ui/ScrollRect.h"

#include "engine/ui/UiPointer.h"

#include <cmath>

#include "engine/core/World.h"

namespace clover {

namespace {

// How far an edge gives when dragged `over` past it: less and less, never more than the view.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize *
           (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring from `current` toward `target` (the usual smooth-damp formula).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime, x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * e;
    float out = target + (change + temp) * e;
    if ((target - current > 0) == (out > target)) {
        out = target;
        speed = 0;
    }
    return out;
}

float& Axis(Vec2& v, int i) {
    return i == 0 ? v.x : v.y;
}

}  // namespace

void ScrollRect::OnEnable() {
    if (UiPointer* ui = world().GetService<UiPointer>()) ui->AddScroll(*this);
}

void ScrollRect::OnDisable() {
    if (UiPointer* ui = world().GetService<UiPointer>()) ui->RemoveScroll(*this);
    dragging_ = false;
    velocity_ = {};
    pendingDrag_ = {};
    rawOvershoot_ = {};
}

Vec2 ScrollRect::ToLocal(Vec2 world) const {
    return transform().InverseTransformPoint(world);
}

UiRect ScrollRect::ViewRect() const {
    Vec2 size = transform().sizeDelta(), pivot = transform().pivot();
    Vec2 min{-pivot.x * size.x, -pivot.y * size.y};
    return {min, min + size};
}

UiRect ScrollRect::ContentRect() const {
    GameObject* c = content.Get();
    if (!c) return ViewRect();
    const Transform& t = c->transform();
    Vec2 size = t.sizeDelta(), pivot = t.pivot();
    Vec2 lo{-pivot.x * size.x, -pivot.y * size.y}, hi = lo + size;
    Affine2 toView = transform().WorldMatrix().Inverse() * t.WorldMatrix();
    UiRect r{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (Vec2 p : {lo, Vec2{lo.x, hi.y}, hi, Vec2{hi.x, lo.y}}) {
        Vec2 q = toView.Apply(p);
        r.min = {std::min(r.min.x, q.x), std::min(r.min.y, q.y)};
        r.max = {std::max(r.max.x, q.x), std::max(r.max.y, q.y)};
    }
    return r;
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
    pendingDrag_ += p - pointerLast_;
    pointerLast_ = p;
}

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
            Vec2 viewSize = ViewRect().size();
            for (int i = 0; i < 2; ++i)
                if (Axis(offset, i) != 0)
                    Axis(move, i) = Axis(extra, i) + Axis(offset, i) +
                                    RubberDelta(-Axis(offset, i), Axis(viewSize, i));
        }
        rawOvershoot_ = extra - move;
        if (dt > 0) {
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
                Axis(move, i) = SmoothDamp(0, Axis(offset, i), v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                Axis(move, i) = v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == ScrollMovement::Clamped) {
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
