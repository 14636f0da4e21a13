#pragma once
// The bodies and shapes physics keeps, by slot: shared by the sync, the contact ledger and the
// queries of one Physics2D. A shape's fixture carries its slot as user data; a body's b2Body
// carries its record's.

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace clover {

class Body2D;
class Collider2D;
class Component;
class GameObject;
class Transform;

namespace detail {

inline constexpr uint32_t kNone = 0xffffffffu;

// One b2Body: for a Body2D, or the fixed body of one static collider.
struct BodyRec {
    b2Body* body = nullptr;
    Body2D* owner = nullptr;  // nullptr: the body of one static collider
    Transform* transform = nullptr;
    uint32_t sync = kNone;    // its entry in the sync's list
    uint32_t moving = kNone;  // its entry in the write-back list (not for static bodies)
    Affine2 scaleFrame;       // the world matrix seen from the body's own frame: scale and skew
    float x = 0, y = 0, angle = 0;  // the pose Box2D was given or reported last (radians)
    std::vector<uint32_t> shapes;
    bool live = false;
};

// One collider taking part; it has no fixture while it is sized down to nothing.
struct ShapeRec {
    Collider2D* collider = nullptr;  // removed in the collider's OnDisable, before it can go
    GameObject* object = nullptr;
    GameObject* bodyObject = nullptr;  // the body's object when it is an ancestor
    const Component* bodyComponent = nullptr;
    b2Fixture* fixture = nullptr;
    uint32_t id = 0;  // unique per registration; 0 = free slot
    uint32_t body = kNone;
    uint32_t relVersion = 0;  // the collider transform's world version (child colliders)
    Affine2 shapeMatrix;      // collider units -> body frame, as the fixture was built
    int layer = 0;
    bool trigger = false;
    bool child = false;  // on a descendant of its body's object
    bool queuedMoved = false;
    bool queuedDirty = false;
    std::vector<uint32_t> pairs;  // the ledger's pairs it is in
};

// A slot as it was registered: the slot may be reused, the id never is.
struct SlotId {
    uint32_t slot, id;
};

struct Records {
    std::vector<BodyRec> bodies;
    std::vector<uint32_t> freeBodies;
    std::vector<ShapeRec> shapes;
    std::vector<uint32_t> freeShapes;
    uint32_t nextId = 1;

    bool Kinematic(const ShapeRec& s) const {
        const BodyRec& r = bodies[s.body];
        return r.owner && r.body->GetType() == b2_kinematicBody;
    }
};

inline uint32_t SlotOf(b2Fixture* f) {
    return static_cast<uint32_t>(f->GetUserData().pointer);
}

}  // namespace detail
}  // namespace clover
