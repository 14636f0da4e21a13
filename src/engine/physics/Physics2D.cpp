/*
 * Runs a Box2D world for the game by passing the work to a ledger of pairs, a transform sync and a
 * query helper, which share the b2World and one set of records. A collider's slot is its index
 * into the shape records, and kNone marks a collider that is not in physics. Box2D's callbacks
 * only leave notes in the ledger, which the step turns into a pair update and then a dispatch to
 * components. Queries sync the transforms first, then work in the moving frame's coordinates.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <chrono>

#include "engine/core/Assert.h"
#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/detail/BodySync.h"
#include "engine/physics/detail/ContactLedger.h"
#include "engine/physics/detail/Queries.h"
#include "engine/physics/detail/Records.h"

namespace clover {

using detail::kNone;
using detail::SlotOf;

// Box2D calls these inside its step (and when contacts go, outside it). They only take notes.
class Physics2D::Hooks : public b2ContactListener, public b2ContactFilter {
  public:
    explicit Hooks(detail::ContactLedger& ledger) : ledger_(ledger) {}
    void BeginContact(b2Contact* c) override { Note(c, true); }
    void EndContact(b2Contact* c) override { Note(c, false); }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return ledger_.LayersMeet(SlotOf(a), SlotOf(b));
    }

  private:
    void Note(b2Contact* c, bool begin) {
        ledger_.NoteContact(SlotOf(c->GetFixtureA()), SlotOf(c->GetFixtureB()), begin);
    }
    detail::ContactLedger& ledger_;
};

// Members are built in the header's declaration order, and the helpers take references to the
// objects built before them, so reordering the fields there would pass on objects that do not
// exist yet.
Physics2D::Physics2D(World& world)
    : world_(world),
      b2world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))),
      records_(std::make_unique<detail::Records>()),
      ledger_(std::make_unique<detail::ContactLedger>(world, *b2world_, *records_)),
      sync_(std::make_unique<detail::BodySync>(world, *b2world_, *records_, *ledger_)),
      queries_(std::make_unique<detail::Queries>(world, *b2world_, *records_)),
      hooks_(std::make_unique<Hooks>(*ledger_)) {
    b2world_->SetContactListener(hooks_.get());
    b2world_->SetContactFilter(hooks_.get());
    b2world_->SetAutoClearForces(false);
}

// Box2D holds plain pointers to the hooks, and default member destruction would free the hooks
// before the world. Detaching them and resetting the world first lets it go while the ledger and
// records still exist.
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
    // Box2D applies no gravity to sleeping bodies, so without this a resting body would ignore the
    // new value.
    sync_->WakeAll();
}

size_t Physics2D::PairCount() const {
    return ledger_->PairCount();
}

b2World& Physics2D::box2d() {
    // The caller may wake or move bodies through the reference, so a wake is noted in advance.
    sync_->NoteWake();
    return *b2world_;
}

void Physics2D::NoteWake() {
    sync_->NoteWake();
}

// ---------------------------------------------------------------- bodies and colliders

void Physics2D::AddBody(Body2D& b) {
    sync_->AddBody(b);
}

void Physics2D::RemoveBody(Body2D& b) {
    sync_->RemoveBody(b);
}

void Physics2D::BodyTypeChanged(Body2D& b) {
    sync_->BodyTypeChanged(b);
}

void Physics2D::BodySimulatedChanged(Body2D& b) {
    sync_->BodySimulatedChanged(b);
}

void Physics2D::AddCollider(Collider2D& c) {
    if (c.slot_ != kNone) return;
    detail::Records& r = *records_;
    uint32_t slot;
    // The slot freed last is reused first: after slots 3 and 5 are freed in that order, the next
    // collider gets 5, then 3, and after that the array grows.
    if (!r.freeShapes.empty()) {
        slot = r.freeShapes.back();
        r.freeShapes.pop_back();
    } else {
        slot = static_cast<uint32_t>(r.shapes.size());
        r.shapes.emplace_back();
    }
    detail::ShapeRec& s = r.shapes[slot];
    s = detail::ShapeRec{};
    s.collider = &c;
    s.object = &c.gameObject();
    // A reused slot gets a new id, which tells its new occupant from the old one. A counter that
    // wraps to 0 moves on to 1.
    s.id = r.nextId++;
    if (r.nextId == 0) r.nextId = 1;
    s.layer = s.object->layer();
    s.trigger = c.isTrigger_;
    c.slot_ = slot;
    ledger_->ShapeAdded(slot);
    sync_->ShapeAdded(slot);
}

void Physics2D::RemoveCollider(Collider2D& c) {
    if (c.slot_ == kNone) return;
    const uint32_t slot = c.slot_;
    // Cleared first, so a nested removal of the same collider returns early.
    c.slot_ = kNone;
    detail::Records& r = *records_;
    // Copied out because the record is wiped before the exits are reported.
    Ref<GameObject> bodyObject = r.shapes[slot].bodyObject;
    sync_->Detach(slot);
    std::vector<detail::ContactLedger::ExitNote> exits = ledger_->EndPairs(slot);
    r.shapes[slot] = detail::ShapeRec{};
    ledger_->ShapeGone(slot);
    r.freeShapes.push_back(slot);
    // Last, because exit callbacks may add or remove colliders; by now the slot is free and
    // nothing here still refers to the records.
    ledger_->ExitsNow(c, bodyObject, exits);
}

void Physics2D::ColliderShapeChanged(Collider2D& c) {
    if (c.slot_ != kNone) sync_->MarkDirty(c.slot_);
}

void Physics2D::ColliderTriggerChanged(Collider2D& c) {
    if (c.slot_ == kNone) return;
    records_->shapes[c.slot_].trigger = c.isTrigger_;
    ledger_->TriggerChanged(c.slot_);
    sync_->TriggerChanged(c.slot_);
}

Body2D* Physics2D::BodyFor(const Collider2D& c) const {
    uint32_t rec = sync_->ResolveBody(c);
    return rec == kNone ? nullptr : records_->bodies[rec].owner;
}

// ---------------------------------------------------------------- the step

void Physics2D::SetFrame(GameObject* frame) {
    sync_->SetFrame(frame);
}

const GameObject* Physics2D::frame() const {
    return sync_->frame();
}

void Physics2D::SyncTransforms() {
    sync_->Sync();
}

// The order matters: transforms go in before Box2D steps, and results are written back before the
// pairs are updated and dispatched, so callbacks see the places bodies moved to.
void Physics2D::FixedStep() {
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<float>(b - a).count();
    };
    ledger_->SceneSettled();
    const auto t0 = Clock::now();
    sync_->Sync();
    const auto t1 = Clock::now();
    b2world_->SetContinuousPhysics(sync_->TakeContinuous());
    b2world_->Step(Time::kFixedDeltaTime, kVelocityIterations, kPositionIterations);
    const auto t2 = Clock::now();
    sync_->WriteBack();
    const auto t3 = Clock::now();
    ledger_->Update();
    const auto t4 = Clock::now();
#if CLOVER_ASSERTS_ON
    Validate();
#endif
    ledger_->Dispatch();
    const auto t5 = Clock::now();
    profile_ = {seconds(t0, t1), seconds(t1, t2), seconds(t2, t3), seconds(t3, t4),
                seconds(t4, t5)};
}

void Physics2D::Validate() const {
#if CLOVER_ASSERTS_ON
    sync_->Validate();
    ledger_->Validate();
#endif
}

void Physics2D::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input) ledger_->SceneSettled();
}

void Physics2D::OnSceneUnloading() {
    ledger_->SceneUnloading();
}

// ---------------------------------------------------------------- queries

bool Physics2D::ColliderContains(const Collider2D& c, Vec2 point) {
    if (c.slot_ == kNone) return false;
    SyncTransforms();
    // Checked again so that a collider that left physics during the sync gives false instead of
    // kNone being used as an index.
    if (c.slot_ == kNone) return false;
    return queries_->Contains(c.slot_, sync_->ToFrame(point));
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, uint32_t layerMask) {
    SyncTransforms();
    return queries_->OverlapPointAll(sync_->ToFrame(point), layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask) {
    std::vector<Collider2D*> all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<RaycastHit2D> Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance,
                                             uint32_t layerMask) {
    SyncTransforms();
    // Only the origin is converted: the frame shares the world's axes and differs by a shift, so
    // direction and distance hold in both.
    std::vector<RaycastHit2D> hits =
        queries_->Raycast(sync_->ToFrame(origin), direction, distance, layerMask);
    // A container hit returns the caller's exact origin, with no rounding from the trip through
    // the frame. Other points are shifted back: with the frame at (10, 0), a hit at (5, 3) becomes
    // (15, 3). Zero distance alone does not mark a container; the normal must be zero too.
    for (RaycastHit2D& h : hits)
        h.point = h.distance == 0 && h.normal == Vec2{} ? origin : sync_->FromFrame(h.point);
    return hits;
}

}  // namespace clover
