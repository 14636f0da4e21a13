#pragma once
// Keeps Box2D's bodies and fixtures in step with the components and their transforms. The
// transform is the truth: before each step Sync pushes what moved or changed to Box2D (a body
// per Body2D, a fixed body per static collider, fixtures rebuilt when a collider's size, scale or
// layer changes), and after it WriteBack puts the moving bodies' poses into their transforms.
// Box2D does not wake bodies that are moved, or moved into, so the sync does.

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/detail/Records.h"

namespace clover {

class World;

namespace detail {

class ContactLedger;

class BodySync {
  public:
    BodySync(World& world, b2World& box2d, Records& records, ContactLedger& ledger);
    BodySync(const BodySync&) = delete;
    BodySync& operator=(const BodySync&) = delete;

    void AddBody(Body2D& body);
    void RemoveBody(Body2D& body);
    void BodyTypeChanged(Body2D& body);
    void BodySimulatedChanged(Body2D& body);
    // A shape registered at `slot`: it is attached to its body at the next sync.
    void ShapeAdded(uint32_t slot);
    // The shape leaves: its fixture goes, and a static collider's body with it.
    void Detach(uint32_t slot);
    // Its size changed: the fixture is rebuilt at the next sync.
    void MarkDirty(uint32_t slot);
    void TriggerChanged(uint32_t slot);
    // The live body that `collider` belongs to (nearest on its object or an ancestor), or kNone.
    uint32_t ResolveBody(const Collider2D& collider) const;
    // Every body wakes (gravity changed).
    void WakeAll();
    // Something may have woken a body: the next step looks at every body.
    void NoteWake() { woken_ = true; }

    // Brings Box2D up to date with the transforms.
    void Sync();
    // Box2D's continuous collision only acts on an awake body with a solid fixture: whether the
    // coming step may have one (or something woke a body since the last step). Clears the wake.
    bool TakeContinuous();
    // Moving bodies -> their transforms, after the step.
    void WriteBack();

  private:
    // The per-step checks walk these small dense arrays, not the records. A move of the transform
    // or of any ancestor, and a new parent, show as a new world version of the transform.
    struct SyncEntry {
        Transform* transform;
        uint32_t version;  // the transform's world version when Box2D last matched it
        uint32_t rec;
        uint32_t childShapes;  // shapes on descendants of the body's object
    };
    struct MovingEntry {
        b2Body* body;
        uint32_t rec;
    };

    uint32_t NewBodyRec();
    void FreeBodyRec(uint32_t rec);
    void CreateB2Body(uint32_t rec, const Body2D* owner);
    void Attach(uint32_t shape);
    void BuildFixture(uint32_t shape);
    void DestroyFixture(uint32_t shape);
    void Flush();
    void PushPose(uint32_t rec);
    void CheckChildShape(uint32_t shape);
    static void Remember(SyncEntry& e);
    void WakeContacts(b2Body* body);
    void WakeAround(b2Fixture* fixture);

    b2World& box2d_;
    Records& r_;
    ContactLedger& ledger_;
    std::vector<SyncEntry> sync_;
    std::vector<MovingEntry> moving_;
    // Whether the layer matrix keeps any two layers apart; if not, a layer change cannot change a
    // contact and layers are not watched on every step.
    bool layersMatter_ = false;
    std::vector<SlotId> toAttach_;
    std::vector<Ref<Body2D>> newBodies_;
    std::vector<SlotId> dirty_;  // shapes whose fixture must be rebuilt
    std::vector<b2Fixture*> scratchFixtures_;
    bool awakeSolid_ = true;
    bool woken_ = true;
};

}  // namespace detail
}  // namespace clover
