/*
 * Moves an item through its belt stay using two flags on the item: oneTimeConvair blocks a second
 * settling, and conveirBeltMovement lets Step push it along. RideOnto sets the first at once and
 * the second only when the settling tween ends.
 */
#include "items/BeltRide.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "items/GroundDetect.h"
#include "items/ItemBelt.h"

namespace clover {

namespace {
constexpr const char* kBeltName = "ConvarBelt";
}

void BeltRide::RideOnto(GroundDetect& item, GameObject& belt) {
    if (belt.name() != kBeltName || item.oneTimeConvair) return;
    item.oneTimeConvair = true;
    item.world().log().Trace("Stay");
    item.RemoveGravity();
    Transform& t = item.transform();
    t.SetParent(&belt.transform(), true);
    Tweens* tweens = item.world().GetService<Tweens>();
    if (!tweens) return;
    Ref<GroundDetect> self(&item);
    // The item may be gone when the 0.3 seconds are over, so the callback holds a Ref and tests
    // it.
    tweens->MoveLocalY(t, 0.0f, 0.3f).OnComplete([self] {
        if (GroundDetect* g = self.Get()) g->conveirBeltMovement = true;
    });
}

void BeltRide::Left(GroundDetect& item, GameObject& other) {
    if (other.name() == kBeltName) item.oneTimeConvair = false;
}

void BeltRide::Step(GroundDetect& item) {
    if (!item.conveirBeltMovement) return;
    World& w = item.world();
    ItemBelt* belt = w.FindObjectOfType<ItemBelt>();
    if (!belt || !belt->BeltRunning()) return;
    Transform& t = item.transform();
    Vec3 l = t.localPosition();
    constexpr float kBeltSpeed = 2.0f * 60.0f;  // local units a second
    // Scaling by frame time keeps the speed even: 1/60 s moves 2 units, 1/30 s moves 4.
    item.tempPos = {l.x + kBeltSpeed * w.time().deltaTime(), l.y};
    t.SetLocalPosition(Vec3{item.tempPos.x, item.tempPos.y, 0});
    // From x = 0 the ride takes about five seconds; exactly 600 is still on the belt.
    if (item.tempPos.x > 600) {
        item.gameObject().SetActive(false);
        // Into the packing machine at the belt's end; the barn brings it home later.
        belt->TakePackedItem(item.gameObject());
    }
    w.log().Trace("Move : {}  ({:.2f}, {:.2f})", item.gameObject().name(), item.tempPos.x,
                  item.tempPos.y);
}

}  // namespace clover
