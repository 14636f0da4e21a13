/*
 * Holds a body's settings and passes them on to its Box2D body while it has one. Setters write the
 * field first, so a value set outside physics is kept, and touch Box2D only when body_ is set.
 * Enabling and disabling add the body to and remove it from the Physics2D service.
 */
#include "engine/physics/Body2D.h"

#include <box2d/box2d.h>

#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"

namespace clover {

void Body2D::Describe(TypeBuilder<Body2D>& b) {
    // Values are written through the setters, so a change made by property also reaches a live
    // Box2D body.
    b.Property<BodyType2D>(
         "bodyType", [](const Body2D& c) { return c.bodyType(); },
         [](Body2D& c, BodyType2D v) { c.SetBodyType(v); })
        .Property<float>(
            "gravityScale", [](const Body2D& c) { return c.gravityScale(); },
            [](Body2D& c, float v) { c.SetGravityScale(v); })
        .Property<Vec2>(
            "velocity", [](const Body2D& c) { return c.velocity(); },
            [](Body2D& c, Vec2 v) { c.SetVelocity(v); })
        .Property<float>(
            "angularVelocity", [](const Body2D& c) { return c.angularVelocity(); },
            [](Body2D& c, float v) { c.SetAngularVelocity(v); })
        .Property<bool>(
            "simulated", [](const Body2D& c) { return c.simulated(); },
            [](Body2D& c, bool v) { c.SetSimulated(v); })
        .Property<bool>(
            "freezeRotation", [](const Body2D& c) { return c.freezeRotation(); },
            [](Body2D& c, bool v) { c.SetFreezeRotation(v); });
}

Physics2D* Body2D::physics() const {
    return world().GetService<Physics2D>();
}

void Body2D::OnEnable() {
    // Joining or leaving physics can switch velocity() between the kept field and Box2D's value,
    // so the version goes up.
    ++motionVersion_;
    if (Physics2D* p = physics()) p->AddBody(*this);
}

void Body2D::OnDisable() {
    ++motionVersion_;
    if (Physics2D* p = physics()) p->RemoveBody(*this);
}

void Body2D::SetBodyType(BodyType2D type) {
    if (type == bodyType_) return;
    ++motionVersion_;
    bodyType_ = type;
    // body_ is set only by Physics2D, so while it is non-null the service exists and needs no null
    // check.
    if (body_) physics()->BodyTypeChanged(*this);
}

void Body2D::SetGravityScale(float scale) {
    ++motionVersion_;
    gravityScale_ = scale;
    if (!body_) return;
    body_->SetGravityScale(scale);
    // Box2D leaves a sleeping body asleep: an item given its gravity back must fall.
    body_->SetAwake(true);
    physics()->NoteWake();
}

Vec2 Body2D::velocity() const {
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Body2D::SetVelocity(Vec2 v) {
    ++motionVersion_;
    velocity_ = v;
    if (!body_) return;
    // Box2D wakes a body itself when given a non-zero velocity, so no SetAwake is needed as it is
    // for gravity.
    body_->SetLinearVelocity({v.x, v.y});
    physics()->NoteWake();
}

float Body2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Body2D::SetAngularVelocity(float degreesPerSecond) {
    ++motionVersion_;
    angularVelocity_ = degreesPerSecond;
    if (!body_) return;
    // Box2D works in radians: 180 degrees per second is passed as about 3.14.
    body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
    physics()->NoteWake();
}

void Body2D::SetSimulated(bool on) {
    if (on == simulated_) return;
    ++motionVersion_;
    simulated_ = on;
    if (body_) physics()->BodySimulatedChanged(*this);
}

void Body2D::SetFreezeRotation(bool on) {
    freezeRotation_ = on;
    // When this flag changes, Box2D also zeroes the body's angular velocity and recomputes its
    // mass data.
    if (body_) body_->SetFixedRotation(on);
}

bool Body2D::IsAwake() const {
    // A body outside physics counts as not awake.
    return body_ && body_->IsAwake();
}

void Body2D::WakeUp() {
    ++motionVersion_;
    if (!body_) return;
    body_->SetAwake(true);
    physics()->NoteWake();
}

}  // namespace clover
