#pragma once
// The 2D physics of a world, on Box2D 2.4. Before each fixed step it pushes the transforms that
// changed to their bodies, steps Box2D, writes moving bodies back to their transforms, and then
// reports the step's overlaps to the components of both colliders' objects (and of the body's
// object when the body sits on an ancestor):
//   trigger enter / stay / exit  for pairs where at least one collider is a trigger,
//   collision enter / stay       for solid pairs (solid kinematic-static pairs included),
// only for pairs with at least one dynamic or kinematic body, and only for layers that meet in
// the project's layer matrix. Enter on the first step a pair overlaps, stay on every later step
// (asleep or not), exit on the first step it does not. A collider that is disabled, deactivated
// or destroyed (or whose body stops being simulated) ends its pairs: exit to both sides at once
// for the first three, on the next step for the last. Every component of an active object hears,
// enabled or not (so a disabled behaviour can switch itself on); an inactive object, or one being
// destroyed, hears nothing.
//
// The overlap set is kept here, not taken from Box2D's begin/end events alone: Box2D makes no
// contact between a kinematic and a static (or kinematic) body, lets kinematic bodies sleep,
// does not wake a body on SetTransform, ends contacts outside the step when a fixture is rebuilt
// or a body changes type, and has no per-fixture enable. So the set is made of Box2D's touching
// contacts plus this adapter's own overlap tests for kinematic and moved colliders, and a pair
// goes on unbroken through a fixture rebuild (rescale), a trigger flip or a body type change.
// After a trigger flip a pair reports stays of its new kind, without an enter; its exit (there is
// none for solid pairs) follows the kind it last reported.
//
// Callbacks run after the step, never inside Box2D; they may move, disable, create or destroy
// anything.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"

class b2World;
class b2Body;
class b2Fixture;

namespace clover {

class Body2D;
class Collider2D;
class Component;
class GameObject;
class Transform;
class World;

struct RaycastHit2D {
    Collider2D* collider =
        nullptr;         // valid until something is destroyed; do not keep across frames
    Vec2 point{};        // where the ray enters the shape; the origin for a container
    Vec2 normal{};       // zero for a container
    float distance = 0;  // world units from the origin; 0 for a container
};

class Physics2D : public Service {
  public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    // Queries never see this layer, whatever their mask.
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit Physics2D(World& world);
    ~Physics2D() override;
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    // World units per second squared; (0, -9.81) to start with.
    Vec2 gravity() const;
    void SetGravity(Vec2 g);

    // The point pick: every collider hit by the ray from `origin` along `direction` for `distance`
    // world units. Colliders that contain the origin come first, the one drawn on top first (draw
    // order: depth-first child order over the roots; a later sibling and its subtree over an
    // earlier one, a child over its parent); then the others in ray order. Triggers count; disabled
    // colliders, inactive objects, non-simulated bodies and layer 2 never do.
    std::vector<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance,
                                      uint32_t layerMask = kAllLayers);
    // The colliders that contain `point`, topmost first.
    std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask = kAllLayers);
    // The topmost collider that contains `point`, or nullptr.
    Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = kAllLayers);

    // Brings Box2D up to date with the transforms now. Each step and each query does this first.
    void SyncTransforms();

    void FixedStep() override;
    void OnPhase(FramePhase phase) override;
    void OnSceneUnloading() override;

    // Pairs being tracked now (touching or overlapping).
    size_t PairCount() const { return livePairs_; }
    // Where the last step's time went, in seconds.
    struct StepProfile {
        float sync = 0;       // transforms -> bodies (and fixtures rebuilt)
        float box2d = 0;      // Box2D's Step
        float writeBack = 0;  // bodies -> transforms
        float pairs = 0;      // contact notes, own overlap tests, the diff
        float dispatch = 0;   // the callbacks
    };
    const StepProfile& profile() const { return profile_; }
    // Box2D itself: for measurements and tools. Game code goes through the components. (The
    // adapter never applies forces, so the world keeps no force clearing; whoever applies one
    // here clears it.)
    b2World& box2d() {
        woken_ = true;
        return *b2world_;
    }
    // Something may have woken a body (Body2D's setters): the next step looks at every body.
    void NoteWake() { woken_ = true; }

    // ---- For Body2D and Collider2D
    void AddBody(Body2D& body);
    void RemoveBody(Body2D& body);
    void BodyTypeChanged(Body2D& body);
    void BodySimulatedChanged(Body2D& body);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    void ColliderShapeChanged(Collider2D& collider);
    void ColliderTriggerChanged(Collider2D& collider);
    // The live body that `collider` belongs to (nearest on its object or an ancestor), or nullptr.
    Body2D* BodyFor(const Collider2D& collider) const;
    bool ColliderContains(const Collider2D& collider, Vec2 point);

  private:
    static constexpr uint32_t kNone = 0xffffffffu;
    class Hooks;  // Box2D's contact listener and filter

    // One b2Body: for a Body2D, or the fixed body of one static collider.
    struct BodyRec {
        b2Body* body = nullptr;
        Body2D* owner = nullptr;  // nullptr: the body of one static collider
        Transform* transform = nullptr;
        uint32_t sync = kNone;    // its entry in sync_
        uint32_t moving = kNone;  // its entry in moving_ (not for static bodies)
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
        std::vector<uint32_t> pairs;
    };
    // Who hears a shape's callbacks, one cache line per shape beside the records: which callbacks
    // anyone on the collider's object or its body's object overrides, and up to kEarSlots of
    // those components (the object's first, then the body object's from `bodyFrom` on), as of
    // `version` (the world's component version; 0: to be worked out).
    static constexpr int kEarSlots = 2;
    struct Ear {
        uint32_t version = 0;
        uint32_t id = 0;  // the shape's registration, kept current whatever `version`
        uint8_t hears = 0;
        uint8_t count = 0;  // kEarSlots + 1: too many to keep here
        uint8_t bodyFrom = 0;
        uint8_t hooks[kEarSlots] = {};
        // Whether the two objects hear at all (active, not being destroyed), as of `liveVersion`
        // (the world's).
        bool live[2] = {};
        uint32_t liveVersion = 0;
        GameObject* object = nullptr;
        GameObject* bodyObject = nullptr;
        Collider2D* collider = nullptr;
        Component* listeners[kEarSlots] = {};
    };
    struct Pair {
        uint32_t a = 0, b = 0;      // shape slots, a registered before b
        uint32_t idA = 0, idB = 0;  // 0: free pair slot
        bool box2d = false;         // Box2D has a touching contact for them
        bool own = false;  // our own test found them overlapping (kinematic with static/kinematic)
        bool entered = false;
        bool trigger = false;     // the kind last reported
        bool triggerNow = false;  // either collider is a trigger now
    };
    enum class EventKind : uint8_t {
        TriggerEnter,
        TriggerStay,
        TriggerExit,
        CollisionEnter,
        CollisionStay
    };
    struct Event {
        uint32_t a, idA, b, idB;
        EventKind kind;
    };
    struct Hook {
        void (Component::*fn)(Collider2D&);
        uint8_t bit;
    };
    static Hook HookOf(EventKind kind);
    static Hook StayHook(bool trigger);
    struct StayEvent {
        uint32_t pair, idA, idB;
        bool trigger;
    };
    // Who hears a pair's stays, worked out once and kept while nothing that decides it changes
    // (`stamp` against epoch_), so a steady stay is a few indirect calls. One cache line; the
    // objects, needed only when a callback switches something off, are kept apart.
    struct alignas(64) PairEar {
        uint32_t stamp = 0;  // 0: to be worked out
        bool trigger = false;
        bool kept = false;    // false: a side has too many listeners to keep; the general path
        bool steady = false;  // every listener's object heard when it was made
        uint8_t split[2] = {}, count[2] = {}, live[2] = {};
        Collider2D* colliders[2] = {};
        Component* listeners[2][kEarSlots] = {};
    };
    struct PairObjects {
        GameObject* objects[2][2] = {};
    };
    struct ContactNote {
        uint32_t a, idA, b, idB;
        bool begin;
    };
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
    struct SlotId {
        uint32_t slot, id;
    };
    struct ExitNote {
        Ref<Collider2D> partner;
        Ref<GameObject> partnerBody;
    };

    uint32_t NewBodyRec();
    void FreeBodyRec(uint32_t rec);
    void CreateB2Body(uint32_t rec, const Body2D* owner);
    uint32_t ResolveBody(const Collider2D& c) const;
    void Attach(uint32_t shape);
    void Detach(uint32_t shape);
    void BuildFixture(uint32_t shape);
    void DestroyFixture(uint32_t shape);
    void Flush();
    void PushPose(uint32_t rec);
    void CheckChildShape(uint32_t shape);
    void Remember(SyncEntry& e);
    void WriteBack();
    void MarkMoved(uint32_t shape);
    void MarkDirty(uint32_t shape);
    void WakeContacts(b2Body* body);
    void WakeAround(b2Fixture* fixture);

    uint32_t FindPair(uint32_t a, uint32_t b) const;
    uint32_t FindOrAddPair(uint32_t a, uint32_t b);
    void RemovePair(uint32_t pair);
    void ApplyContactNotes();
    void OwnOverlaps();
    void Diff();
    void Dispatch();
    void DispatchEvent(const Event& e);
    void DispatchStay(const StayEvent& s);
    void KeepPairEar(uint32_t pair, bool trigger);
    // The ear's listeners that override `bit`, into `listeners`; split, count and live as
    // DeliverSide takes them.
    static void FillSide(const Ear& e, uint8_t bit, Component** listeners, uint8_t& split,
                         uint8_t& count, uint8_t& live);
    // Moves epoch_ on when the world's components or live objects changed since it last looked.
    void NoteWorldChanges();
    void NewEpoch();
    bool PairAlive(const Event& e) const;
    // One side's listeners hear `fn`, in order: listeners[0, split) on objects[0] (the
    // collider's), the rest up to `count` on objects[1] (its body's); bit i of `live`: objects[i]
    // heard when the list was made. False when the rest of the event is dropped (the pair ended,
    // or the scene is unloading). From `from` > 0: the caller made the calls before it, and the
    // last of them changed something since the world's live version was `liveBefore`.
    bool DeliverSide(Component* const* listeners, GameObject* const* objects, int split, int count,
                     unsigned live, Collider2D& other, void (Component::*fn)(Collider2D&),
                     const Event& pair, int from, uint32_t liveBefore);
    // `self` and `body` (the engine's own components there) are skipped without being touched.
    // `pair`: stop when it ends (nullptr for exits). False when the rest is dropped.
    bool ToObject(GameObject* o, Collider2D& other, void (Component::*fn)(Collider2D&),
                  uint8_t hook, const Component* self, const Component* body, const Event* pair);
    uint8_t Hears(uint32_t slot);
    // One side of an event: the shape's listeners that override the callback hear it.
    bool Deliver(uint32_t slot, Collider2D& other, void (Component::*fn)(Collider2D&), uint8_t hook,
                 const Event& pair);
    void DeliverExitsNow(Collider2D& leaving, const Ref<GameObject>& leavingBody,
                         const std::vector<ExitNote>& exits);
    bool IsKinematic(const ShapeRec& s) const;
    bool Queryable(const ShapeRec& s, uint32_t layerMask) const;

    World& world_;
    std::unique_ptr<b2World> b2world_;
    std::unique_ptr<Hooks> hooks_;
    std::vector<BodyRec> bodies_;
    std::vector<uint32_t> freeBodies_;
    std::vector<SyncEntry> sync_;
    std::vector<MovingEntry> moving_;
    // Whether the layer matrix keeps any two layers apart; if not, a layer change cannot change a
    // contact and layers are not watched on every step.
    bool layersMatter_ = false;
    std::vector<ShapeRec> shapes_;
    std::vector<Ear> ears_;  // by shape slot
    std::vector<uint32_t> freeShapes_;
    std::vector<Pair> pairs_;
    std::vector<uint32_t> freePairs_;
    size_t livePairs_ = 0;
    uint32_t nextId_ = 1;

    std::vector<SlotId> toAttach_;
    std::vector<Ref<Body2D>> newBodies_;
    std::vector<uint32_t> moved_;  // shapes whose kinematic/static overlaps must be tested again
    std::vector<SlotId> dirty_;    // shapes whose fixture must be rebuilt
    std::vector<ContactNote> notes_;
    std::vector<PairEar> pairEars_;  // by pair slot
    std::vector<PairObjects> pairObjects_;
    std::vector<Event> exits_, enters_;
    std::vector<StayEvent> stays_;
    // Moves on whenever something that decides who hears a pair may have changed: a component
    // added or removed, an object switched on or off, a shape attached, detached or removed.
    uint32_t epoch_ = 1;
    uint32_t seenComponents_ = 0, seenLive_ = 0;
    std::vector<b2Fixture*> scratchFixtures_;
    bool unloading_ = false;
    // Box2D's continuous collision only acts on an awake body with a solid fixture; it is switched
    // on for the steps that have one (or may have one: something woke a body since the last step).
    bool awakeSolid_ = true;
    bool woken_ = true;
    StepProfile profile_;
    // Objects and components are freed only when a scene unloads (or at the end of the frame,
    // never during a callback): callbacks check this count instead of a handle per call.
    uint32_t unloads_ = 0;

    friend class Body2D;
    friend class Collider2D;
};

}  // namespace clover
