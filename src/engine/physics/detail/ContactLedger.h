#pragma once
// The pairs of shapes that touch or overlap, and the callbacks they make: the contact rules of
// Physics2D (see Physics2D.h) live here. A pair is tracked while Box2D has a touching contact
// for it or the ledger's own overlap test finds it (kinematic with static or kinematic, which
// Box2D never pairs); each step's diff makes its exits, enters and stays, and Dispatch delivers
// them in that order to the components that override the callback.

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/detail/Records.h"

namespace clover {

class World;

namespace detail {

class ContactLedger {
  public:
    ContactLedger(World& world, b2World& box2d, Records& records);
    ContactLedger(const ContactLedger&) = delete;
    ContactLedger& operator=(const ContactLedger&) = delete;

    // Box2D's begin and end notes, taken inside its step (and when contacts go outside it).
    void NoteContact(uint32_t a, uint32_t b, bool begin);
    // Box2D's filter, and the own overlap tests': whether the shapes' layers meet in the
    // project's layer matrix.
    bool LayersMeet(uint32_t a, uint32_t b) const;
    // The shape at `slot` moved or changed: its own overlaps are tested again at the next step.
    void MarkMoved(uint32_t slot);

    // A shape registered at `slot`.
    void ShapeAdded(uint32_t slot);
    // Who hears the shape may have changed (it was attached or detached).
    void ListenersChanged(uint32_t slot);
    // The shape's trigger flag changed (its record already says so).
    void TriggerChanged(uint32_t slot);
    // The shape at `slot` leaves: its pairs end now, and those that reported a trigger enter hear
    // their exit at once (none while the scene unloads). `bodyObject` is the body's object it had.
    // Its record is cleared and freed by the caller in between; see ExitsNow.
    struct ExitNote {
        Ref<Collider2D> partner;
        Ref<GameObject> partnerBody;
    };
    std::vector<ExitNote> EndPairs(uint32_t slot);
    void ShapeGone(uint32_t slot);
    void ExitsNow(Collider2D& leaving, const Ref<GameObject>& leavingBody,
                  const std::vector<ExitNote>& exits);

    // The step: Box2D's notes and the own overlap tests into pairs, and the diff into events.
    void Update();
    // The events' callbacks.
    void Dispatch();

    // The scene's colliders are about to go all at once: their pairs end without exits.
    void SceneUnloading();
    // A new frame or step: colliders that leave from now on make exits again.
    void SceneSettled() { unloading_ = false; }

    size_t PairCount() const { return livePairs_; }

  private:
    using Callback = void (Component::*)(Collider2D&);
    static constexpr int kEarSlots = 2;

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
    struct StayEvent {
        uint32_t pair, idA, idB;
        bool trigger;
    };
    struct Hook {
        Callback fn;
        uint8_t bit;
    };
    struct ContactNote {
        uint32_t a, idA, b, idB;
        bool begin;
    };
    // Who hears a shape's callbacks, one cache line per shape: which callbacks anyone on the
    // collider's object or its body's object overrides, and up to kEarSlots of those components
    // (the object's first, then the body object's from `bodyFrom` on), as of `version` (the
    // world's component version; 0: to be worked out).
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

    static Hook HookOf(EventKind kind);
    static Hook StayHook(bool trigger);

    uint32_t FindPair(uint32_t a, uint32_t b) const;
    uint32_t FindOrAddPair(uint32_t a, uint32_t b);
    void RemovePair(uint32_t pair);
    void ApplyContactNotes();
    void OwnOverlaps();
    void Diff();

    void DispatchEvent(const Event& e);
    void DispatchStay(const StayEvent& s);
    void KeepPairEar(uint32_t pair, bool trigger);
    // Moves epoch_ on when the world's components or live objects changed since it last looked.
    void NoteWorldChanges();
    void NewEpoch();
    bool PairAlive(const Event& e) const;
    uint8_t Hears(uint32_t slot);
    // The ear's listeners that override `bit`, into `listeners`; split, count and live as
    // DeliverSide takes them.
    static void FillSide(const Ear& e, uint8_t bit, Component** listeners, uint8_t& split,
                         uint8_t& count, uint8_t& live);
    // One side's listeners hear `fn`, in order: listeners[0, split) on objects[0] (the
    // collider's), the rest up to `count` on objects[1] (its body's); bit i of `live`: objects[i]
    // heard when the list was made. False when the rest of the event is dropped (the pair ended,
    // or the scene is unloading). From `from` > 0: the caller made the calls before it, and the
    // last of them changed something since the world's live version was `liveBefore`.
    bool DeliverSide(Component* const* listeners, GameObject* const* objects, int split, int count,
                     unsigned live, Collider2D& other, Callback fn, const Event& pair, int from,
                     uint32_t liveBefore);
    // One side of an event: the shape's listeners that override the callback hear it.
    bool Deliver(uint32_t slot, Collider2D& other, Callback fn, uint8_t hook, const Event& pair);
    // `self` and `body` (the engine's own components there) are skipped without being touched.
    // `pair`: stop when it ends (nullptr for exits). False when the rest is dropped.
    bool ToObject(GameObject* o, Collider2D& other, Callback fn, uint8_t hook,
                  const Component* self, const Component* body, const Event* pair);

    World& world_;
    b2World& box2d_;
    Records& r_;
    std::vector<Pair> pairs_;
    std::vector<PairEar> pairEars_;  // by pair slot
    std::vector<PairObjects> pairObjects_;
    std::vector<uint32_t> freePairs_;
    size_t livePairs_ = 0;
    std::vector<Ear> ears_;        // by shape slot
    std::vector<uint32_t> moved_;  // shapes whose kinematic/static overlaps must be tested again
    std::vector<ContactNote> notes_;
    std::vector<Event> exits_, enters_;
    std::vector<StayEvent> stays_;
    std::vector<b2Fixture*> scratchFixtures_;
    // Moves on whenever something that decides who hears a pair may have changed: a component
    // added or removed, an object switched on or off, a shape attached, detached or removed.
    uint32_t epoch_ = 1;
    uint32_t seenComponents_ = 0, seenLive_ = 0;
    bool unloading_ = false;
    // Objects and components are freed only when a scene unloads (or at the end of the frame,
    // never during a callback): callbacks check this count instead of a handle per call.
    uint32_t unloads_ = 0;
};

}  // namespace detail
}  // namespace clover
