#include "game/PlaceKeeping.h"

#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/save/WorldSaver.h"
#include "engine/tween/Tweens.h"
#include "items/DragAndDropBrimlo.h"
#include "items/GroundDetect.h"
#include "items/GroundLimits.h"

namespace clover {

namespace {

// Faster than this (world units per second) an item is still on its way somewhere.
constexpr float kRestSpeed = 0.05f;

bool MovingItself(const GameObject& o, const DragAndDropBrimlo* dnd, const Tweens* tweens) {
    if (dnd && dnd->draggedObject.Get() == &o) return true;
    if (tweens && tweens->IsTweening(o.transform())) return true;
    if (const Body2D* body = o.GetComponent<Body2D>()) {
        Vec2 v = body->velocity();
        if (body->simulated() && std::hypot(v.x, v.y) > kRestSpeed) return true;
    }
    return false;
}

}  // namespace

PlaceSavePolicy PlaceKeeping::Policy(World& world) {
    PlaceSavePolicy p;
    p.keepsPlace = [](const GameObject& o) { return o.GetComponent<GroundDetect>() != nullptr; };
    // The manager with its drag-and-drop controller and ground area, the free items' parent and
    // the ground band's corners hold the place together.
    p.structure = [](World& w) {
        std::vector<const GameObject*> out;
        if (const DragAndDropBrimlo* d = w.FindObjectOfType<DragAndDropBrimlo>()) {
            out.push_back(&d->gameObject());
            out.push_back(d->ItemParent.Get());
        }
        if (const GroundLimits* g = w.FindObjectOfType<GroundLimits>()) {
            out.push_back(&g->gameObject());
            out.push_back(g->lowerLeft.Get());
            out.push_back(g->upperRight.Get());
        }
        return out;
    };
    // Loose items lie on the floor band, between its corners and not below its floor (they rest
    // higher only on a table, a shelf or where the scene put them).
    p.loose = [](World& w) {
        PlaceSavePolicy::Loose loose;
        const DragAndDropBrimlo* d = w.FindObjectOfType<DragAndDropBrimlo>();
        const GroundLimits* g = w.FindObjectOfType<GroundLimits>();
        if (!d || !d->ItemParent || !g || !g->lowerLeft || !g->upperRight) return loose;
        const Vec2 lower = g->lowerLeft->transform().position().xy();
        const Vec2 upper = g->upperRight->transform().position().xy();
        loose.parent = d->ItemParent.Get();
        loose.area = {{lower.x, lower.y}, {upper.x, std::numeric_limits<float>::max()}};
        return loose;
    };
    // Asked of every object of the place at each collect: the controller is looked for once, and
    // again only when the one found is gone or switched off.
    p.inMotion = [&world, found = Ref<DragAndDropBrimlo>()](const GameObject& o) mutable {
        if (!found || !found->gameObject().activeInHierarchy())
            found = world.FindObjectOfType<DragAndDropBrimlo>();
        const DragAndDropBrimlo* dnd = found.Get();
        const Tweens* tweens = world.GetService<Tweens>();
        // An item carried by a moving character moves with it.
        for (const Transform* t = &o.transform(); t; t = t->parent()) {
            const GameObject& g = t->gameObject();
            if (g.GetComponent<GroundDetect>() && MovingItself(g, dnd, tweens)) return true;
        }
        return false;
    };
    return p;
}

bool PlaceKeeping::IsPlace(World& world) {
    return world.FindObjectOfType<DragAndDropBrimlo>() != nullptr;
}

void PlaceKeeping::Install(World& world, WorldSaver::Writer writer) {
    world.AddService<WorldSaver>(
        world, Policy(world), [](World& w) { return IsPlace(w); }, writer);
}

}  // namespace clover
