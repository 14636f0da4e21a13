/*
 * Supplies the box shape to the collider base: SetSize goes through SetDimension, which checks the
 * value and asks for a rebuild, and Shape() describes the result by value.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/World.h"

namespace clover {

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& b) {
    DescribeCommon(b);
    b.Property<Vec2>(
        "size", [](const BoxCollider2D& c) { return c.size(); },
        [](BoxCollider2D& c, Vec2 v) { c.SetSize(v); });
}

void BoxCollider2D::SetSize(Vec2 size) {
    SetDimension(size_, size, "size");
}

ColliderShape BoxCollider2D::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.offset = offset();
    s.size = size_;
    return s;
}

}  // namespace clover
