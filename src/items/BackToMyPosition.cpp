/*
 * Each frame the spot looks for an item among its children and switches its collider to match, so
 * overlaps are reported only while it is free. An overlap with its own item, just let go, then
 * takes that item back as a child.
 */
#include "items/BackToMyPosition.h"

#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "items/DragAndDropBrimlo.h"
#include "items/GroundDetect.h"

namespace clover {

void BackToMyPosition::Awake() {
    drag = Ref<DragAndDropBrimlo>(world().FindObjectOfType<DragAndDropBrimlo>());
    myCollider = Ref<BoxCollider2D>(GetComponent<BoxCollider2D>());
    // Read before any return, while the item still has its starting local position.
    if (GameObject* item = myObject.Get()) myObjPosition = item->transform().localPosition().xy();
}

void BackToMyPosition::Update() {
    // Only items count: the spot's own picture (the hook, the peg) is a child too.
    hasChild = false;
    for (const Transform* c : transform().children())
        if (c->gameObject().GetComponent<GroundDetect>()) {
            hasChild = true;
            break;
        }
    // Equal values mean a mismatch: an enabled collider on an occupied spot is switched off.
    if (BoxCollider2D* c = myCollider.Get())
        if (c->enabled() == hasChild) c->SetEnabled(!hasChild);
}

void BackToMyPosition::OnTriggerStay2D(Collider2D& other) {
    GameObject& item = other.gameObject();
    DragAndDropBrimlo* d = drag.Get();
    if (&item != myObject.Get() || !d || d->draggedObject || d->recenetDropObject.Get() != &item)
        return;
    if (BoxCollider2D* c = myCollider.Get()) c->SetEnabled(false);
    if (Body2D* b = item.GetComponent<Body2D>()) {
        b->SetGravityScale(0);
        b->SetVelocity({0, 0});
    }
    Transform& t = item.transform();
    t.SetParent(&transform(), true);
    // Must follow the change of parent, because the stored position is relative to the spot.
    t.SetLocalPosition(Vec3{myObjPosition.x, myObjPosition.y, 0});
    // DropItem made the collider solid; at rest here it is a trigger again.
    other.SetTrigger(true);
}

}  // namespace clover
