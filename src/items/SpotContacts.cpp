#include "items/SpotContacts.h"

#include <algorithm>
#include <array>

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "items/FridgeColliderController.h"
#include "items/GroundDetect.h"
#include "items/ShelfColliderController.h"

namespace clover {

void SpotContacts::HeldBySpot(GroundDetect& item, GameObject& spot, ShelfColliderController* shelf,
                              FridgeColliderController* fridge) {
    if (shelf) {
        item.myShelf = Ref<ShelfColliderController>(shelf);
        shelf->isBusy = true;
    }
    if (fridge) {
        item.myfridgeShelf = Ref<FridgeColliderController>(fridge);
        fridge->isBusy = true;
    }
    // A busy spot lets the next item fall through to the floor instead of stopping it.
    if (Collider2D* c = spot.GetComponent<Collider2D>()) c->SetTrigger(true);
}

void SpotContacts::TakeOntoSpot(GroundDetect& item, GameObject& spot,
                                ShelfColliderController* shelf, FridgeColliderController* fridge) {
    item.RemoveGravity();
    Transform& t = item.transform();
    t.SetParent(&spot.transform(), true);
    HeldBySpot(item, spot, shelf, fridge);
    if (Tweens* tweens = item.world().GetService<Tweens>())
        tweens->MoveLocal(t, Vec3{0, 0, 0}, 0.3f);
}

namespace {

// The collider's shape in world units, as an axis-aligned box: {min x, min y, max x, max y}.
std::array<float, 4> WorldBox(const Collider2D& c) {
    const ColliderShape s = c.Shape();
    const Vec2 half = s.kind == ColliderShape::Kind::Box ? s.size * 0.5f : Vec2{s.radius, s.radius};
    const Affine2 m = c.transform().WorldMatrix();
    std::array<float, 4> b{1e30f, 1e30f, -1e30f, -1e30f};
    for (Vec2 corner : {Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}, Vec2{-half.x, half.y},
                        Vec2{half.x, half.y}}) {
        const Vec2 p = m.Apply(s.offset + corner);
        b = {std::min(b[0], p.x), std::min(b[1], p.y), std::max(b[2], p.x), std::max(b[3], p.y)};
    }
    return b;
}

}  // namespace

// An item let go inside the table top (or pushed into it by the physics) stands on it instead of
// sticking through it, as long as its centre is over the table.
void SpotContacts::StandOnTop(GroundDetect& item, const Collider2D& table) {
    const Collider2D* mine = item.collider();
    if (!mine) return;
    const auto top = WorldBox(table);
    const auto me = WorldBox(*mine);
    Transform& t = item.transform();
    const Vec3 p = t.position();
    if (p.x < top[0] || p.x > top[2] || me[1] >= top[3]) return;
    t.SetPosition(Vec3{p.x, p.y + (top[3] - me[1]), p.z});
}

void SpotContacts::Enter(GroundDetect& item, Collider2D& other) {
    GameObject& o = other.gameObject();
    if (auto* fridge = o.GetComponent<FridgeColliderController>()) {
        if (item.myfridgeShelf) return;
        if (!fridge->isBusy && item.isFridgeItem && !item.isGrounded)
            TakeOntoSpot(item, o, nullptr, fridge);
    }
    // An item something else took in this same step (a holder, the panel, the spot beside) stays
    // there: one item, one place.
    if (auto* shelf = o.GetComponent<ShelfColliderController>())
        if (!shelf->isBusy && !item.isGrounded) TakeOntoSpot(item, o, shelf, nullptr);
    if (o.name() == "Table") {
        item.RemoveGravity();
        StandOnTop(item, other);
    }
    item.world().log().Trace("Collision Layering");
    item.PlaceInDrawOrder();
    item.tempPosition = item.transform().position().xy();
}

void SpotContacts::Stay(GroundDetect& item, Collider2D& other) {
    GameObject& o = other.gameObject();
    if (auto* fridge = o.GetComponent<FridgeColliderController>())
        if (!fridge->isBusy && item.isFridgeItem && !item.isGrounded)
            TakeOntoSpot(item, o, nullptr, fridge);
    if (auto* shelf = o.GetComponent<ShelfColliderController>())
        if (!shelf->isBusy && !item.isGrounded) TakeOntoSpot(item, o, shelf, nullptr);
    if (o.name().find("Shelf") != std::string::npos && !item.isGrounded) {
        item.RemoveGravity();
        item.transform().SetParent(&o.transform(), true);
    }
}

}  // namespace clover
