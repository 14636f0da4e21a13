#include "engine/save/PlaceSettler.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace clover {

namespace {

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
        // Components made by a Settle wait for the next round.
        std::vector<Ref<Component>> components;
        world.ForEachComponent([&](Component& c) {
            if (InPlace(c.gameObject())) components.emplace_back(&c);
        });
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
