#pragma once
// Keeps Box2D's bodies and fixtures in step with the components and their transforms. The
// transform is the truth: before each step Sync pushes what moved or changed to Box2D (a body
// per Body2D, a fixed body per static collider, fixtures rebuilt when a collider's size, scale or
// layer changes), and after it WriteBack puts the moving bodies' poses into their transforms.
// Box2D does not wake bodies that are moved, or moved into, so the sync does.
//
// Box2D's positions are in the physics frame: the world's axes, moved by the world position of
// the frame object (a scroll view's content) when there is one. A body below the frame object
// keeps its Box2D pose when the frame object moves (its pose is composed from the frame object
// down, so it is the same to the bit); only bodies outside it are moved then.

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

    // The object whose world position is the physics frame's origin (nullptr: the world's own);
    // every body is placed again at the next sync when it changes.
    void SetFrame(GameObject* frame);
    const GameObject* frame() const { return frame_.Get(); }
    // World position -> physics frame, and back.
    Vec2 ToFrame(Vec2 world) const { return world - origin_; }
    Vec2 FromFrame(Vec2 p) const { return p + origin_; }

    // Brings Box2D up to date with the transforms.
    void Sync();
    // Box2D's continuous collision only acts on an awake body with a solid fixture: whether the
    // coming step may have one (or something woke a body since the last step). Clears the wake.
    bool TakeContinuous();
    // Moving bodies -> their transforms, after the step.
    void WriteBack();
    // Checks the records, the dense lists and the fixtures against each other and that every
    // body's and collider's component is live (after a sync); a fault stops the program
    // (CLOVER_ASSERT).
    void Validate() const;

  private:
    // The per-step checks walk these small dense arrays, not the records. A move of the transform
    // or of any ancestor, and a new parent, show as a new world version of the transform.
    struct SyncEntry {
        Transform* transform;
        uint32_t version;  // the transform's world version when Box2D last matched it
        uint32_t rec;
        uint32_t childShapes;  // shapes on descendants of the body's object
        bool inFrame;          // below the frame object (or it) when last placed
        // Below the frame object: the sum of the local versions from the transform up to it.
        // Any move, turn, scale or new parent on the way bumps one of them; unchanged, the
        // pose in the frame is too, whatever else moved (the frame object itself, above it).
        uint64_t chain;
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
    // Gives Box2D the body's pose; a body that moved or changed scale marks its shapes moved.
    void PushPose(uint32_t rec);
    struct FramePose;
    FramePose PoseInFrame(const Transform& t) const;
    uint64_t ChainInFrame(const Transform& t) const;
    // The frame object moved or changed: which bodies must be placed again this sync.
    void FollowFrame();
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
    World& world_;
    Ref<GameObject> frame_;
    const Transform* frameTransform_ = nullptr;  // of frame_ when last followed
    Vec2 origin_{};                              // its world position then
    Affine2 axes_;                               // and its world matrix without the move
    bool placeAll_ = false;                      // every body is placed again (a new frame)
    bool placeOutside_ = false;                  // the bodies outside the frame are (it moved)
    uint64_t parentChanges_ = 0;                 // the world's count when the sync last looked
};

}  // namespace detail
}  // namespace clover
