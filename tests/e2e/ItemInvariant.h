#pragma once
// What every play scene must hold after any input and a few seconds of rest, for scene tests to
// call:
//
//   ItemInvariant items(w.world());   // right after loading: remembers the items and the count
//   ... play ...
//   w.Seconds(5);
//   EXPECT_EQ(items.Check(), std::vector<std::string>{});
//
// Every free item is at rest inside the scene: on a spot, holder, character or box, or grounded
// with its centre not below the floor line; never resting in the air on something it was not
// placed on (a table, or its place in the scene data), never solid at rest (an invisible block),
// never gone. No error line, no runaway object count. Each problem names the item and the fault.
//
// PickableNonItems and SmallPickAreas check the scene data: every collider the pointer could pick
// is an item, and every draggable's pick area is at least 120 x 120 reference pixels.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "characters/ItemPickController.h"
#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "items/DragAndDropBrimlo.h"
#include "items/FridgeColliderController.h"
#include "items/GroundDetect.h"
#include "items/GroundLimits.h"
#include "items/ShelfColliderController.h"

namespace clover::test {

struct WorldBox {
    Vec2 min, max;
    bool Touches(const WorldBox& o, float slack) const {
        return min.x <= o.max.x + slack && o.min.x <= max.x + slack && min.y <= o.max.y + slack &&
               o.min.y <= max.y + slack;
    }
    Vec2 Size() const { return max - min; }
};

// The collider's shape in world units, as an axis-aligned box around it.
inline WorldBox BoxOf(const Collider2D& c) {
    const ColliderShape s = c.Shape();
    const Vec2 half = s.kind == ColliderShape::Kind::Box ? s.size * 0.5f : Vec2{s.radius, s.radius};
    const Affine2 m = c.transform().WorldMatrix();
    WorldBox b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (Vec2 corner : {Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}, Vec2{-half.x, half.y},
                        Vec2{half.x, half.y}}) {
        const Vec2 p = m.Apply(s.offset + corner);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

// Every object of the scene, inactive ones included, parents before children.
inline void ForEachObject(const World& w, const std::function<void(GameObject&)>& f) {
    std::vector<Transform*> stack(w.roots().rbegin(), w.roots().rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        f(t->gameObject());
        const auto& kids = t->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
}

// Colliders the point pick can reach (not on the skipped layer, no never-picked tag, on an active
// object) whose object is not an item: "path (why)".
inline std::vector<std::string> PickableNonItems(const World& w) {
    std::vector<std::string> out;
    for (Collider2D* c : w.FindObjectsOfType<Collider2D>()) {
        const GameObject& o = c->gameObject();
        if (!c->enabled() || o.layer() == Physics2D::kIgnoreRaycastLayer ||
            DragAndDropBrimlo::IsNeverPicked(o) || DragAndDropBrimlo::IsItem(o))
            continue;
        std::string why = o.GetComponent<GroundDetect>() ? "item body without its 2D body"
                          : o.GetComponent<Body2D>()     ? "no item body"
                                                         : "no item body, no 2D body";
        out.push_back(
            fmt::format("{} ({}, layer {}, tag \"{}\")", w.PathOf(&o), why, o.layer(), o.tag()));
    }
    return out;
}

// Reference pixels per world unit: the reference resolution's height over the camera's view.
inline float ReferencePixelsPerWorldUnit(const World& w) {
    const Camera* cam = Camera::Main(w);
    const float half = cam ? cam->orthographicSize : 5.4f;
    return w.project().referenceResolution.y / (2 * half);
}

// Draggables whose own collider (the pick area) is smaller than `side` reference pixels either
// way: "path W x H".
inline std::vector<std::string> SmallPickAreas(const World& w, float side = 120) {
    std::vector<std::string> out;
    const float px = ReferencePixelsPerWorldUnit(w);
    for (GroundDetect* g : w.FindObjectsOfType<GroundDetect>()) {
        const Collider2D* c = g->collider();
        if (!c) continue;
        const Vec2 size = BoxOf(*c).Size() * px;
        // A hair below the size the scene asks for is the size it asks for.
        if (size.x + 0.5f < side || size.y + 0.5f < side)
            out.push_back(
                fmt::format("{} {:.0f} x {:.0f}", w.PathOf(&g->gameObject()), size.x, size.y));
    }
    return out;
}

class ItemInvariant {
  public:
    struct Options {
        // Objects the scene may make while it is played (log halves, chicks, particles, ...).
        size_t extraObjects = 40;
        // Items that may leave for good by design (goods packed at the end of a belt, ...).
        std::vector<std::string> mayLeave;
    };

    explicit ItemInvariant(World& w) : ItemInvariant(w, Options{}) {}
    ItemInvariant(World& w, Options options) : w_(w), options_(std::move(options)) {
        objects_ = w.ObjectCount();
        ForEachObject(w, [&](GameObject& o) {
            if (GroundDetect* g = o.GetComponent<GroundDetect>())
                items_.push_back({o.ref(), w.PathOf(&o), o.transform().localPosition().xy(),
                                  o.transform().parent()
                                      ? o.transform().parent()->gameObject().ref()
                                      : Ref<GameObject>(),
                                  g->clampPos});
        });
    }

    size_t itemCount() const { return items_.size(); }

    // Every fault found now; empty when the scene holds together.
    std::vector<std::string> Check() const {
        std::vector<std::string> out;
        for (const auto& line : w_.log().Captured())
            if (line.level == LogLevel::Error) out.push_back("error line: " + line.text);
        if (w_.ObjectCount() > objects_ + options_.extraObjects)
            out.push_back(fmt::format("{} objects, {} at the start", w_.ObjectCount(), objects_));

        const DragAndDropBrimlo* drag = w_.FindObjectOfType<DragAndDropBrimlo>();
        const GroundLimits* limits = w_.FindObjectOfType<GroundLimits>();
        if (!items_.empty() &&
            (!drag || !drag->ItemParent || !limits || !limits->lowerLeft || !limits->upperRight)) {
            out.push_back(
                "items but no drag-and-drop controller with its item parent, or no ground area");
            return out;
        }
        std::vector<WorldBox> tables;
        for (Collider2D* c : w_.FindObjectsOfType<Collider2D>())
            if (c->enabled() && !c->isTrigger() &&
                (c->gameObject().name() == "Table" || c->gameObject().CompareTag("Table")))
                tables.push_back(BoxOf(*c));
        const Camera* cam = Camera::Main(w_);
        const float camY = cam ? cam->transform().position().y : 0;
        const float half = cam ? cam->orthographicSize : 5.4f;
        const View view{camY + half + 0.01f, camY - half - 0.01f};

        for (const Item& item : items_) {
            GameObject* o = item.ref.Get();
            const bool mayLeave = std::find(options_.mayLeave.begin(), options_.mayLeave.end(),
                                            item.path) != options_.mayLeave.end();
            if (!o || o->destroyPending()) {
                if (!mayLeave) out.push_back(item.path + ": gone (destroyed)");
                continue;
            }
            const std::string name = w_.PathOf(o);
            if (!o->activeSelf()) {
                if (!mayLeave) out.push_back(name + ": gone (deactivated)");
                continue;
            }
            if (!o->activeInHierarchy()) continue;  // put away with its panel
            CheckItem(*o, item, *drag, *limits, tables, view, out);
        }
        for (ItemPickController* h : w_.FindObjectsOfType<ItemPickController>()) {
            if (h->pickHolderType == PickHolderType::mouth) continue;
            bool holds = false;
            for (Transform* c : h->transform().children())
                holds = holds || c->gameObject().GetComponent<GroundDetect>();
            if (holds != h->isPickingItem)
                out.push_back(fmt::format("{}: isPickingItem {} while it holds {}",
                                          w_.PathOf(&h->gameObject()), h->isPickingItem,
                                          holds ? "an item" : "nothing"));
        }
        return out;
    }

  private:
    static constexpr float kFloorSlack = 0.25f;  // world units

    struct View {
        float top, bottom;  // world y of the camera's view
    };

    struct Item {
        Ref<GameObject> ref;
        std::string path;
        Vec2 start;  // local, under startParent
        Ref<GameObject> startParent;
        bool clamped;
    };

    void CheckItem(GameObject& o, const Item& item, const DragAndDropBrimlo& drag,
                   const GroundLimits& limits, const std::vector<WorldBox>& tables, View view,
                   std::vector<std::string>& out) const {
        const std::string name = w_.PathOf(&o);
        GroundDetect& g = *o.GetComponent<GroundDetect>();
        Transform& t = o.transform();
        const Vec2 p = t.position().xy();
        const Vec3 lower = limits.lowerLeft->transform().position();
        const Vec3 upper = limits.upperRight->transform().position();
        auto fault = [&](const std::string& what) {
            out.push_back(fmt::format("{}: {} at ({:.2f}, {:.2f}) under {}", name, what, p.x, p.y,
                                      t.parent() ? t.parent()->gameObject().name() : "nothing"));
        };
        const bool free = t.parent() == &drag.ItemParent->transform();
        if (drag.draggedObject.Get() == &o) fault("still dragged");
        // A spot may hold an item as its child without marking it grounded; still, it must not
        // move.
        if (!g.isGrounded && free) fault("loose, not at rest");
        if (const Body2D* b = g.body();
            b && b->simulated() && b->bodyType() == BodyType2D::Dynamic) {
            if (b->velocity().Length() > 0.05f)
                fault(fmt::format("moving at {:.2f}", b->velocity().Length()));
            if (b->gravityScale() != 0) fault("resting with gravity on");
        }
        if (const Collider2D* c = g.collider();
            c && c->enabled() && !c->isTrigger() && !item.clamped)
            fault("solid at rest: others would rest on it");

        // A free item's centre keeps inside the ground area's markers; an item on a spot or in a
        // character's hand (which may reach below the floor line) keeps on the screen.
        const float slack = 0.01f;
        if (free && p.y < lower.y - slack) fault("below the floor line");
        if (!free && p.y < view.bottom) fault("below the screen");
        if (p.y > view.top) fault("above the scene");
        if (free && (p.x < lower.x - slack || p.x > upper.x + slack)) fault("beside the scene");

        // A push may leave a resting item a hair above the band: still on the floor.
        if (free && !item.clamped && p.y > upper.y + kFloorSlack) {
            // Above the band: only on a table or where the scene put it.
            const bool atStart = t.parent() &&
                                 &t.parent()->gameObject() == item.startParent.Get() &&
                                 (t.localPosition().xy() - item.start).Length() < 1.0f;
            bool onTable = false;
            if (const Collider2D* c = g.collider())
                for (const WorldBox& table : tables)
                    onTable = onTable || BoxOf(*c).Touches(table, 0.05f);
            if (!atStart && !onTable) fault("resting in the air" + SolidsTouching(g));
        }
        GameObject* parent = t.parent() ? &t.parent()->gameObject() : nullptr;
        if (const ItemHolder* h = g.pickedBy.Get(); h && parent != &h->gameObject())
            fault("held by " + h->gameObject().name() + " but not in it");
        if (ShelfColliderController* s = g.myShelf.Get(); s && parent != &s->gameObject())
            fault("on shelf spot " + s->gameObject().name() + " but not in it");
        if (parent)
            if (const auto* s = parent->GetComponent<ShelfColliderController>(); s && !s->isBusy)
                fault("on a shelf spot that shows as free");
        if (parent)
            if (const auto* s = parent->GetComponent<FridgeColliderController>(); s && !s->isBusy)
                fault("on a fridge shelf spot that shows as free");
    }

    // ", on A, B": the solid colliders the item's collider touches, to tell what holds it up.
    std::string SolidsTouching(const GroundDetect& g) const {
        const Collider2D* mine = g.collider();
        if (!mine) return "";
        std::string s;
        for (Collider2D* c : w_.FindObjectsOfType<Collider2D>())
            if (c != mine && c->enabled() && !c->isTrigger() &&
                BoxOf(*c).Touches(BoxOf(*mine), 0.05f))
                s += (s.empty() ? ", on " : ", ") + w_.PathOf(&c->gameObject());
        return s;
    }

    World& w_;
    Options options_;
    size_t objects_ = 0;
    std::vector<Item> items_;
};

}  // namespace clover::test
