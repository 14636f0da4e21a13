#pragma once
// A 2D rigid body. The colliders on its object and on descendants without a nearer body move with
// it. The transform is the truth: code moves the object through its transform and the physics
// step takes the new place; a dynamic body (and a kinematic one with a velocity) writes the place
// it moved to back into the transform after each step.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

class b2Body;

namespace clover {

class Physics2D;
namespace detail {
class BodySync;
}

enum class BodyType2D { Dynamic = 0, Kinematic = 1 };

template <>
struct EnumTraits<BodyType2D> {
    static constexpr EnumMember members[] = {{"Dynamic", 0}, {"Kinematic", 1}};
};

class Body2D : public Component {
  public:
    BodyType2D bodyType() const { return bodyType_; }
    // A change keeps every overlap going: no exit and no new enter for pairs that still touch.
    void SetBodyType(BodyType2D type);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    // World units per second.
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // Off: the body and its colliders take no part in physics (no contacts, no overlaps, not
    // picked).
    bool simulated() const { return simulated_; }
    void SetSimulated(bool on);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool on);

    bool IsAwake() const;
    void WakeUp();
    // Goes up whenever the velocity may have changed: after every step the body is awake at the
    // end of (a body asleep does not move), and on every change through this component. While
    // it stays the same, so does velocity().
    uint32_t motionVersion() const { return motionVersion_; }

    static void Describe(TypeBuilder<Body2D>& b);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Physics2D;
    friend class detail::BodySync;
    Physics2D* physics() const;

    BodyType2D bodyType_ = BodyType2D::Dynamic;
    float gravityScale_ = 1;
    Vec2 velocity_{};  // kept for when the body is not in physics
    float angularVelocity_ = 0;
    bool simulated_ = true;
    bool freezeRotation_ = false;
    // Set by Physics2D while the body takes part.
    b2Body* body_ = nullptr;
    uint32_t slot_ = 0xffffffffu;
    uint32_t motionVersion_ = 1;
};

}  // namespace clover
