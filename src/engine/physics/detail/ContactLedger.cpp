/*
 * Turns Box2D's contact notes and its own overlap tests into enter, stay and exit callbacks on
 * components. Notes and moved shapes pile up in queues; Update drains both into flags on the
 * pairs, and Diff compares those flags with what was last reported to fill the event lists that
 * Dispatch walks. Pairs, ears and shapes refer to each other by slot, and slots are reused, so
 * queued notes and events also carry registration ids that are compared before use. Callbacks can
 * change the world midway, so delivery works from copied or stamped listener lists and watches the
 * epoch and the unload count.
 */
#include "engine/physics/detail/ContactLedger.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/detail/CollectFixtures.h"

namespace clover::detail {

ContactLedger::ContactLedger(World& world, b2World& box2d, Records& records)
    : world_(world), box2d_(box2d), r_(records) {}

// Queues the note and touches no pair yet. The ids are stored beside the slots so that
// ApplyContactNotes can drop a note whose shape has left, or whose slot has gone to another shape,
// by the time it is applied.
void ContactLedger::NoteContact(uint32_t a, uint32_t b, bool begin) {
    notes_.push_back({a, r_.shapes[a].id, b, r_.shapes[b].id, begin});
}

bool ContactLedger::LayersMeet(uint32_t a, uint32_t b) const {
    return world_.project().LayersMeet(r_.shapes[a].layer, r_.shapes[b].layer);
}

void ContactLedger::MarkMoved(uint32_t sh) {
    ShapeRec& s = r_.shapes[sh];
    // Keeps a slot in moved_ at most once however often the shape moves; OwnOverlaps clears the
    // flag when it takes the slot up.
    if (s.queuedMoved) return;
    s.queuedMoved = true;
    moved_.push_back(sh);
}

// Fills in id and collider at once because PairAlive and DispatchEvent read them from the ear. The
// rest waits for Hears, which the zero version makes work it out.
void ContactLedger::ShapeAdded(uint32_t slot) {
    if (ears_.size() <= slot) ears_.resize(slot + 1);
    ears_[slot] = Ear{};
    ears_[slot].id = r_.shapes[slot].id;
    ears_[slot].collider = r_.shapes[slot].collider;
}

// Two caches have to be dropped: version 0 makes Hears rebuild this ear, and the new epoch makes
// the kept records of every pair stale, as their stamps no longer match.
void ContactLedger::ListenersChanged(uint32_t slot) {
    ears_[slot].version = 0;
    NewEpoch();
}

// Writes triggerNow alone. The kind last reported stays in `trigger`, and the difference between
// the two is what lets Diff end the old kind and begin the new one.
void ContactLedger::TriggerChanged(uint32_t slot) {
    for (uint32_t p : r_.shapes[slot].pairs)
        pairs_[p].triggerNow = r_.shapes[pairs_[p].a].trigger || r_.shapes[pairs_[p].b].trigger;
}

std::vector<ContactLedger::ExitNote> ContactLedger::EndPairs(uint32_t slot) {
    std::vector<ExitNote> exits;
    // A copy, because RemovePair swaps and pops entries in the shape's own list while this loop
    // runs.
    std::vector<uint32_t> pairs = r_.shapes[slot].pairs;
    for (uint32_t p : pairs) {
        const Pair& pr = pairs_[p];
        uint32_t other = pr.a == slot ? pr.b : pr.a;
        // A pair still waiting for its enter, or last reported as a collision, leaves without a
        // note. The partner is read before RemovePair below resets the pair.
        if (pr.entered && pr.trigger && !unloading_) {
            ExitNote n;
            n.partner = r_.shapes[other].collider;
            n.partnerBody = r_.shapes[other].bodyObject;
            exits.push_back(n);
        }
        RemovePair(p);
    }
    return exits;
}

// The cleared ear has id 0, so events already queued for this shape fail PairAlive. The new epoch
// tells a delivery in progress to make that check.
void ContactLedger::ShapeGone(uint32_t slot) {
    ears_[slot] = Ear{};
    NewEpoch();
}

void ContactLedger::Update() {
    // Both sources have to set their flags before Diff, which removes a pair that has neither.
    ApplyContactNotes();
    OwnOverlaps();
    Diff();
}

void ContactLedger::SceneUnloading() {
    unloading_ = true;
    // A count rather than a flag: loops in progress compare it with the value they started from,
    // so they still notice the unload after SceneSettled has reset unloading_.
    ++unloads_;
    NewEpoch();
}

// ---------------------------------------------------------------- pairs

uint32_t ContactLedger::FindPair(uint32_t a, uint32_t b) const {
    const std::vector<uint32_t>& la = r_.shapes[a].pairs;
    const std::vector<uint32_t>& lb = r_.shapes[b].pairs;
    // Each pair is listed under both of its shapes, so the shorter list is enough. A box with 2
    // pairs on a floor with 300 costs at most 2 looks.
    const bool useA = la.size() <= lb.size();
    const std::vector<uint32_t>& list = useA ? la : lb;
    const uint32_t other = useA ? b : a;
    for (uint32_t p : list) {
        const Pair& pr = pairs_[p];
        if (pr.a == other || pr.b == other) return p;
    }
    return kNone;
}

uint32_t ContactLedger::FindOrAddPair(uint32_t a, uint32_t b) {
    uint32_t p = FindPair(a, b);
    if (p != kNone) return p;
    if (!freePairs_.empty()) {
        p = freePairs_.back();
        freePairs_.pop_back();
    } else {
        // The three arrays share one index and must grow together. Growing may move them, so no
        // reference into them may be held across this call.
        p = static_cast<uint32_t>(pairs_.size());
        pairs_.emplace_back();
        pairEars_.emplace_back();
        pairObjects_.emplace_back();
    }
    // Stamp 0 never equals epoch_, so a reused slot cannot pass off the former pair's listeners as
    // its own. pairObjects_ needs no reset, since KeepPairEar fills it before marking a record
    // kept.
    pairEars_[p] = PairEar{};
    // The lower id becomes side A whichever way round the caller named the shapes: slot 7 with id
    // 12 and slot 3 with id 9 give a = 3, b = 7. Side A hears first.
    if (r_.shapes[b].id < r_.shapes[a].id) std::swap(a, b);
    Pair& pr = pairs_[p];
    pr = Pair{};
    pr.a = a;
    pr.b = b;
    pr.idA = r_.shapes[a].id;
    pr.idB = r_.shapes[b].id;
    pr.triggerNow = r_.shapes[a].trigger || r_.shapes[b].trigger;
    r_.shapes[a].pairs.push_back(p);
    r_.shapes[b].pairs.push_back(p);
    ++livePairs_;
    return p;
}

// Frees the slot without moving other pairs, so indices held elsewhere keep their meaning. The
// shapes' lists are unordered, which allows the swap with the last entry.
void ContactLedger::RemovePair(uint32_t p) {
    Pair& pr = pairs_[p];
    for (uint32_t sh : {pr.a, pr.b}) {
        std::vector<uint32_t>& list = r_.shapes[sh].pairs;
        auto it = std::find(list.begin(), list.end(), p);
        if (it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    }
    // Resetting idA to 0 marks the slot free for Diff, and makes a queued stay for it fail its id
    // check in DispatchStay.
    pr = Pair{};
    freePairs_.push_back(p);
    --livePairs_;
}

void ContactLedger::ApplyContactNotes() {
    for (const ContactNote& n : notes_) {
        if (r_.shapes[n.a].id != n.idA || r_.shapes[n.b].id != n.idB) continue;
        // Notes replay in order and the last one counts. For a pair already entered, an end
        // followed by a begin leaves box2d true, so Diff sees a stay; for a new pair, a begin
        // followed by an end leaves it false, and Diff removes the pair with no callback.
        if (n.begin) {
            pairs_[FindOrAddPair(n.a, n.b)].box2d = true;
        } else if (uint32_t p = FindPair(n.a, n.b); p != kNone) {
            pairs_[p].box2d = false;
        }
    }
    notes_.clear();
}

// Box2D makes contacts only where a dynamic body takes part; the kinematic-static and
// kinematic-kinematic pairs are tested here, again only for colliders that moved or changed.
void ContactLedger::OwnOverlaps() {
    std::vector<b2Fixture*>& found = scratchFixtures_;
    for (uint32_t sh : moved_) {
        // Cleared before the checks that skip the shape, or a skipped slot could not be queued
        // again.
        r_.shapes[sh].queuedMoved = false;
        if (r_.shapes[sh].id == 0) continue;
        // Forget the earlier results first; the query below sets the flag again for overlaps that
        // still hold. The checks that follow can therefore just skip a shape without a fixture or
        // with a disabled body, and Diff ends its pairs.
        for (uint32_t p : r_.shapes[sh].pairs) pairs_[p].own = false;
        const ShapeRec& s = r_.shapes[sh];
        if (!s.fixture) continue;
        const BodyRec& r = r_.bodies[s.body];
        if (!r.body->IsEnabled()) continue;
        // A body without an owner counts as static here. A shape that is neither static nor
        // kinematic is left to Box2D's contacts.
        const bool kin = r_.Kinematic(s), stat = r.owner == nullptr;
        if (!kin && !stat) continue;
        CollectFixtures cb(found);
        box2d_.QueryAABB(&cb, s.fixture->GetAABB(0));
        for (b2Fixture* f : found) {
            const uint32_t o = SlotOf(f);
            const ShapeRec& os = r_.shapes[o];
            if (o == sh || os.body == s.body) continue;
            const BodyRec& orr = r_.bodies[os.body];
            const bool okin = r_.Kinematic(os), ostat = orr.owner == nullptr;
            // Lets through kinematic with kinematic, and kinematic with static from either side.
            // Static with static is refused.
            if (!(kin && (okin || ostat)) && !(stat && okin)) continue;
            if (!LayersMeet(sh, o)) continue;
            // The query compares bounding boxes, which Box2D keeps slightly enlarged, so the
            // shapes themselves still have to be tested.
            if (!b2TestOverlap(s.fixture->GetShape(), 0, f->GetShape(), 0, r.body->GetTransform(),
                               orr.body->GetTransform()))
                continue;
            pairs_[FindOrAddPair(sh, o)].own = true;
        }
    }
    moved_.clear();
}

// Takes each live pair through its states: new pairs enter, entered ones stay, and pairs with
// neither flag end. An overlap lasting three steps gives enter, stay, stay, and then an exit at
// the next step if it was a trigger. Removing a pair inside the loop is fine, as its slot is freed
// and not erased.
void ContactLedger::Diff() {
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
            // Collisions have no exit event, so a solid pair that becomes a trigger goes straight
            // to its TriggerEnter.
            if (pr.trigger) exits_.push_back({pr.a, pr.idA, pr.b, pr.idB, EventKind::TriggerExit});
            pr.entered = false;
        }
        if (!pr.entered) {
            pr.entered = true;
            enters_.push_back({pr.a, pr.idA, pr.b, pr.idB,
                               trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter});
        } else {
            // Stays name the pair slot, which leads DispatchStay to the kept listeners. Exits name
            // the shapes instead, because their pair may be freed before they are delivered.
            stays_.push_back({p, pr.idA, pr.idB, trigger});
        }
        pr.trigger = trigger;
    }
}

ContactLedger::Hook ContactLedger::StayHook(bool trigger) {
    return trigger ? Hook{&Component::OnTriggerStay2D, ContactHook::TriggerStay}
                   : Hook{&Component::OnCollisionStay2D, ContactHook::CollisionStay};
}

ContactLedger::Hook ContactLedger::HookOf(EventKind kind) {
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
            // Leaves the switch for the return below, which also gives the function a result on
            // every path.
            break;
    }
    return StayHook(false);
}

// Returns the union of hooks on both objects and brings the ear up to date as a side effect.
// Deliver and KeepPairEar read the ear directly, so this has to be called before them.
uint8_t ContactLedger::Hears(uint32_t slot) {
    Ear& e = ears_[slot];
    const uint32_t version = world_.componentsVersion();
    if (e.version == version) return e.hears;
    const ShapeRec& s = r_.shapes[slot];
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
            // Gathered even for listeners that no longer fit, so the answer stays complete when
            // the list is not.
            e.hears |= hooks;
            if (e.count < kEarSlots) {
                e.listeners[e.count] = c.get();
                e.hooks[e.count] = hooks;
            }
            // Stops at kEarSlots + 1: with 2 slots, five listeners give a count of 3, which means
            // too many to keep, and the narrow counter cannot wrap.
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

// Looks at the shapes and not at the pair slot: an exit is delivered after Diff has freed its
// pair, yet it still holds while both shapes are registered under the same ids.
bool ContactLedger::PairAlive(const Event& e) const {
    return ears_[e.a].id == e.idA && ears_[e.b].id == e.idB;
}

void ContactLedger::NewEpoch() {
    // Stamp 0 is reserved for records to be worked out, so the wrapped counter restarts at 1. Old
    // stamps are wiped, as one left from the first epoch 1 would look current again.
    if (++epoch_ == 0) {
        epoch_ = 1;
        for (PairEar& pe : pairEars_) pe.stamp = 0;
    }
}

void ContactLedger::NoteWorldChanges() {
    const uint32_t components = world_.componentsVersion(), live = world_.liveVersion();
    if (components == seenComponents_ && live == seenLive_) return;
    seenComponents_ = components;
    seenLive_ = live;
    NewEpoch();
}

// Needs an ear with count at most kEarSlots, since a higher count would index past its arrays;
// callers check this first. With one listener on each object and bodyFrom 1, split is 1 and count
// 2 if both override the callback, but 0 and 1 if just the body's does.
void ContactLedger::FillSide(const Ear& e, uint8_t bit, Component** listeners, uint8_t& split,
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
bool ContactLedger::DeliverSide(Component* const* listeners, GameObject* const* objects, int split,
                                int count, unsigned liveParts, Collider2D& other, Callback fn,
                                const Event& pair, int from, uint32_t live) {
    const uint32_t unloads = unloads_;
    uint32_t epoch = epoch_;
    int i = from;
    int resumed = -1;  // the part the caller's last call was in
    if (from > 0) {
        if (!PairAlive(pair)) return false;
        // The caller's last call was listener from - 1. With split 1 and from 1 that is index 0,
        // on the collider's object; if that object has stopped hearing, the next listener to try
        // is at split.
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
            // False tells the caller to drop what remains of the event, the other side included.
            if (unloads != unloads_) return false;
            // The quick way on: a shape that leaves moves the epoch, so an unchanged epoch means
            // both shapes are still there and PairAlive need not be asked.
            if (epoch == epoch_ && live == world_.liveVersion()) continue;
            epoch = epoch_;
            if (!PairAlive(pair)) return false;
            if (live != world_.liveVersion()) {
                live = world_.liveVersion();
                if (!Hearing(objects[part])) break;
            }
        }
        // After a break this passes over the rest of the part, so the body's listeners start at
        // split.
        i = end;
    }
    return true;
}

// As ToObject for the collider's object and then its body's object, from the shape's ear.
bool ContactLedger::Deliver(uint32_t slot, Collider2D& other, Callback fn, uint8_t hook,
                            const Event& pair) {
    const uint32_t live = world_.liveVersion();
    Ear& ear = ears_[slot];
    if (ear.liveVersion != live) {
        ear.live[0] = Hearing(ear.object);
        ear.live[1] = Hearing(ear.bodyObject);
        ear.liveVersion = live;
    }
    // The ear holds too few of the listeners, so both objects' components are walked instead.
    if (ear.count > kEarSlots || ear.bodyFrom > kEarSlots) {
        const ShapeRec& s = r_.shapes[slot];
        // Taken out of the record before the first call, since a callback may change the record
        // before the body's object has its turn.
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
    // With `from` 0 no call has been made yet, so DeliverSide reads the live version itself and
    // ignores the last argument.
    return DeliverSide(listeners, objects, split, count, liveParts, other, fn, pair, 0, 0);
}

// Every component of an active object that is not being destroyed hears it, enabled or not, so
// that a disabled behaviour can switch itself on in response. Types that do not override the
// callback are passed over.
bool ContactLedger::ToObject(GameObject* o, Collider2D& other, Callback fn, uint8_t hook,
                             const Component* self, const Component* body, const Event* pair) {
    // True, because a missing or silent object ends nothing: the body's object and the other side
    // may still hear the event.
    if (!o || !o->activeInHierarchy() || o->destroyPending()) return true;
    const uint32_t unloads = unloads_;
    const auto& comps = o->components();
    const size_t n = comps.size();  // components added by a callback hear from the next step on
    // Indexed rather than iterated, as a callback that adds a component may make the vector
    // reallocate.
    for (size_t i = 0; i < n; ++i) {
        Component* c = comps[i].get();
        if (c == self || c == body || !(c->type().contactHooks & hook)) continue;
        (c->*fn)(other);
        if (unloads != unloads_ || (pair && !PairAlive(*pair))) return false;
        // This object hears no more, but the event goes on elsewhere, hence true.
        if (!o->activeInHierarchy() || o->destroyPending()) return true;
    }
    return true;
}

// An enter or exit, or a stay whose listeners are not kept: found through the shapes' ears.
void ContactLedger::DispatchEvent(const Event& e) {
    if (!PairAlive(e)) return;
    const Hook hook = HookOf(e.kind);
    // A stay that nobody on either side listens to costs nothing more.
    const bool hearA = Hears(e.a) & hook.bit;
    if (!hearA && !(Hears(e.b) & hook.bit)) return;
    // Both colliders are fetched before any callback runs, because side A's callbacks may reset or
    // move the ears.
    Collider2D* ca = ears_[e.a].collider;
    Collider2D* cb = ears_[e.b].collider;
    if (hearA && !Deliver(e.a, *cb, hook.fn, hook.bit, e)) return;
    // Asked again after side A: its callbacks may have ended the pair or changed who listens on
    // side B. Hears also refreshes the ear that Deliver reads.
    if (!PairAlive(e) || !(Hears(e.b) & hook.bit)) return;
    Deliver(e.b, *ca, hook.fn, hook.bit, e);
}

void ContactLedger::KeepPairEar(uint32_t p, bool trigger) {
    PairEar& pe = pairEars_[p];
    const Pair& pr = pairs_[p];
    const uint8_t bit = StayHook(trigger).bit;
    // The record starts as not kept but is stamped at once. If a side has too many listeners, the
    // early return leaves it so, and later stays take the general path without trying again until
    // the epoch moves.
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
    // Steady asks that each part with listeners has an object that hears. One listener on the
    // body's object (split 0, count 1) needs bit 2 of live; with live 1 the pair is not steady.
    for (int side = 0; side < 2; ++side)
        pe.steady = pe.steady && (!pe.split[side] || (pe.live[side] & 1)) &&
                    (pe.count[side] == pe.split[side] || (pe.live[side] & 2));
}

// A steady stay: the pair's kept listeners, side A then side B.
void ContactLedger::DispatchStay(const StayEvent& s) {
    const Pair& pr = pairs_[s.pair];
    // The pair ended since Diff, and its slot may already belong to another.
    if (pr.idA != s.idA || pr.idB != s.idB) return;
    const Event e{pr.a, pr.idA, pr.b, pr.idB,
                  s.trigger ? EventKind::TriggerStay : EventKind::CollisionStay};
    // Has to come before the stamp is compared, since it is what moves the epoch for components or
    // objects changed since the last stay.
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
    // The state before the first call; any difference after a call leaves the quick path.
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
            // k is the listener that caused the break and has already been called, so counting it
            // makes k the number of calls made. If the first of 2 changed something, DeliverSide
            // goes on from 1; if the last did, it makes no more calls but still tells whether the
            // pair is alive.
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

// Exits come before enters, so a pair that changed kind ends as the old before it begins as the
// new. The unload count is tested before each event, which drops the remaining lists once a
// callback unloads the scene.
void ContactLedger::Dispatch() {
    const uint32_t unloads = unloads_;
    for (const std::vector<Event>* list : {&exits_, &enters_})
        for (size_t i = 0; i < list->size() && unloads == unloads_; ++i) DispatchEvent((*list)[i]);
    for (size_t i = 0; i < stays_.size() && unloads == unloads_; ++i) DispatchStay(stays_[i]);
}

// Runs after the shape's record is cleared, so it works from the collider, the body handle and the
// notes instead of slots. For each partner the leaving side hears first, then the partner's, and
// the handles are checked again after each round of callbacks.
void ContactLedger::ExitsNow(Collider2D& leaving, const Ref<GameObject>& leavingBody,
                             const std::vector<ExitNote>& exits) {
    if (exits.empty()) return;
    Ref<Collider2D> self(&leaving);
    const Callback fn = &Component::OnTriggerExit2D;
    for (const ExitNote& n : exits) {
        if (!self) return;
        Collider2D* partner = n.partner.Get();
        if (!partner) continue;
        constexpr uint8_t exit = ContactHook::TriggerExit;
        // No pair is passed, as it was removed in EndPairs and PairAlive would have nothing to
        // compare.
        ToObject(&leaving.gameObject(), *partner, fn, exit, &leaving, nullptr, nullptr);
        if (!self || !n.partner) return;
        ToObject(leavingBody.Get(), *partner, fn, exit, nullptr, nullptr, nullptr);
        if (!self || !n.partner) return;
        ToObject(&partner->gameObject(), leaving, fn, exit, partner, nullptr, nullptr);
        if (!self || !n.partner) return;
        ToObject(n.partnerBody.Get(), leaving, fn, exit, nullptr, nullptr, nullptr);
    }
}

}  // namespace clover::detail
