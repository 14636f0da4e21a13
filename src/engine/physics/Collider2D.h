#pragma once
// Base of the 2D colliders. A collider belongs to the nearest Body2D on its object or an ancestor;
// without one it is static. Its shape is given in its transform's own units (canvas units under a
// Canvas) and follows the transform's world matrix, scale included; a shape scaled or sized down
// to nothing touches nothing. The component's enabled flag is the collider's: a disabled
// collider takes no part and ends its overlaps at once.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class Body2D;
class Physics2D;
namespace detail {
class BodySync;
}

// What a collider is, in its transform's own units.
struct ColliderShape {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    Vec2 offset{};
    Vec2 size{1, 1};      // box
    float radius = 0.5f;  // circle
};

class Collider2D : public Component {
  public:
    bool isTrigger() const { return isTrigger_; }
    // An overlapping pair whose kind this changes ends as the old kind (a trigger exit; a solid
    // contact has no exit) and begins as the new one at the next step.
    void SetTrigger(bool on);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    // What the surface is made of (scene data: "density", "friction", "restitution").
    struct Material {
        float density = 1;      // mass per square world unit
        float friction = 0.4f;  // 0: ice
        float restitution = 0;  // bounce: 0 none, 1 all of it
        bool operator==(const Material&) const = default;
    };
    const Material& material() const { return material_; }
    // Negative values become 0; the fixture is rebuilt (its overlaps go on).
    void SetMaterial(Material m);

    // The body it moves with; nullptr for a static collider.
    Body2D* attachedBody() const;
    // Whether a world point is inside the shape as physics has it now (false while not in physics).
    bool OverlapPoint(Vec2 worldPoint) const;

    virtual ColliderShape Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // Subclasses call this when their size changes.
    void ShapeChanged();
    // Sets a size field (`what` names it in the error line): a negative value is an error line
    // and its absolute value is used; the shape is rebuilt when the value changes.
    void SetDimension(float& field, float value, const char* what);
    void SetDimension(Vec2& field, Vec2 value, const char* what);
    template <class T>
    static void DescribeCommon(TypeBuilder<T>& b) {
        b.template Property<bool>(
             "isTrigger", [](const T& c) { return c.isTrigger(); },
             [](T& c, bool v) { c.SetTrigger(v); })
            .template Property<Vec2>(
                "offset", [](const T& c) { return c.offset(); },
                [](T& c, Vec2 v) { c.SetOffset(v); })
            .template Property<float>(
                "density", [](const T& c) { return c.material().density; },
                [](T& c, float v) {
                    c.SetMaterial({v, c.material().friction, c.material().restitution});
                })
            .template Property<float>(
                "friction", [](const T& c) { return c.material().friction; },
                [](T& c, float v) {
                    c.SetMaterial({c.material().density, v, c.material().restitution});
                })
            .template Property<float>(
                "restitution", [](const T& c) { return c.material().restitution; },
                [](T& c, float v) {
                    c.SetMaterial({c.material().density, c.material().friction, v});
                });
    }

  private:
    friend class Physics2D;
    friend class detail::BodySync;
    Physics2D* physics() const;

    bool isTrigger_ = false;
    Vec2 offset_{};
    Material material_;
    // Set by Physics2D while the collider takes part.
    uint32_t slot_ = 0xffffffffu;
};

}  // namespace clover
