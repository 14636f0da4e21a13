/*
 * Plays a place forward to rest by alternating between two sources of work: components, whose
 * Settle may start tweens, and tweens, whose callbacks may give components something new to do.
 * Each round gathers the components under the non-persistent roots, settles them, then gives the
 * Tweens service a test that picks owners belonging to the place. A round in which no tween ran
 * ends the loop.
 */
#include "engine/save/PlaceSettler.h"

#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace clover {

namespace {

// Persistence is read from the topmost ancestor, so a child of a surviving root counts as
// surviving with it.
bool InPlace(const GameObject& o) {
    const Transform* t = &o.transform();
    while (t->parent()) t = t->parent();
    return !t->gameObject().persistent() && !o.destroyPending();
}

}  // namespace

int PlaceSettler::Settle(World& world) {
    Tweens* tweens = world.GetService<Tweens>();
    int busy = 0;
    for (int round = 0; round < kRounds; ++round) {
        // The place's own objects (not a scene being built to follow it); components made by a
        // Settle wait for the next round.
        std::vector<Ref<Component>> components;
        std::function<void(GameObject&)> walk = [&](GameObject& o) {
            if (o.destroyPending()) return;
            for (const auto& c : o.components()) components.emplace_back(c.get());
            for (Transform* child : o.transform().children()) walk(child->gameObject());
        };
        for (Transform* r : std::vector<Transform*>(world.roots()))
            if (!r->gameObject().persistent()) walk(r->gameObject());
        // The list holds Refs because one component's Settle may destroy another; a Ref that no
        // longer resolves is skipped.
        for (const Ref<Component>& c : components)
            if (Component* live = c.Get()) live->Settle();
        const int ran = tweens ? tweens->Settle([](const Entity& owner) {
            if (const auto* o = dynamic_cast<const GameObject*>(&owner)) return InPlace(*o);
            if (const auto* c = dynamic_cast<const Component*>(&owner))
                return InPlace(c->gameObject());
            return false;
        })
                               : 0;
        if (ran == 0) break;
        ++busy;
    }
    return busy;
}

}  // namespace clover
