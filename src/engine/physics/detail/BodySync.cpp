/*
 * Mirrors transforms and components into Box2D before a step and writes the solved poses back
 * after it. Adding or changing a shape mostly queues a slot with its registration id; Sync drains
 * the queues, follows the frame object, compares one version per body, and rebuilds the fixtures
 * left dirty. Body records, shape records and the dense arrays sync_ and moving_ refer to each
 * other by index, so records are made and freed through NewBodyRec and FreeBodyRec, which keep
 * those indices matched. WriteBack stores the pose it has just read, so the next Sync does not
 * take the solver's own motion for an outside change.
 */
#include "engine/physics/detail/BodySync.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/detail/CollectFixtures.h"
#include "engine/physics/detail/ContactLedger.h"

namespace clover::detail {

namespace {

// World units past which no shape is made: a scene spans about twenty, and Box2D's sums overflow
// long before a float does.
constexpr float kFarthest = 1e6f;

// t's units -> stop's units: the product of the local matrices from t up to, not including, stop.
Affine2 RelativeMatrix(const Transform* t, const Transform* stop) {
    Affine2 m;
    // Each ancestor multiplies on the left, so the nearest transform applies first: a collider at
    // (1, 0) under an object scaled by 2 ends up at (2, 0). If stop is not above t, the walk runs
    // to the root.
    for (; t && t != stop; t = t->parent()) m = t->LocalMatrix() * m;
    return m;
}

struct Pose {
    Affine2 m;
    float rotation = 0;  // radians: the sum of the chain's z angles
};

// The world matrix and rotation, from the transform's cached pose.
Pose WorldPose(const Transform& t) {
    return {t.WorldMatrix(), t.rotationZ() * kDegToRad};
}

// The first two numbers are the image of the x axis, the next two that of the y axis: 90 degrees
// gives {0, 1, -1, 0}, which takes (1, 0) to (0, 1).
Affine2 Rotation(float rad) {
    float c = std::cos(rad), s = std::sin(rad);
    return {c, s, -s, c, 0, 0};
}

// The world matrix seen from a frame at its own origin turned by `rotation`: scale and skew only.
Affine2 ScaleFrame(const Pose& p) {
    // Box2D applies a body's position and angle itself, so both must be taken out of the matrix
    // that shapes its fixtures. A body turned 90 degrees and scaled by 2 leaves a plain scale of 2
    // here.
    Affine2 f = Rotation(-p.rotation) * p.m;
    f.tx = f.ty = 0;
    return f;
}

bool Near(float a, float b) {
    return std::fabs(a - b) <= 1e-5f * (1 + std::fabs(a) + std::fabs(b));
}
bool Near(const Affine2& a, const Affine2& b) {
    return Near(a.a, b.a) && Near(a.b, b.b) && Near(a.c, b.c) && Near(a.d, b.d) &&
           Near(a.tx, b.tx) && Near(a.ty, b.ty);
}

}  // namespace

// The result of one placement. Callers copy inFrame and chain into the body's SyncEntry, so that a
// later Sync can tell a move of the frame object from a move below it.
struct BodySync::FramePose {
    Pose pose;
    bool inFrame = false;
    uint64_t chain = 0;
};

// Both branches give the same coordinates by different routes. With the frame object at (10, 5),
// unturned and unscaled, a body at local (2, 1) below it gets (2, 1) from the local matrices, and
// one outside at world (12, 6) gets (2, 1) by subtraction.
BodySync::FramePose BodySync::PoseInFrame(const Transform& t) const {
    FramePose out{WorldPose(t), false};
    // The frame object may have gone since the last sync (which places every body again then):
    // until that sync, the bodies are where they were, from its last origin.
    if (!frameTransform_ || !frame_ || &frame_->transform() != frameTransform_) {
        out.pose.m.tx -= origin_.x;
        out.pose.m.ty -= origin_.y;
        return out;
    }
    // Composed from the frame object down, a body below it does not see the frame object's own
    // move at all, not even in the last bit.
    Affine2 m;
    uint64_t chain = 0;
    const Transform* at = &t;
    for (; at && at != frameTransform_; at = at->parent()) {
        m = at->LocalMatrix() * m;
        chain += at->version();
    }
    // The walk stopped on the frame object rather than running out of parents. axes_ holds that
    // object's turn and scale without its position, so its own move cannot enter the result; the
    // angle stays the world angle.
    if (at) {
        out.pose.m = axes_ * m;
        out.inFrame = true;
        out.chain = chain;
    } else {
        out.pose.m.tx -= origin_.x;
        out.pose.m.ty -= origin_.y;
    }
    return out;
}

// The same walk as in PoseInFrame without the matrix products, so that Sync can cheaply reject
// bodies that moved only because the frame object did. Both walks must add up the same versions.
uint64_t BodySync::ChainInFrame(const Transform& t) const {
    uint64_t chain = 0;
    const Transform* at = &t;
    for (; at && at != frameTransform_; at = at->parent()) chain += at->version();
    // Left the frame: no sum of versions matches.
    return at ? chain : ~uint64_t{0};
}

void BodySync::SetFrame(GameObject* frame) {
    // The second test catches a frame object that has gone: frame_ then gives null as asked, but
    // frameTransform_ still holds the old frame, and the bodies must be placed again.
    if (frame_.Get() == frame && (frame != nullptr) == (frameTransform_ != nullptr)) return;
    frame_ = frame ? frame->ref() : Ref<GameObject>();
    placeAll_ = true;
}

void BodySync::FollowFrame() {
    const Transform* t = frame_ ? &frame_->transform() : nullptr;
    if (t != frameTransform_) {
        frameTransform_ = t;
        placeAll_ = true;
    }
    // Without a frame the origin goes back to zero; the change of frame above has already asked
    // for every body to be placed.
    Vec2 origin{};
    if (t) {
        Affine2 axes = t->WorldMatrix();
        origin = {axes.tx, axes.ty};
        axes.tx = axes.ty = 0;
        // Turned or scaled, the frame carries its bodies to new poses.
        if (!(axes.a == axes_.a && axes.b == axes_.b && axes.c == axes_.c && axes.d == axes_.d)) {
            axes_ = axes;
            placeAll_ = true;
        }
    }
    // A plain move of the frame object leaves the poses below it alone, so only the bodies outside
    // are shifted.
    if (origin != origin_) {
        origin_ = origin;
        placeOutside_ = true;
    }
}

BodySync::BodySync(World& world, b2World& box2d, Records& records, ContactLedger& ledger)
    : box2d_(box2d), r_(records), ledger_(ledger), world_(world) {
    // A row with any bit clear keeps some pair of layers apart. The matrix is read only here, so a
    // later change to it would not turn the layer checks on.
    for (uint32_t row : world.project().layerMatrix)
        layersMatter_ = layersMatter_ || row != 0xffffffffu;
}

// Call it only after a sync: a shape still waiting in toAttach_ has no body yet and would fail the
// checks.
void BodySync::Validate() const {
    size_t live = 0, owned = 0;
    for (uint32_t rec = 0; rec < r_.bodies.size(); ++rec) {
        const BodyRec& r = r_.bodies[rec];
        if (!r.live) continue;
        ++live;
        CLOVER_ASSERT(r.body && r.body->GetUserData().pointer == rec);
        CLOVER_ASSERT(r.sync < sync_.size() && sync_[r.sync].rec == rec);
        CLOVER_ASSERT(sync_[r.sync].transform == r.transform);
        uint32_t children = 0;
        for (uint32_t sh : r.shapes) {
            CLOVER_ASSERT(sh < r_.shapes.size() && r_.shapes[sh].id != 0);
            CLOVER_ASSERT(r_.shapes[sh].body == rec);
            children += r_.shapes[sh].child ? 1 : 0;
        }
        CLOVER_ASSERT(sync_[r.sync].childShapes == children);
        if (r.owner) {
            ++owned;
            CLOVER_ASSERT(r.moving < moving_.size() && moving_[r.moving].rec == rec);
            CLOVER_ASSERT(moving_[r.moving].body == r.body);
            CLOVER_ASSERT(r.owner->slot_ == rec && r.owner->body_ == r.body);
            CLOVER_ASSERT(&r.owner->transform() == r.transform);
            CLOVER_ASSERT(r.owner->isActiveAndEnabled());
        } else {
            // The fixed body of one static collider.
            CLOVER_ASSERT(r.moving == kNone && r.shapes.size() == 1);
        }
    }
    // Each live record was matched to an entry that points back to it, so equal counts also prove
    // that the dense arrays hold no stray entries.
    CLOVER_ASSERT(sync_.size() == live && moving_.size() == owned);
    for (uint32_t sh = 0; sh < r_.shapes.size(); ++sh) {
        const ShapeRec& s = r_.shapes[sh];
        if (s.id == 0) continue;
        CLOVER_ASSERT(s.collider && s.collider->slot_ == sh);
        CLOVER_ASSERT(&s.collider->gameObject() == s.object);
        CLOVER_ASSERT(s.collider->isActiveAndEnabled());
        CLOVER_ASSERT(s.body < r_.bodies.size() && r_.bodies[s.body].live);
        CLOVER_ASSERT(
            std::count(r_.bodies[s.body].shapes.begin(), r_.bodies[s.body].shapes.end(), sh) == 1);
        // A live shape may have no fixture: BuildFixture makes none for a collapsed or far too
        // large shape.
        if (!s.fixture) continue;
        CLOVER_ASSERT(SlotOf(s.fixture) == sh);
        CLOVER_ASSERT(s.fixture->GetBody() == r_.bodies[s.body].body);
        CLOVER_ASSERT(s.fixture->IsSensor() == s.trigger);
    }
}

void BodySync::ShapeAdded(uint32_t slot) {
    // The id travels with the slot because the shape may leave, and the slot be taken by another,
    // before the queue is read; Flush drops entries whose id no longer matches.
    toAttach_.push_back({slot, r_.shapes[slot].id});
}

void BodySync::WakeAll() {
    woken_ = true;
    for (BodyRec& r : r_.bodies)
        if (r.live && r.owner) r.body->SetAwake(true);
}

bool BodySync::TakeContinuous() {
    // awakeSolid_ is what WriteBack saw after the last step; woken_ covers what has happened
    // since. Either is enough, as a body woken between steps is not yet in the first.
    const bool on = awakeSolid_ || woken_;
    woken_ = false;
    return on;
}

void BodySync::TriggerChanged(uint32_t slot) {
    ShapeRec& s = r_.shapes[slot];
    // With no fixture there is nothing to switch; BuildFixture reads the trigger flag when it
    // makes one.
    if (!s.fixture) return;
    woken_ = true;
    s.fixture->SetSensor(s.trigger);  // wakes a moving body; a static one wakes its partners
    if (!r_.bodies[s.body].owner) WakeContacts(r_.bodies[s.body].body);
}

// Growing r_.bodies can move every record, so references into it must be taken after this call,
// not before.
uint32_t BodySync::NewBodyRec() {
    uint32_t i;
    if (!r_.freeBodies.empty()) {
        i = r_.freeBodies.back();
        r_.freeBodies.pop_back();
    } else {
        i = static_cast<uint32_t>(r_.bodies.size());
        r_.bodies.emplace_back();
    }
    r_.bodies[i] = BodyRec{};
    r_.bodies[i].live = true;
    return i;
}

// Swap-and-pop keeps the arrays dense: with entries for records 4, 7 and 9, freeing 4 moves the
// entry of 9 to index 0, and record 9 is told its new index. When the freed entry is the last, it
// is copied onto itself and popped. The Box2D body is the caller's to destroy.
void BodySync::FreeBodyRec(uint32_t rec) {
    BodyRec& r = r_.bodies[rec];
    CLOVER_ASSERT(r.live);
    if (r.sync != kNone) {
        sync_[r.sync] = sync_.back();
        r_.bodies[sync_[r.sync].rec].sync = r.sync;
        sync_.pop_back();
    }
    if (r.moving != kNone) {
        moving_[r.moving] = moving_.back();
        r_.bodies[moving_[r.moving].rec].moving = r.moving;
        moving_.pop_back();
    }
    r = BodyRec{};
    r_.freeBodies.push_back(rec);
}

// The record's transform must be set first. The body starts without fixtures; scaleFrame has to be
// ready before BuildFixture uses it.
void BodySync::CreateB2Body(uint32_t rec, const Body2D* owner) {
    BodyRec& r = r_.bodies[rec];
    const FramePose placed = PoseInFrame(*r.transform);
    const Pose& pose = placed.pose;
    b2BodyDef def;
    def.position.Set(pose.m.tx, pose.m.ty);
    def.angle = pose.rotation;
    def.userData.pointer = rec;
    if (owner) {
        def.type = owner->bodyType_ == BodyType2D::Kinematic ? b2_kinematicBody : b2_dynamicBody;
        def.gravityScale = owner->gravityScale_;
        def.fixedRotation = owner->freezeRotation_;
        def.enabled = owner->simulated_;
        def.linearVelocity.Set(owner->velocity_.x, owner->velocity_.y);
        def.angularVelocity = owner->angularVelocity_ * kDegToRad;
    } else {
        def.type = b2_staticBody;
    }
    r.body = box2d_.CreateBody(&def);
    r.scaleFrame = ScaleFrame(pose);
    r.sync = static_cast<uint32_t>(sync_.size());
    sync_.push_back({r.transform, 0, rec, 0, placed.inFrame, placed.chain});
    Remember(sync_.back());
    if (owner) {
        r.moving = static_cast<uint32_t>(moving_.size());
        moving_.push_back({r.body, rec});
    }
    // Kept exactly as given to Box2D: PushPose and WriteBack compare against these to tell whether
    // anything moved.
    r.x = pose.m.tx;
    r.y = pose.m.ty;
    r.angle = pose.rotation;
}

void BodySync::AddBody(Body2D& b) {
    if (b.slot_ != kNone) return;
    uint32_t rec = NewBodyRec();
    r_.bodies[rec].owner = &b;
    r_.bodies[rec].transform = &b.transform();
    CreateB2Body(rec, &b);
    b.body_ = r_.bodies[rec].body;
    b.slot_ = rec;
    // Colliders below that belonged to a farther body (or none) move over at the next sync.
    newBodies_.emplace_back(&b);
}

void BodySync::RemoveBody(Body2D& b) {
    if (b.slot_ == kNone) return;
    uint32_t rec = b.slot_;
    // Its colliders go to a farther body, or become static, at the next sync; their pairs stay.
    std::vector<uint32_t> shapes = r_.bodies[rec].shapes;
    // The fixture goes while s.body still names the record. The shape is then cut loose by hand;
    // Detach's upkeep of the shape list and child count is not needed, since the whole record is
    // freed below.
    for (uint32_t sh : shapes) {
        DestroyFixture(sh);
        ShapeRec& s = r_.shapes[sh];
        s.body = kNone;
        s.child = false;
        s.bodyObject = nullptr;
        s.bodyComponent = nullptr;
        ledger_.ListenersChanged(sh);
        toAttach_.push_back({sh, s.id});
        ledger_.MarkMoved(sh);
    }
    b2Body* body = r_.bodies[rec].body;
    woken_ = true;
    // The velocities are saved in the component before the Box2D body goes; CreateB2Body reads
    // them from there, so a body that is added again goes on with its last motion.
    b2Vec2 v = body->GetLinearVelocity();
    b.velocity_ = {v.x, v.y};
    b.angularVelocity_ = body->GetAngularVelocity() * kRadToDeg;
    WakeContacts(body);
    box2d_.DestroyBody(body);
    FreeBodyRec(rec);
    b.body_ = nullptr;
    b.slot_ = kNone;
}

void BodySync::BodyTypeChanged(Body2D& b) {
    if (b.slot_ == kNone) return;
    BodyRec& r = r_.bodies[b.slot_];
    b2BodyType type = b.bodyType_ == BodyType2D::Kinematic ? b2_kinematicBody : b2_dynamicBody;
    if (r.body->GetType() == type) return;
    woken_ = true;
    // Box2D drops the body's contacts on a type change and finds them again only at the end of the
    // next step; new fixtures make it look at once, so the pairs that still touch stay unbroken.
    for (uint32_t sh : r.shapes) DestroyFixture(sh);
    // Between the two loops the body has no fixtures, so the type changes with no contacts to
    // lose. The shape list itself stays as it is.
    r.body->SetType(type);
    for (uint32_t sh : r_.bodies[b.slot_].shapes) {
        BuildFixture(sh);
        ledger_.MarkMoved(sh);
    }
    r_.bodies[b.slot_].body->SetAwake(true);
}

void BodySync::BodySimulatedChanged(Body2D& b) {
    if (b.slot_ == kNone) return;
    BodyRec& r = r_.bodies[b.slot_];
    if (r.body->IsEnabled() == b.simulated_) return;
    woken_ = true;
    // Disabling destroys the contacts, so the partners must be woken while the contact list still
    // names them. Otherwise a sleeping body would stay hanging where this one held it up.
    if (!b.simulated_) WakeContacts(r.body);
    r.body->SetEnabled(b.simulated_);
    if (b.simulated_) {
        r.body->SetAwake(true);
        // Enabling puts the fixtures back into the broad phase, which WakeAround queries, so this
        // has to follow SetEnabled. No contacts exist yet to find the neighbours by.
        for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext()) WakeAround(f);
    }
    for (uint32_t sh : r_.bodies[b.slot_].shapes) ledger_.MarkMoved(sh);
}

// The search starts on the collider's own object, so a body there wins over one on an ancestor.
// Bodies without a slot are passed over, which lets the shapes of a removed body fall to the next
// one up.
uint32_t BodySync::ResolveBody(const Collider2D& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject().components())
            if (auto* b = dynamic_cast<const Body2D*>(comp.get()); b && b->slot_ != kNone)
                return b->slot_;
    return kNone;
}

void BodySync::Attach(uint32_t sh) {
    const uint32_t target = ResolveBody(*r_.shapes[sh].collider);
    if (r_.shapes[sh].body != kNone) {
        const BodyRec& cur = r_.bodies[r_.shapes[sh].body];
        // Already in the right place: on the resolved body or, when there is none, on its own
        // fixed body. This makes a repeated Attach harmless.
        if (target == kNone ? cur.owner == nullptr : r_.shapes[sh].body == target) return;
        Detach(sh);
    }
    uint32_t rec = target;
    if (rec == kNone) {
        rec = NewBodyRec();
        r_.bodies[rec].transform = &r_.shapes[sh].collider->transform();
        CreateB2Body(rec, nullptr);
    }
    // Taken only now, because NewBodyRec may have moved the body records and Detach may have freed
    // one.
    ShapeRec& s = r_.shapes[sh];
    BodyRec& r = r_.bodies[rec];
    r.shapes.push_back(sh);
    s.body = rec;
    s.child = &s.collider->transform() != r.transform;
    // A shape on the body's own transform is covered by the body's version check; only shapes
    // further down need a version of their own.
    s.relVersion = s.child ? s.collider->transform().worldVersion() : 0;
    ledger_.ListenersChanged(sh);
    if (s.child) ++sync_[r.sync].childShapes;
    // Set only when the body sits on another object than the collider; null means there is no
    // second object.
    s.bodyObject = r.owner && &r.owner->gameObject() != s.object ? &r.owner->gameObject() : nullptr;
    s.bodyComponent = r.owner;
    BuildFixture(sh);
    ledger_.MarkMoved(sh);
}

void BodySync::Detach(uint32_t sh) {
    ShapeRec& s = r_.shapes[sh];
    if (s.body == kNone) return;
    DestroyFixture(sh);
    BodyRec& r = r_.bodies[s.body];
    [[maybe_unused]] const size_t erased = std::erase(r.shapes, sh);
    CLOVER_ASSERT(erased == 1);
    if (s.child) --sync_[r.sync].childShapes;
    s.child = false;
    s.bodyObject = nullptr;
    s.bodyComponent = nullptr;
    ledger_.ListenersChanged(sh);
    // A fixed body exists for its one collider and goes with it. FreeBodyRec resets the record
    // behind r, and s.body is cleared last because it still names that record here.
    if (!r.owner) {
        box2d_.DestroyBody(r.body);
        FreeBodyRec(s.body);
    }
    s.body = kNone;
}

// Expects the shape to be on a body and to have no fixture, as the old one would otherwise be
// lost. It may return without making one, and s.fixture then stays null.
void BodySync::BuildFixture(uint32_t sh) {
    ShapeRec& s = r_.shapes[sh];
    BodyRec& r = r_.bodies[s.body];
    // Cleared before any early return, so that a rebuild already queued is skipped by Sync: this
    // one has used the current settings.
    s.queuedDirty = false;
    Affine2 m = r.scaleFrame;
    if (s.child) m = m * RelativeMatrix(&s.collider->transform(), r.transform);
    // Stored even if no fixture follows, so that CheckChildShape can notice when the shape grows
    // back to a usable size.
    s.shapeMatrix = m;

    b2FixtureDef def;
    const Collider2D::Material& material = s.collider->material();
    def.density = material.density;
    def.friction = material.friction;
    def.restitution = material.restitution;
    def.isSensor = s.trigger;
    def.userData.pointer = sh;
    b2PolygonShape box;
    b2CircleShape circle;
    ColliderShape shape = s.collider->Shape();
    if (shape.kind == ColliderShape::Kind::Box) {
        Vec2 h{std::fabs(shape.size.x) * 0.5f, std::fabs(shape.size.y) * 0.5f};
        Vec2 corners[4] = {shape.offset + Vec2{-h.x, -h.y}, shape.offset + Vec2{h.x, -h.y},
                           shape.offset + Vec2{h.x, h.y}, shape.offset + Vec2{-h.x, h.y}};
        b2Vec2 pts[4];
        for (int i = 0; i < 4; ++i) {
            Vec2 p = m.Apply(corners[i]);
            pts[i].Set(p.x, p.y);
        }
        // Box2D would silently put a 2 × 2 box in place of a degenerate one: a box scaled (or
        // sized) down to nothing has no fixture and touches nothing. Nor has one scaled past any
        // scene: Box2D aborts on a shape whose area overflows.
        for (const b2Vec2& p : pts)
            if (!(std::fabs(p.x) < kFarthest && std::fabs(p.y) < kFarthest)) return;
        // Two edges from one corner are enough, as an affine matrix keeps the box a parallelogram.
        // The cross product over both lengths is the sine of the angle between them; below 0.001
        // the box is skewed almost into a line. The absolute value lets mirrored boxes through.
        b2Vec2 e1 = pts[1] - pts[0], e2 = pts[3] - pts[0];
        float l1 = e1.Length(), l2 = e2.Length();
        if (l1 < b2_linearSlop || l2 < b2_linearSlop ||
            std::fabs(b2Cross(e1, e2)) < 1e-3f * l1 * l2)
            return;
        box.Set(pts, 4);
        def.shape = &box;
    } else {
        Vec2 c = m.Apply(shape.offset);
        // A circle cannot become an ellipse, so the larger axis scale wins: radius 0.5 under a
        // scale of 3 by 2 gives 1.5.
        float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
        float radius = std::fabs(shape.radius) * std::max(sx, sy);
        // The size tests are written as a negated "less than" so that a NaN, which fails every
        // comparison, is refused too.
        if (radius < 0.5f * b2_linearSlop || !(radius < kFarthest) ||
            !(std::fabs(c.x) < kFarthest && std::fabs(c.y) < kFarthest))
            return;
        circle.m_p.Set(c.x, c.y);
        circle.m_radius = radius;
        def.shape = &circle;
    }
    s.fixture = r.body->CreateFixture(&def);
    woken_ = true;
    // An owned body is woken and meets its neighbours in the step; a fixed body cannot wake
    // anything by itself, so the sleepers around the new fixture are woken instead.
    if (r.owner)
        r.body->SetAwake(true);
    else
        WakeAround(s.fixture);
}

void BodySync::DestroyFixture(uint32_t sh) {
    ShapeRec& s = r_.shapes[sh];
    if (!s.fixture) return;
    b2Body* body = r_.bodies[s.body].body;
    // Must come before the fixture goes, since its contacts go with it. The body's whole contact
    // list is woken, which may include partners of its other fixtures.
    WakeContacts(body);
    body->DestroyFixture(s.fixture);
    s.fixture = nullptr;
}

void BodySync::WakeContacts(b2Body* body) {
    woken_ = true;
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next)
        if (e->other->GetType() != b2_staticBody) e->other->SetAwake(true);
}

// For bodies that have no contact with the fixture yet. It needs f to be in the broad phase, so
// its body must be enabled; boxes and circles have a single child, hence index 0.
void BodySync::WakeAround(b2Fixture* f) {
    woken_ = true;
    std::vector<b2Fixture*>& found = scratchFixtures_;
    CollectFixtures cb(found);
    box2d_.QueryAABB(&cb, f->GetAABB(0));
    for (b2Fixture* o : found)
        if (o->GetBody()->GetType() == b2_dynamicBody) o->GetBody()->SetAwake(true);
}

void BodySync::MarkDirty(uint32_t sh) {
    ShapeRec& s = r_.shapes[sh];
    // The flag keeps a shape to one queue entry however many changes it sees before the sync.
    if (s.queuedDirty) return;
    s.queuedDirty = true;
    dirty_.push_back({sh, s.id});
}

void BodySync::Flush() {
    if (!newBodies_.empty()) {
        // The list is moved out first, so the loop never walks a vector that is being appended to;
        // clear() then gives the moved-from member a known state.
        std::vector<Ref<Body2D>> added = std::move(newBodies_);
        newBodies_.clear();
        std::vector<const Transform*> stack;
        for (const Ref<Body2D>& ref : added) {
            Body2D* b = ref.Get();
            if (!b || b->slot_ == kNone) continue;
            stack.assign(1, &b->transform());
            // Walks everything below the new body, but queues only colliders whose nearest body is
            // no longer the one they are on. Those under a nearer body stay where they are.
            while (!stack.empty()) {
                const Transform* t = stack.back();
                stack.pop_back();
                for (const auto& comp : t->gameObject().components())
                    if (auto* c = dynamic_cast<const Collider2D*>(comp.get());
                        c && c->slot_ != kNone)
                        if (ResolveBody(*c) != r_.shapes[c->slot_].body)
                            toAttach_.push_back({c->slot_, r_.shapes[c->slot_].id});
                for (const Transform* child : t->children()) stack.push_back(child);
            }
        }
    }
    while (!toAttach_.empty()) {
        std::vector<SlotId> list = std::move(toAttach_);
        toAttach_.clear();
        for (SlotId e : list)
            if (r_.shapes[e.slot].id == e.id) Attach(e.slot);
    }
}

// Places the body from its transform. Position and scale are judged apart: a move alone keeps the
// fixtures, while a new scale queues them for rebuilding.
void BodySync::PushPose(uint32_t rec) {
    BodyRec& r = r_.bodies[rec];
    const FramePose placed = PoseInFrame(*r.transform);
    sync_[r.sync].inFrame = placed.inFrame;
    sync_[r.sync].chain = placed.chain;
    const Pose& pose = placed.pose;
    b2Vec2 p(pose.m.tx, pose.m.ty);
    // An exact comparison, so that even the smallest move of the transform reaches Box2D.
    const bool moved = p.x != r.x || p.y != r.y || pose.rotation != r.angle;
    if (moved) {
        const bool isStatic = r.owner == nullptr;
        // Box2D neither wakes a body it is told to move nor the sleeping bodies it is moved into.
        if (isStatic) WakeContacts(r.body);
        // For a fixed body the order matters: those resting on it are woken before the move, while
        // the contacts exist, and those it lands among after it, from the new bounds.
        r.body->SetTransform(p, pose.rotation);
        woken_ = true;
        if (isStatic) {
            for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext()) WakeAround(f);
        } else {
            r.body->SetAwake(true);
        }
        r.x = p.x;
        r.y = p.y;
        r.angle = pose.rotation;
    }
    Affine2 frame = ScaleFrame(pose);
    // Compared with a tolerance because ScaleFrame goes through sine and cosine: turning a body
    // alters the last bits, and an exact test would rebuild its fixtures on every turn.
    bool rescaled = !Near(frame, r.scaleFrame);
    if (rescaled) r.scaleFrame = frame;
    if (!moved && !rescaled) return;
    for (uint32_t sh : r.shapes) {
        if (rescaled) MarkDirty(sh);
        ledger_.MarkMoved(sh);
    }
}

void BodySync::CheckChildShape(uint32_t sh) {
    ShapeRec& s = r_.shapes[sh];
    const BodyRec& r = r_.bodies[s.body];
    const Transform& t = s.collider->transform();
    // This version also changes when the body itself moves, so a new value only means a closer
    // look; the matrix comparison below decides whether the fixture is rebuilt.
    const uint32_t version = t.worldVersion();
    if (version == s.relVersion) return;
    s.relVersion = version;
    // No longer below the body, or a nearer one took over: the shape is queued and not attached
    // here, since Sync is walking the body's shape list at this moment.
    if (!t.IsChildOf(*r.transform) || ResolveBody(*s.collider) != s.body) {
        toAttach_.push_back({sh, s.id});
        return;
    }
    Affine2 m = r.scaleFrame * RelativeMatrix(&t, r.transform);
    if (!Near(m, s.shapeMatrix)) MarkDirty(sh);
}

void BodySync::Remember(SyncEntry& e) {
    e.version = e.transform->worldVersion();
}

// The order matters: queued shapes get bodies first, the frame is settled before any pose is
// compared, and bodies are placed before their child shapes are checked against the new scale.
void BodySync::Sync() {
    Flush();
    // frameTransform_ alone is enough to go in: the frame object may have gone, and its origin
    // must then be given up.
    if (frame_ || frameTransform_) FollowFrame();
    const bool all = placeAll_, outside = placeOutside_;
    // Cleared once copied, so that each request is served by this sync alone.
    placeAll_ = placeOutside_ = false;
    // Only a new parent somewhere can bring a static collider under a body without a new body.
    const bool reparented = world_.parentChanges() != parentChanges_;
    parentChanges_ = world_.parentChanges();
    // One read of a cached version per body; only what moved is worked on.
    const size_t n = sync_.size();
    constexpr size_t kAhead = 16;
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(sync_[i + kAhead].transform);
        SyncEntry& e = sync_[i];
        bool moved = e.transform->worldVersion() != e.version || all || (outside && !e.inFrame);
        // A scroll moves every body below the content in the world, and none in the frame.
        if (moved && !all && e.inFrame && ChainInFrame(*e.transform) == e.chain) {
            // The new world version is taken as seen, or the chain would be walked again every
            // step after a scroll that has ended.
            Remember(e);
            moved = false;
        }
        if (moved) {
            Remember(e);
            PushPose(e.rec);
        }
        // A body at rest needs no more work unless shapes below it may have moved on their own or
        // a layer may have changed.
        if (!moved && !e.childShapes && !layersMatter_) continue;
        const BodyRec& r = r_.bodies[e.rec];
        // A static collider that came under a body now moves with it.
        if (moved && reparented && !r.owner && !r.shapes.empty() &&
            ResolveBody(*r_.shapes[r.shapes[0]].collider) != kNone)
            toAttach_.push_back({r.shapes[0], r_.shapes[r.shapes[0]].id});
        for (uint32_t sh : r.shapes) {
            ShapeRec& s = r_.shapes[sh];
            if (layersMatter_ && s.object->layer() != s.layer) {
                s.layer = s.object->layer();
                MarkDirty(sh);
            }
            if (s.child) CheckChildShape(sh);
        }
    }
    // Attaches what the loop queued before the dirty list is worked on, so a shape that changed
    // both body and size is built only once.
    Flush();
    if (!dirty_.empty()) {
        std::vector<SlotId> list = std::move(dirty_);
        dirty_.clear();
        for (SlotId e : list) {
            ShapeRec& s = r_.shapes[e.slot];
            // Not queued any more: built since from the current settings (attached meanwhile).
            if (s.id != e.id || !s.queuedDirty) continue;
            s.queuedDirty = false;
            if (s.body == kNone) continue;
            // A rebuilt fixture keeps its pairs: Box2D finds the contact again within this step.
            DestroyFixture(e.slot);
            BuildFixture(e.slot);
            ledger_.MarkMoved(e.slot);
        }
    }
}

// Runs after the step and touches only bodies that are awake and enabled. Records and transforms
// are updated together, so that both agree with Box2D.
void BodySync::WriteBack() {
    // Siblings share their parent's pose; it is worked out once, and again when its world
    // version moves (a body written here was that parent or one of its ancestors).
    const Transform* parent = nullptr;
    uint32_t parentVersion = 0;
    bool haveParent = false;
    Affine2 toParent;
    float parentDeg = 0;
    bool awakeSolid = false;
    const size_t n = moving_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 16 < n) __builtin_prefetch(moving_[i + 16].body);
        const MovingEntry& m = moving_[i];
        if (!m.body->IsAwake() || !m.body->IsEnabled()) continue;
        BodyRec& r = r_.bodies[m.rec];
        // Counted for every awake body, even if its pose turns out to be unchanged below.
        ++r.owner->motionVersion_;
        // One solid fixture on one awake body settles the answer, so the search stops at the
        // first.
        if (!awakeSolid)
            for (const b2Fixture* f = m.body->GetFixtureList(); f && !awakeSolid; f = f->GetNext())
                awakeSolid = !f->IsSensor();
        const b2Vec2 p = m.body->GetPosition();
        const float angle = m.body->GetAngle();
        if (p.x == r.x && p.y == r.y && angle == r.angle) continue;
        Transform& t = *r.transform;
        if (!haveParent || t.parent() != parent ||
            (parent && parent->worldVersion() != parentVersion)) {
            parent = t.parent();
            haveParent = true;
            toParent = Affine2{};
            parentDeg = 0;
            if (parent) {
                toParent = parent->WorldMatrix().Inverse();
                parentDeg = parent->rotationZ();
                parentVersion = parent->worldVersion();
            }
        }
        // Physics frame to world, then to the parent: with the origin at (10, 5) and the parent
        // there too, a Box2D position of (2, 1) is (12, 6) in the world and (2, 1) locally. Box2D
        // knows no z, so the old one is kept.
        t.SetLocalPosition(Vec3(toParent.Apply(FromFrame({p.x, p.y})), t.localPosition().z));
        // Left alone when the angle is unchanged, so that converting to degrees and back cannot
        // make the rotation drift.
        if (angle != r.angle) t.SetLocalRotationZ(angle * kRadToDeg - parentDeg);
        r.x = p.x;
        r.y = p.y;
        r.angle = angle;
        // Writing the transform moved its version on; without this the next Sync would take it for
        // an outside move.
        Remember(sync_[r.sync]);
        // Overlaps of kinematic bodies with fixed or other kinematic ones are found by the
        // ledger's own test, which has to be told of the move; Box2D reports the pairs of dynamic
        // bodies itself.
        if (m.body->GetType() == b2_kinematicBody)
            for (uint32_t sh : r.shapes) ledger_.MarkMoved(sh);
    }
    awakeSolid_ = awakeSolid;
}

}  // namespace clover::detail
