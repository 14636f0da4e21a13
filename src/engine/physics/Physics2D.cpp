#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>

#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"

namespace clover {

namespace {

// t's units -> stop's units: the product of the local matrices from t up to, not including, stop.
Affine2 RelativeMatrix(const Transform* t, const Transform* stop) {
    Affine2 m;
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

Affine2 Rotation(float rad) {
    float c = std::cos(rad), s = std::sin(rad);
    return {c, s, -s, c, 0, 0};
}

// The world matrix seen from a frame at its own origin turned by `rotation`: scale and skew only.
Affine2 ScaleFrame(const Pose& p) {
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

uint32_t SlotOf(b2Fixture* f) {
    return static_cast<uint32_t>(f->GetUserData().pointer);
}

class CollectFixtures : public b2QueryCallback {
  public:
    explicit CollectFixtures(std::vector<b2Fixture*>& out) : out_(out) { out_.clear(); }
    bool ReportFixture(b2Fixture* f) override {
        out_.push_back(f);
        return true;
    }

  private:
    std::vector<b2Fixture*>& out_;
};

struct RayHit {
    b2Fixture* fixture;
    b2Vec2 point, normal;
    float fraction;
};

class CollectRayHits : public b2RayCastCallback {
  public:
    explicit CollectRayHits(std::vector<RayHit>& out) : out_(out) { out_.clear(); }
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        out_.push_back({f, point, normal, fraction});
        return 1;  // keep going: every hit along the whole ray
    }

  private:
    std::vector<RayHit>& out_;
};

using Callback = void (Component::*)(Collider2D&);

}  // namespace

// Box2D calls these inside its step (and when contacts go, outside it). They only take notes.
class Physics2D::Hooks : public b2ContactListener, public b2ContactFilter {
  public:
    explicit Hooks(Physics2D& p) : p_(p) {}
    void BeginContact(b2Contact* c) override { Note(c, true); }
    void EndContact(b2Contact* c) override { Note(c, false); }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return p_.world_.project().LayersMeet(p_.shapes_[SlotOf(a)].layer,
                                              p_.shapes_[SlotOf(b)].layer);
    }

  private:
    void Note(b2Contact* c, bool begin) {
        uint32_t a = SlotOf(c->GetFixtureA()), b = SlotOf(c->GetFixtureB());
        p_.notes_.push_back({a, p_.shapes_[a].id, b, p_.shapes_[b].id, begin});
    }
    Physics2D& p_;
};

Physics2D::Physics2D(World& world)
    : world_(world),
      b2world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))),
      hooks_(std::make_unique<Hooks>(*this)) {
    b2world_->SetContactListener(hooks_.get());
    b2world_->SetContactFilter(hooks_.get());
    b2world_->SetAutoClearForces(false);
    for (uint32_t row : world.project().layerMatrix)
        layersMatter_ = layersMatter_ || row != 0xffffffffu;
}

Physics2D::~Physics2D() {
    b2world_->SetContactListener(nullptr);
    b2world_->SetContactFilter(nullptr);
    b2world_.reset();
}

Vec2 Physics2D::gravity() const {
    b2Vec2 g = b2world_->GetGravity();
    return {g.x, g.y};
}

void Physics2D::SetGravity(Vec2 g) {
    b2world_->SetGravity({g.x, g.y});
    woken_ = true;
    for (BodyRec& r : bodies_)
        if (r.live && r.owner) r.body->SetAwake(true);
}

// ---------------------------------------------------------------- records

uint32_t Physics2D::NewBodyRec() {
    uint32_t i;
    if (!freeBodies_.empty()) {
        i = freeBodies_.back();
        freeBodies_.pop_back();
    } else {
        i = static_cast<uint32_t>(bodies_.size());
        bodies_.emplace_back();
    }
    bodies_[i] = BodyRec{};
    bodies_[i].live = true;
    return i;
}

void Physics2D::FreeBodyRec(uint32_t rec) {
    BodyRec& r = bodies_[rec];
    if (r.sync != kNone) {
        sync_[r.sync] = sync_.back();
        bodies_[sync_[r.sync].rec].sync = r.sync;
        sync_.pop_back();
    }
    if (r.moving != kNone) {
        moving_[r.moving] = moving_.back();
        bodies_[moving_[r.moving].rec].moving = r.moving;
        moving_.pop_back();
    }
    r = BodyRec{};
    freeBodies_.push_back(rec);
}

void Physics2D::CreateB2Body(uint32_t rec, const Body2D* owner) {
    BodyRec& r = bodies_[rec];
    Pose pose = WorldPose(*r.transform);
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
    r.body = b2world_->CreateBody(&def);
    r.scaleFrame = ScaleFrame(pose);
    r.sync = static_cast<uint32_t>(sync_.size());
    sync_.push_back({r.transform, 0, rec, 0});
    Remember(sync_.back());
    if (owner) {
        r.moving = static_cast<uint32_t>(moving_.size());
        moving_.push_back({r.body, rec});
    }
    r.x = pose.m.tx;
    r.y = pose.m.ty;
    r.angle = pose.rotation;
}

void Physics2D::AddBody(Body2D& b) {
    if (b.slot_ != kNone) return;
    uint32_t rec = NewBodyRec();
    bodies_[rec].owner = &b;
    bodies_[rec].transform = &b.transform();
    CreateB2Body(rec, &b);
    b.body_ = bodies_[rec].body;
    b.slot_ = rec;
    // Colliders below that belonged to a farther body (or none) move over at the next sync.
    newBodies_.emplace_back(&b);
}

void Physics2D::RemoveBody(Body2D& b) {
    if (b.slot_ == kNone) return;
    uint32_t rec = b.slot_;
    // Its colliders go to a farther body, or become static, at the next sync; their pairs stay.
    std::vector<uint32_t> shapes = bodies_[rec].shapes;
    for (uint32_t sh : shapes) {
        DestroyFixture(sh);
        ShapeRec& s = shapes_[sh];
        s.body = kNone;
        s.child = false;
        s.bodyObject = nullptr;
        s.bodyComponent = nullptr;
        ears_[sh].version = 0;
        NewEpoch();
        toAttach_.push_back({sh, s.id});
        MarkMoved(sh);
    }
    b2Body* body = bodies_[rec].body;
    woken_ = true;
    b2Vec2 v = body->GetLinearVelocity();
    b.velocity_ = {v.x, v.y};
    b.angularVelocity_ = body->GetAngularVelocity() * kRadToDeg;
    WakeContacts(body);
    b2world_->DestroyBody(body);
    FreeBodyRec(rec);
    b.body_ = nullptr;
    b.slot_ = kNone;
}

void Physics2D::BodyTypeChanged(Body2D& b) {
    if (b.slot_ == kNone) return;
    BodyRec& r = bodies_[b.slot_];
    b2BodyType type = b.bodyType_ == BodyType2D::Kinematic ? b2_kinematicBody : b2_dynamicBody;
    if (r.body->GetType() == type) return;
    woken_ = true;
    // Box2D drops the body's contacts on a type change and finds them again only at the end of the
    // next step; new fixtures make it look at once, so the pairs that still touch stay unbroken.
    for (uint32_t sh : r.shapes) DestroyFixture(sh);
    r.body->SetType(type);
    for (uint32_t sh : bodies_[b.slot_].shapes) {
        BuildFixture(sh);
        MarkMoved(sh);
    }
    bodies_[b.slot_].body->SetAwake(true);
}

void Physics2D::BodySimulatedChanged(Body2D& b) {
    if (b.slot_ == kNone) return;
    BodyRec& r = bodies_[b.slot_];
    if (r.body->IsEnabled() == b.simulated_) return;
    woken_ = true;
    if (!b.simulated_) WakeContacts(r.body);
    r.body->SetEnabled(b.simulated_);
    if (b.simulated_) {
        r.body->SetAwake(true);
        for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext()) WakeAround(f);
    }
    for (uint32_t sh : bodies_[b.slot_].shapes) MarkMoved(sh);
}

void Physics2D::AddCollider(Collider2D& c) {
    if (c.slot_ != kNone) return;
    uint32_t slot;
    if (!freeShapes_.empty()) {
        slot = freeShapes_.back();
        freeShapes_.pop_back();
    } else {
        slot = static_cast<uint32_t>(shapes_.size());
        shapes_.emplace_back();
        ears_.emplace_back();
    }
    ears_[slot] = Ear{};
    ShapeRec& s = shapes_[slot];
    s = ShapeRec{};
    s.collider = &c;
    s.object = &c.gameObject();
    s.id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    s.layer = s.object->layer();
    s.trigger = c.isTrigger_;
    ears_[slot].id = s.id;
    ears_[slot].collider = &c;
    c.slot_ = slot;
    toAttach_.push_back({slot, s.id});
}

void Physics2D::RemoveCollider(Collider2D& c) {
    if (c.slot_ == kNone) return;
    const uint32_t slot = c.slot_;
    c.slot_ = kNone;
    Ref<GameObject> bodyObject = shapes_[slot].bodyObject;
    Detach(slot);
    std::vector<ExitNote> exits;
    std::vector<uint32_t> pairs = shapes_[slot].pairs;
    for (uint32_t p : pairs) {
        const Pair& pr = pairs_[p];
        uint32_t other = pr.a == slot ? pr.b : pr.a;
        if (pr.entered && pr.trigger && !unloading_) {
            ExitNote n;
            n.partner = shapes_[other].collider;
            n.partnerBody = shapes_[other].bodyObject;
            exits.push_back(n);
        }
        RemovePair(p);
    }
    shapes_[slot] = ShapeRec{};
    ears_[slot] = Ear{};
    NewEpoch();
    freeShapes_.push_back(slot);
    DeliverExitsNow(c, bodyObject, exits);
}

void Physics2D::ColliderShapeChanged(Collider2D& c) {
    if (c.slot_ != kNone) MarkDirty(c.slot_);
}

void Physics2D::ColliderTriggerChanged(Collider2D& c) {
    if (c.slot_ == kNone) return;
    ShapeRec& s = shapes_[c.slot_];
    s.trigger = c.isTrigger_;
    for (uint32_t p : s.pairs)
        pairs_[p].triggerNow = shapes_[pairs_[p].a].trigger || shapes_[pairs_[p].b].trigger;
    if (!s.fixture) return;
    woken_ = true;
    s.fixture->SetSensor(s.trigger);  // wakes a moving body; a static one wakes its partners
    if (!bodies_[s.body].owner) WakeContacts(bodies_[s.body].body);
}

uint32_t Physics2D::ResolveBody(const Collider2D& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject().components())
            if (auto* b = dynamic_cast<const Body2D*>(comp.get()); b && b->slot_ != kNone)
                return b->slot_;
    return kNone;
}

Body2D* Physics2D::BodyFor(const Collider2D& c) const {
    uint32_t rec = ResolveBody(c);
    return rec == kNone ? nullptr : bodies_[rec].owner;
}

void Physics2D::Attach(uint32_t sh) {
    const uint32_t target = ResolveBody(*shapes_[sh].collider);
    if (shapes_[sh].body != kNone) {
        const BodyRec& cur = bodies_[shapes_[sh].body];
        if (target == kNone ? cur.owner == nullptr : shapes_[sh].body == target) return;
        Detach(sh);
    }
    uint32_t rec = target;
    if (rec == kNone) {
        rec = NewBodyRec();
        bodies_[rec].transform = &shapes_[sh].collider->transform();
        CreateB2Body(rec, nullptr);
    }
    ShapeRec& s = shapes_[sh];
    BodyRec& r = bodies_[rec];
    r.shapes.push_back(sh);
    s.body = rec;
    s.child = &s.collider->transform() != r.transform;
    s.relVersion = s.child ? s.collider->transform().worldVersion() : 0;
    ears_[sh].version = 0;
    NewEpoch();
    if (s.child) ++sync_[r.sync].childShapes;
    s.bodyObject = r.owner && &r.owner->gameObject() != s.object ? &r.owner->gameObject() : nullptr;
    s.bodyComponent = r.owner;
    BuildFixture(sh);
    MarkMoved(sh);
}

void Physics2D::Detach(uint32_t sh) {
    ShapeRec& s = shapes_[sh];
    if (s.body == kNone) return;
    DestroyFixture(sh);
    BodyRec& r = bodies_[s.body];
    std::erase(r.shapes, sh);
    if (s.child) --sync_[r.sync].childShapes;
    s.child = false;
    s.bodyObject = nullptr;
    s.bodyComponent = nullptr;
    ears_[sh].version = 0;
    NewEpoch();
    if (!r.owner) {
        b2world_->DestroyBody(r.body);
        FreeBodyRec(s.body);
    }
    s.body = kNone;
}

void Physics2D::BuildFixture(uint32_t sh) {
    ShapeRec& s = shapes_[sh];
    BodyRec& r = bodies_[s.body];
    s.queuedDirty = false;
    Affine2 m = r.scaleFrame;
    if (s.child) m = m * RelativeMatrix(&s.collider->transform(), r.transform);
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
        // sized) down to nothing has no fixture and touches nothing.
        b2Vec2 e1 = pts[1] - pts[0], e2 = pts[3] - pts[0];
        float l1 = e1.Length(), l2 = e2.Length();
        if (l1 < b2_linearSlop || l2 < b2_linearSlop ||
            std::fabs(b2Cross(e1, e2)) < 1e-3f * l1 * l2)
            return;
        box.Set(pts, 4);
        def.shape = &box;
    } else {
        Vec2 c = m.Apply(shape.offset);
        float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
        float radius = std::fabs(shape.radius) * std::max(sx, sy);
        if (radius < 0.5f * b2_linearSlop) return;
        circle.m_p.Set(c.x, c.y);
        circle.m_radius = radius;
        def.shape = &circle;
    }
    s.fixture = r.body->CreateFixture(&def);
    woken_ = true;
    if (r.owner)
        r.body->SetAwake(true);
    else
        WakeAround(s.fixture);
}

void Physics2D::DestroyFixture(uint32_t sh) {
    ShapeRec& s = shapes_[sh];
    if (!s.fixture) return;
    b2Body* body = bodies_[s.body].body;
    WakeContacts(body);
    body->DestroyFixture(s.fixture);
    s.fixture = nullptr;
}

void Physics2D::WakeContacts(b2Body* body) {
    woken_ = true;
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next)
        if (e->other->GetType() != b2_staticBody) e->other->SetAwake(true);
}

void Physics2D::WakeAround(b2Fixture* f) {
    woken_ = true;
    std::vector<b2Fixture*>& found = scratchFixtures_;
    CollectFixtures cb(found);
    b2world_->QueryAABB(&cb, f->GetAABB(0));
    for (b2Fixture* o : found)
        if (o->GetBody()->GetType() == b2_dynamicBody) o->GetBody()->SetAwake(true);
}

void Physics2D::MarkMoved(uint32_t sh) {
    ShapeRec& s = shapes_[sh];
    if (s.queuedMoved) return;
    s.queuedMoved = true;
    moved_.push_back(sh);
}

void Physics2D::MarkDirty(uint32_t sh) {
    ShapeRec& s = shapes_[sh];
    if (s.queuedDirty) return;
    s.queuedDirty = true;
    dirty_.push_back({sh, s.id});
}

// ---------------------------------------------------------------- sync

void Physics2D::Flush() {
    if (!newBodies_.empty()) {
        std::vector<Ref<Body2D>> added = std::move(newBodies_);
        newBodies_.clear();
        std::vector<const Transform*> stack;
        for (const Ref<Body2D>& ref : added) {
            Body2D* b = ref.Get();
            if (!b || b->slot_ == kNone) continue;
            stack.assign(1, &b->transform());
            while (!stack.empty()) {
                const Transform* t = stack.back();
                stack.pop_back();
                for (const auto& comp : t->gameObject().components())
                    if (auto* c = dynamic_cast<const Collider2D*>(comp.get());
                        c && c->slot_ != kNone)
                        if (ResolveBody(*c) != shapes_[c->slot_].body)
                            toAttach_.push_back({c->slot_, shapes_[c->slot_].id});
                for (const Transform* child : t->children()) stack.push_back(child);
            }
        }
    }
    while (!toAttach_.empty()) {
        std::vector<SlotId> list = std::move(toAttach_);
        toAttach_.clear();
        for (SlotId e : list)
            if (shapes_[e.slot].id == e.id) Attach(e.slot);
    }
}

void Physics2D::PushPose(uint32_t rec) {
    BodyRec& r = bodies_[rec];
    Pose pose = WorldPose(*r.transform);
    b2Vec2 p(pose.m.tx, pose.m.ty);
    if (p.x != r.x || p.y != r.y || pose.rotation != r.angle) {
        const bool isStatic = r.owner == nullptr;
        // Box2D neither wakes a body it is told to move nor the sleeping bodies it is moved into.
        if (isStatic) WakeContacts(r.body);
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
    bool rescaled = !Near(frame, r.scaleFrame);
    if (rescaled) r.scaleFrame = frame;
    for (uint32_t sh : r.shapes) {
        if (rescaled) MarkDirty(sh);
        MarkMoved(sh);
    }
}

void Physics2D::CheckChildShape(uint32_t sh) {
    ShapeRec& s = shapes_[sh];
    const BodyRec& r = bodies_[s.body];
    const Transform& t = s.collider->transform();
    const uint32_t version = t.worldVersion();
    if (version == s.relVersion) return;
    s.relVersion = version;
    if (!t.IsChildOf(*r.transform) || ResolveBody(*s.collider) != s.body) {
        toAttach_.push_back({sh, s.id});
        return;
    }
    Affine2 m = r.scaleFrame * RelativeMatrix(&t, r.transform);
    if (!Near(m, s.shapeMatrix)) MarkDirty(sh);
}

void Physics2D::Remember(SyncEntry& e) {
    e.version = e.transform->worldVersion();
}

void Physics2D::SyncTransforms() {
    Flush();
    // One read of a cached version per body; only what moved is worked on.
    const size_t n = sync_.size();
    constexpr size_t kAhead = 16;
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(sync_[i + kAhead].transform);
        SyncEntry& e = sync_[i];
        const bool moved = e.transform->worldVersion() != e.version;
        if (moved) {
            Remember(e);
            PushPose(e.rec);
        }
        if (!moved && !e.childShapes && !layersMatter_) continue;
        const BodyRec& r = bodies_[e.rec];
        // A static collider that came under a body now moves with it.
        if (moved && !r.owner && !r.shapes.empty() &&
            ResolveBody(*shapes_[r.shapes[0]].collider) != kNone)
            toAttach_.push_back({r.shapes[0], shapes_[r.shapes[0]].id});
        for (uint32_t sh : r.shapes) {
            ShapeRec& s = shapes_[sh];
            if (layersMatter_ && s.object->layer() != s.layer) {
                s.layer = s.object->layer();
                MarkDirty(sh);
            }
            if (s.child) CheckChildShape(sh);
        }
    }
    Flush();
    if (!dirty_.empty()) {
        std::vector<SlotId> list = std::move(dirty_);
        dirty_.clear();
        for (SlotId e : list) {
            ShapeRec& s = shapes_[e.slot];
            // Not queued any more: built since from the current settings (attached meanwhile).
            if (s.id != e.id || !s.queuedDirty) continue;
            s.queuedDirty = false;
            if (s.body == kNone) continue;
            // A rebuilt fixture keeps its pairs: Box2D finds the contact again within this step.
            DestroyFixture(e.slot);
            BuildFixture(e.slot);
            MarkMoved(e.slot);
        }
    }
}

void Physics2D::WriteBack() {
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
        BodyRec& r = bodies_[m.rec];
        ++r.owner->motionVersion_;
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
        t.SetLocalPosition(Vec3(toParent.Apply({p.x, p.y}), t.localPosition().z));
        if (angle != r.angle) t.SetLocalRotationZ(angle * kRadToDeg - parentDeg);
        r.x = p.x;
        r.y = p.y;
        r.angle = angle;
        Remember(sync_[r.sync]);
        if (m.body->GetType() == b2_kinematicBody)
            for (uint32_t sh : r.shapes) MarkMoved(sh);
    }
    awakeSolid_ = awakeSolid;
}

// ---------------------------------------------------------------- pairs

uint32_t Physics2D::FindPair(uint32_t a, uint32_t b) const {
    const std::vector<uint32_t>& la = shapes_[a].pairs;
    const std::vector<uint32_t>& lb = shapes_[b].pairs;
    const bool useA = la.size() <= lb.size();
    const std::vector<uint32_t>& list = useA ? la : lb;
    const uint32_t other = useA ? b : a;
    for (uint32_t p : list) {
        const Pair& pr = pairs_[p];
        if (pr.a == other || pr.b == other) return p;
    }
    return kNone;
}

uint32_t Physics2D::FindOrAddPair(uint32_t a, uint32_t b) {
    uint32_t p = FindPair(a, b);
    if (p != kNone) return p;
    if (!freePairs_.empty()) {
        p = freePairs_.back();
        freePairs_.pop_back();
    } else {
        p = static_cast<uint32_t>(pairs_.size());
        pairs_.emplace_back();
        pairEars_.emplace_back();
        pairObjects_.emplace_back();
    }
    pairEars_[p] = PairEar{};
    if (shapes_[b].id < shapes_[a].id) std::swap(a, b);
    Pair& pr = pairs_[p];
    pr = Pair{};
    pr.a = a;
    pr.b = b;
    pr.idA = shapes_[a].id;
    pr.idB = shapes_[b].id;
    pr.triggerNow = shapes_[a].trigger || shapes_[b].trigger;
    shapes_[a].pairs.push_back(p);
    shapes_[b].pairs.push_back(p);
    ++livePairs_;
    return p;
}

void Physics2D::RemovePair(uint32_t p) {
    Pair& pr = pairs_[p];
    for (uint32_t sh : {pr.a, pr.b}) {
        std::vector<uint32_t>& list = shapes_[sh].pairs;
        auto it = std::find(list.begin(), list.end(), p);
        if (it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    }
    pr = Pair{};
    freePairs_.push_back(p);
    --livePairs_;
}

void Physics2D::ApplyContactNotes() {
    for (const ContactNote& n : notes_) {
        if (shapes_[n.a].id != n.idA || shapes_[n.b].id != n.idB) continue;
        if (n.begin) {
            pairs_[FindOrAddPair(n.a, n.b)].box2d = true;
        } else if (uint32_t p = FindPair(n.a, n.b); p != kNone) {
            pairs_[p].box2d = false;
        }
    }
    notes_.clear();
}

bool Physics2D::IsKinematic(const ShapeRec& s) const {
    const BodyRec& r = bodies_[s.body];
    return r.owner && r.body->GetType() == b2_kinematicBody;
}

// Box2D makes contacts only where a dynamic body takes part; the kinematic-static and
// kinematic-kinematic pairs are tested here, again only for colliders that moved or changed.
void Physics2D::OwnOverlaps() {
    std::vector<b2Fixture*>& found = scratchFixtures_;
    for (uint32_t sh : moved_) {
        shapes_[sh].queuedMoved = false;
        if (shapes_[sh].id == 0) continue;
        for (uint32_t p : shapes_[sh].pairs) pairs_[p].own = false;
        const ShapeRec& s = shapes_[sh];
        if (!s.fixture) continue;
        const BodyRec& r = bodies_[s.body];
        if (!r.body->IsEnabled()) continue;
        const bool kin = IsKinematic(s), stat = r.owner == nullptr;
        if (!kin && !stat) continue;
        CollectFixtures cb(found);
        b2world_->QueryAABB(&cb, s.fixture->GetAABB(0));
        for (b2Fixture* f : found) {
            const uint32_t o = SlotOf(f);
            const ShapeRec& os = shapes_[o];
            if (o == sh || os.body == s.body) continue;
            const BodyRec& orr = bodies_[os.body];
            const bool okin = IsKinematic(os), ostat = orr.owner == nullptr;
            if (!(kin && (okin || ostat)) && !(stat && okin)) continue;
            if (!world_.project().LayersMeet(s.layer, os.layer)) continue;
            if (!b2TestOverlap(s.fixture->GetShape(), 0, f->GetShape(), 0, r.body->GetTransform(),
                               orr.body->GetTransform()))
                continue;
            pairs_[FindOrAddPair(sh, o)].own = true;
        }
    }
    moved_.clear();
}

void Physics2D::Diff() {
    exits_.clear();
    enters_.clear();
    stays_.clear();
    const uint32_t n = static_cast<uint32_t>(pairs_.size());
    for (uint32_t p = 0; p < n; ++p) {
        Pair& pr = pairs_[p];
        if (pr.idA == 0) continue;
        if (!pr.box2d && !pr.own) {
            if (pr.entered && pr.trigger)
                exits_.push_back({pr.a, pr.idA, pr.b, pr.idB, EventKind::TriggerExit});
            RemovePair(p);
            continue;
        }
        const bool trigger = pr.triggerNow;
        // A pair that changes kind while it overlaps (a dragged trigger dropped inside a solid
        // table) ends as the old kind and begins as the new one, so a drop can be stopped there.
        if (pr.entered && pr.trigger != trigger) {
            if (pr.trigger) exits_.push_back({pr.a, pr.idA, pr.b, pr.idB, EventKind::TriggerExit});
            pr.entered = false;
        }
        if (!pr.entered) {
            pr.entered = true;
            enters_.push_back({pr.a, pr.idA, pr.b, pr.idB,
                               trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter});
        } else {
            stays_.push_back({p, pr.idA, pr.idB, trigger});
        }
        pr.trigger = trigger;
    }
}

Physics2D::Hook Physics2D::StayHook(bool trigger) {
    return trigger ? Hook{&Component::OnTriggerStay2D, ContactHook::TriggerStay}
                   : Hook{&Component::OnCollisionStay2D, ContactHook::CollisionStay};
}

Physics2D::Hook Physics2D::HookOf(EventKind kind) {
    switch (kind) {
        case EventKind::TriggerEnter:
            return {&Component::OnTriggerEnter2D, ContactHook::TriggerEnter};
        case EventKind::TriggerStay:
            return StayHook(true);
        case EventKind::TriggerExit:
            return {&Component::OnTriggerExit2D, ContactHook::TriggerExit};
        case EventKind::CollisionEnter:
            return {&Component::OnCollisionEnter2D, ContactHook::CollisionEnter};
        case EventKind::CollisionStay:
            break;
    }
    return StayHook(false);
}

uint8_t Physics2D::Hears(uint32_t slot) {
    Ear& e = ears_[slot];
    const uint32_t version = world_.componentsVersion();
    if (e.version == version) return e.hears;
    const ShapeRec& s = shapes_[slot];
    e = Ear{};
    e.id = s.id;
    e.collider = s.collider;
    e.version = version;
    e.object = s.object;
    e.bodyObject = s.bodyObject;
    auto add = [&](const GameObject* o, const Component* self) {
        if (!o) return;
        for (const auto& c : o->components()) {
            const uint8_t hooks = c->type().contactHooks;
            if (c.get() == self || c.get() == s.bodyComponent || !hooks) continue;
            e.hears |= hooks;
            if (e.count < kEarSlots) {
                e.listeners[e.count] = c.get();
                e.hooks[e.count] = hooks;
            }
            if (e.count <= kEarSlots) ++e.count;
        }
    };
    add(s.object, s.collider);
    e.bodyFrom = e.count;
    add(s.bodyObject, nullptr);
    return e.hears;
}

namespace {

bool Hearing(const GameObject* o) {
    return o && o->activeInHierarchy() && !o->destroyPending();
}

}  // namespace

bool Physics2D::PairAlive(const Event& e) const {
    return ears_[e.a].id == e.idA && ears_[e.b].id == e.idB;
}

void Physics2D::NewEpoch() {
    if (++epoch_ == 0) {
        epoch_ = 1;
        for (PairEar& pe : pairEars_) pe.stamp = 0;
    }
}

void Physics2D::NoteWorldChanges() {
    const uint32_t components = world_.componentsVersion(), live = world_.liveVersion();
    if (components == seenComponents_ && live == seenLive_) return;
    seenComponents_ = components;
    seenLive_ = live;
    NewEpoch();
}

void Physics2D::FillSide(const Ear& e, uint8_t bit, Component** listeners, uint8_t& split,
                         uint8_t& count, uint8_t& live) {
    split = count = 0;
    live = static_cast<uint8_t>((e.live[0] ? 1 : 0) | (e.live[1] ? 2 : 0));
    for (int i = 0; i < e.count; ++i) {
        if (!(e.hooks[i] & bit)) continue;
        if (i < e.bodyFrom) ++split;
        listeners[count++] = e.listeners[i];
    }
}

// The listeners hear it in order; an object switched off or destroyed by a callback hears no
// more, and a pair ended by one is heard no more.
bool Physics2D::DeliverSide(Component* const* listeners, GameObject* const* objects, int split,
                            int count, unsigned liveParts, Collider2D& other, Callback fn,
                            const Event& pair, int from, uint32_t live) {
    const uint32_t unloads = unloads_;
    uint32_t epoch = epoch_;
    int i = from;
    int resumed = -1;  // the part the caller's last call was in
    if (from > 0) {
        if (!PairAlive(pair)) return false;
        resumed = from - 1 < split ? 0 : 1;
        if (live != world_.liveVersion()) {
            live = world_.liveVersion();
            if (!Hearing(objects[resumed])) i = resumed == 0 ? split : count;
        }
    } else {
        live = world_.liveVersion();
    }
    for (int part = 0; part < 2; ++part) {
        const int end = part == 0 ? split : count;
        if (i >= end) continue;
        if (part != resumed) {
            if (live != world_.liveVersion()) {
                live = world_.liveVersion();
                if (!Hearing(objects[part])) {
                    i = end;
                    continue;
                }
            } else if (!(liveParts & (1u << part))) {
                i = end;
                continue;
            }
        }
        for (; i < end; ++i) {
            (listeners[i]->*fn)(other);
            if (unloads != unloads_) return false;
            if (epoch == epoch_ && live == world_.liveVersion()) continue;
            epoch = epoch_;
            if (!PairAlive(pair)) return false;
            if (live != world_.liveVersion()) {
                live = world_.liveVersion();
                if (!Hearing(objects[part])) break;
            }
        }
        i = end;
    }
    return true;
}

// As ToObject for the collider's object and then its body's object, from the shape's ear.
bool Physics2D::Deliver(uint32_t slot, Collider2D& other, Callback fn, uint8_t hook,
                        const Event& pair) {
    const uint32_t live = world_.liveVersion();
    Ear& ear = ears_[slot];
    if (ear.liveVersion != live) {
        ear.live[0] = Hearing(ear.object);
        ear.live[1] = Hearing(ear.bodyObject);
        ear.liveVersion = live;
    }
    if (ear.count > kEarSlots || ear.bodyFrom > kEarSlots) {
        const ShapeRec& s = shapes_[slot];
        const Component* bodyComponent = s.bodyComponent;
        GameObject* body = s.bodyObject;
        if (!ToObject(s.object, other, fn, hook, s.collider, bodyComponent, &pair)) return false;
        return ToObject(body, other, fn, hook, nullptr, bodyComponent, &pair);
    }
    // Copied first: a callback may add or remove colliders and move or clear the ears.
    Component* listeners[kEarSlots];
    GameObject* objects[2] = {ear.object, ear.bodyObject};
    uint8_t split, count, liveParts;
    FillSide(ear, hook, listeners, split, count, liveParts);
    return DeliverSide(listeners, objects, split, count, liveParts, other, fn, pair, 0, 0);
}

// Every component of an active object that is not being destroyed hears it, enabled or not, so
// that a disabled behaviour can switch itself on in response. Types that do not override the
// callback are passed over.
bool Physics2D::ToObject(GameObject* o, Collider2D& other, Callback fn, uint8_t hook,
                         const Component* self, const Component* body, const Event* pair) {
    if (!o || !o->activeInHierarchy() || o->destroyPending()) return true;
    const uint32_t unloads = unloads_;
    const auto& comps = o->components();
    const size_t n = comps.size();  // components added by a callback hear from the next step on
    for (size_t i = 0; i < n; ++i) {
        Component* c = comps[i].get();
        if (c == self || c == body || !(c->type().contactHooks & hook)) continue;
        (c->*fn)(other);
        if (unloads != unloads_ || (pair && !PairAlive(*pair))) return false;
        if (!o->activeInHierarchy() || o->destroyPending()) return true;
    }
    return true;
}

// An enter or exit, or a stay whose listeners are not kept: found through the shapes' ears.
void Physics2D::DispatchEvent(const Event& e) {
    if (!PairAlive(e)) return;
    const Hook hook = HookOf(e.kind);
    // A stay that nobody on either side listens to costs nothing more.
    const bool hearA = Hears(e.a) & hook.bit;
    if (!hearA && !(Hears(e.b) & hook.bit)) return;
    Collider2D* ca = ears_[e.a].collider;
    Collider2D* cb = ears_[e.b].collider;
    if (hearA && !Deliver(e.a, *cb, hook.fn, hook.bit, e)) return;
    if (!PairAlive(e) || !(Hears(e.b) & hook.bit)) return;
    Deliver(e.b, *ca, hook.fn, hook.bit, e);
}

void Physics2D::KeepPairEar(uint32_t p, bool trigger) {
    PairEar& pe = pairEars_[p];
    const Pair& pr = pairs_[p];
    const uint8_t bit = StayHook(trigger).bit;
    pe = PairEar{};
    pe.stamp = epoch_;
    pe.trigger = trigger;
    const uint32_t live = world_.liveVersion();
    const uint32_t slots[2] = {pr.a, pr.b};
    for (int side = 0; side < 2; ++side) {
        Hears(slots[side]);
        Ear& ear = ears_[slots[side]];
        if (ear.count > kEarSlots || ear.bodyFrom > kEarSlots) return;
        if (ear.liveVersion != live) {
            ear.live[0] = Hearing(ear.object);
            ear.live[1] = Hearing(ear.bodyObject);
            ear.liveVersion = live;
        }
        FillSide(ear, bit, pe.listeners[side], pe.split[side], pe.count[side], pe.live[side]);
        pe.colliders[side] = ear.collider;
        pairObjects_[p].objects[side][0] = ear.object;
        pairObjects_[p].objects[side][1] = ear.bodyObject;
    }
    pe.kept = true;
    pe.steady = true;
    for (int side = 0; side < 2; ++side)
        pe.steady = pe.steady && (!pe.split[side] || (pe.live[side] & 1)) &&
                    (pe.count[side] == pe.split[side] || (pe.live[side] & 2));
}

// A steady stay: the pair's kept listeners, side A then side B.
void Physics2D::DispatchStay(const StayEvent& s) {
    const Pair& pr = pairs_[s.pair];
    if (pr.idA != s.idA || pr.idB != s.idB) return;
    const Event e{pr.a, pr.idA, pr.b, pr.idB,
                  s.trigger ? EventKind::TriggerStay : EventKind::CollisionStay};
    NoteWorldChanges();
    const PairEar& pe = pairEars_[s.pair];
    if (pe.stamp != epoch_ || pe.trigger != s.trigger) KeepPairEar(s.pair, s.trigger);
    if (!pe.kept) {
        DispatchEvent(e);
        return;
    }
    if (!pe.count[0] && !pe.count[1]) return;
    // The kept record stays as it is while its listeners run: pairs are only added by the step.
    const Hook hook = StayHook(s.trigger);
    const PairObjects& objects = pairObjects_[s.pair];
    const uint32_t unloads = unloads_, live = world_.liveVersion(), epoch = epoch_;
    const uint32_t components = world_.componentsVersion();
    for (int side = 0; side < 2; ++side) {
        Collider2D& other = *pe.colliders[1 - side];
        const int n = pe.count[side];
        int k = 0;
        if (pe.steady) {
            // The common case: nothing changes, so nothing needs looking at again.
            for (; k < n; ++k) {
                (pe.listeners[side][k]->*hook.fn)(other);
                if (unloads != unloads_) return;
                if (live != world_.liveVersion() || epoch != epoch_ ||
                    components != world_.componentsVersion())
                    break;
            }
            if (k == n) continue;
            ++k;
        }
        // A callback changed something (or an object did not hear when the record was made):
        // the rest of this side by the general rules, and side B as an event through the ears.
        if (!DeliverSide(pe.listeners[side], objects.objects[side], pe.split[side], n,
                         pe.live[side], other, hook.fn, e, k, live))
            return;
        if (side == 0 && unloads == unloads_ && PairAlive(e) && (Hears(e.b) & hook.bit))
            Deliver(e.b, *pe.colliders[0], hook.fn, hook.bit, e);
        return;
    }
}

void Physics2D::Dispatch() {
    const uint32_t unloads = unloads_;
    for (const std::vector<Event>* list : {&exits_, &enters_})
        for (size_t i = 0; i < list->size() && unloads == unloads_; ++i) DispatchEvent((*list)[i]);
    for (size_t i = 0; i < stays_.size() && unloads == unloads_; ++i) DispatchStay(stays_[i]);
}

void Physics2D::DeliverExitsNow(Collider2D& leaving, const Ref<GameObject>& leavingBody,
                                const std::vector<ExitNote>& exits) {
    if (exits.empty()) return;
    Ref<Collider2D> self(&leaving);
    const Callback fn = &Component::OnTriggerExit2D;
    for (const ExitNote& n : exits) {
        if (!self) return;
        Collider2D* partner = n.partner.Get();
        if (!partner) continue;
        constexpr uint8_t exit = ContactHook::TriggerExit;
        ToObject(&leaving.gameObject(), *partner, fn, exit, &leaving, nullptr, nullptr);
        if (!self || !n.partner) return;
        ToObject(leavingBody.Get(), *partner, fn, exit, nullptr, nullptr, nullptr);
        if (!self || !n.partner) return;
        ToObject(&partner->gameObject(), leaving, fn, exit, partner, nullptr, nullptr);
        if (!self || !n.partner) return;
        ToObject(n.partnerBody.Get(), leaving, fn, exit, nullptr, nullptr, nullptr);
    }
}

// ---------------------------------------------------------------- the step

void Physics2D::FixedStep() {
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<float>(b - a).count();
    };
    unloading_ = false;
    const auto t0 = Clock::now();
    SyncTransforms();
    const auto t1 = Clock::now();
    b2world_->SetContinuousPhysics(awakeSolid_ || woken_);
    woken_ = false;
    b2world_->Step(Time::kFixedDeltaTime, kVelocityIterations, kPositionIterations);
    const auto t2 = Clock::now();
    WriteBack();
    const auto t3 = Clock::now();
    ApplyContactNotes();
    OwnOverlaps();
    Diff();
    const auto t4 = Clock::now();
    Dispatch();
    const auto t5 = Clock::now();
    profile_ = {seconds(t0, t1), seconds(t1, t2), seconds(t2, t3), seconds(t3, t4),
                seconds(t4, t5)};
}

void Physics2D::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input) unloading_ = false;
}

// The scene's colliders are about to go all at once: their pairs end without exits.
void Physics2D::OnSceneUnloading() {
    unloading_ = true;
    ++unloads_;
    NewEpoch();
}

// ---------------------------------------------------------------- queries

bool Physics2D::Queryable(const ShapeRec& s, uint32_t layerMask) const {
    const int layer = s.object->layer();
    return s.id != 0 && layer != kIgnoreRaycastLayer && ((layerMask >> layer) & 1u) &&
           s.object->activeInHierarchy();
}

bool Physics2D::ColliderContains(const Collider2D& c, Vec2 point) {
    if (c.slot_ == kNone) return false;
    SyncTransforms();
    if (c.slot_ == kNone) return false;
    const ShapeRec& s = shapes_[c.slot_];
    return s.fixture && bodies_[s.body].body->IsEnabled() &&
           s.fixture->TestPoint({point.x, point.y});
}

namespace {

// Position in the draw order: sibling indices from the root down.
void DrawPath(const World& world, const GameObject& o, std::vector<int>& out) {
    out.clear();
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        const auto& list = t->parent() ? t->parent()->children() : world.roots();
        auto it = std::find(list.begin(), list.end(), t);
        out.push_back(static_cast<int>(it - list.begin()));
    }
    std::reverse(out.begin(), out.end());
}

}  // namespace

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, uint32_t layerMask) {
    SyncTransforms();
    const b2Vec2 p(point.x, point.y);
    b2AABB box;
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    std::vector<b2Fixture*> found;
    CollectFixtures cb(found);
    b2world_->QueryAABB(&cb, box);
    struct Entry {
        uint32_t slot;
        std::vector<int> path;
    };
    std::vector<Entry> inside;
    for (b2Fixture* f : found) {
        const uint32_t sh = SlotOf(f);
        if (!Queryable(shapes_[sh], layerMask) || !f->TestPoint(p)) continue;
        Entry e{sh, {}};
        DrawPath(world_, *shapes_[sh].object, e.path);
        inside.push_back(std::move(e));
    }
    // Topmost first; colliders of one object in the order they were added.
    std::sort(inside.begin(), inside.end(), [this](const Entry& x, const Entry& y) {
        if (x.path != y.path) return y.path < x.path;
        return shapes_[x.slot].id < shapes_[y.slot].id;
    });
    std::vector<Collider2D*> out;
    out.reserve(inside.size());
    for (const Entry& e : inside) out.push_back(shapes_[e.slot].collider);
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask) {
    std::vector<Collider2D*> all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<RaycastHit2D> Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance,
                                             uint32_t layerMask) {
    std::vector<RaycastHit2D> hits;
    for (Collider2D* c : OverlapPointAll(origin, layerMask)) hits.push_back({c, origin, {}, 0});
    const Vec2 dir = direction.Normalized();
    if (!(distance > 0) || dir == Vec2{}) return hits;
    const b2Vec2 p1(origin.x, origin.y);
    const b2Vec2 p2(origin.x + dir.x * distance, origin.y + dir.y * distance);
    if (b2DistanceSquared(p1, p2) <= 0) return hits;
    std::vector<RayHit> found;
    CollectRayHits cb(found);
    b2world_->RayCast(&cb, p1, p2);
    std::sort(found.begin(), found.end(),
              [](const RayHit& x, const RayHit& y) { return x.fraction < y.fraction; });
    const size_t containers = hits.size();
    for (const RayHit& h : found) {
        const ShapeRec& s = shapes_[SlotOf(h.fixture)];
        if (!Queryable(s, layerMask)) continue;
        bool already = false;
        for (size_t i = 0; i < containers && !already; ++i)
            already = hits[i].collider == s.collider;
        if (already) continue;
        hits.push_back(
            {s.collider, {h.point.x, h.point.y}, {h.normal.x, h.normal.y}, h.fraction * distance});
    }
    return hits;
}

}  // namespace clover
