/*
 * Supplies the circle shape to the collider base. SetRadius goes through SetDimension, so a radius
 * of -2 is logged and stored as 2, and Shape() describes the result by value.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/World.h"

namespace clover {

void CircleCollider2D::Describe(TypeBuilder<CircleCollider2D>& b) {
    DescribeCommon(b);
    b.Property<float>(
        "radius", [](const CircleCollider2D& c) { return c.radius(); },
        [](CircleCollider2D& c, float v) { c.SetRadius(v); });
}

void CircleCollider2D::SetRadius(float radius) {
    SetDimension(radius_, radius, "radius");
}

ColliderShape CircleCollider2D::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Circle;
    s.offset = offset();
    s.radius = radius_;
    return s;
}

}  // namespace clover
