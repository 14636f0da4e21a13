/*
 * Links a collider component to the Physics2D service: enabling registers it, disabling removes
 * it, and setters report real changes. A slot_ other than 0xffffffff means it is registered;
 * otherwise only the fields change.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"

namespace clover {

Physics2D* Collider2D::physics() const {
    return world().GetService<Physics2D>();
}

void Collider2D::OnEnable() {
    if (Physics2D* p = physics()) p->AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (Physics2D* p = physics()) p->RemoveCollider(*this);
}

void Collider2D::SetTrigger(bool on) {
    if (on == isTrigger_) return;
    isTrigger_ = on;
    // Outside physics the field is enough, since AddCollider copies it into the new record.
    if (slot_ != 0xffffffffu) physics()->ColliderTriggerChanged(*this);
}

void Collider2D::SetOffset(Vec2 offset) {
    if (offset == offset_) return;
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetDimension(float& field, float value, const char* what) {
    if (value < 0) {
        world().log().Error("{} on \"{}\": {} {} must not be negative; using its absolute value",
                            type().name, gameObject().name(), what, value);
        value = std::fabs(value);
    }
    if (value == field) return;
    field = value;
    ShapeChanged();
}

void Collider2D::SetDimension(Vec2& field, Vec2 value, const char* what) {
    if (value.x < 0 || value.y < 0) {
        world().log().Error(
            "{} on \"{}\": {} ({}, {}) must not be negative; using its absolute value", type().name,
            gameObject().name(), what, value.x, value.y);
        value = {std::fabs(value.x), std::fabs(value.y)};
    }
    // Compared after the sign is fixed: setting (-2, 3) over (2, 3) logs the error but rebuilds
    // nothing.
    if (value == field) return;
    field = value;
    ShapeChanged();
}

void Collider2D::SetMaterial(Material m) {
    // Clamped before the comparison, so a friction of -1 over a stored 0 is no change.
    m.density = std::max(0.0f, m.density);
    m.friction = std::max(0.0f, m.friction);
    m.restitution = std::max(0.0f, m.restitution);
    if (m == material_) return;
    material_ = m;
    ShapeChanged();
}

void Collider2D::ShapeChanged() {
    if (slot_ != 0xffffffffu) physics()->ColliderShapeChanged(*this);
}

Body2D* Collider2D::attachedBody() const {
    Physics2D* p = physics();
    return p ? p->BodyFor(*this) : nullptr;
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    Physics2D* p = physics();
    // Without the service no point is inside.
    return p && p->ColliderContains(*this, worldPoint);
}

}  // namespace clover
