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
    if (size.x < 0 || size.y < 0) {
        world().log().Error(
            "BoxCollider2D on \"{}\": size ({}, {}) must not be negative; using its absolute value",
            gameObject().name(), size.x, size.y);
        size = {std::fabs(size.x), std::fabs(size.y)};
    }
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

ColliderShape BoxCollider2D::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.offset = offset();
    s.size = size_;
    return s;
}

}  // namespace clover
