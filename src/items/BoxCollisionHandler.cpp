#include "items/BoxCollisionHandler.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "items/DragAndDropBrimlo.h"
#include "items/GroundDetect.h"
#include "items/ItemCategories.h"

namespace clover {

void BoxCollisionHandler::Describe(TypeBuilder<BoxCollisionHandler>& b) {
    b.Field("itemPosReference", &BoxCollisionHandler::itemPosReference)
        .Field("tempDrag", &BoxCollisionHandler::tempDrag)
        .Op("CheckMyChildLayers", &BoxCollisionHandler::CheckMyChildLayers)
        .Op("Update_Z_Index", &BoxCollisionHandler::Update_Z_Index);
}

int BoxCollisionHandler::SlotOf(std::string_view name) {
    auto digit = [&](size_t i) {
        return i < name.size() && name[i] >= '0' && name[i] <= '9' ? name[i] - '0' : -1;
    };
    // "Crop3" has five characters and gives 3; "Crop12" gives 10 * 1 + 2 = 12. "Crop3x" has no
    // digit at index 5 and gives no slot. The stem itself is not checked, and characters after
    // index 5 are ignored.
    const int d4 = digit(4);
    if (d4 < 0) return ItemCategories::kNoSlot;
    if (name.size() == 5) return d4;
    const int d5 = digit(5);
    return d5 < 0 ? ItemCategories::kNoSlot : 10 * d4 + d5;
}

void BoxCollisionHandler::Awake() {
    tempDrag = Ref<DragAndDropBrimlo>(world().FindObjectOfType<DragAndDropBrimlo>());
    Update_Z_Index();
}

void BoxCollisionHandler::OnTriggerStay2D(Collider2D& other) {
    GameObject& item = other.gameObject();
    GroundDetect* g = item.GetComponent<GroundDetect>();
    DragAndDropBrimlo* d = tempDrag.Get();
    GameObject* slots = itemPosReference.Get();
    if (!g || !d || !slots) return;
    // A resting item is left where it rests (in the box already, in a hand, on a shelf), except
    // one that came to rest on the ground band the moment it was let go over the box: a box
    // standing on the grass reaches down into the band.
    const Transform* under = item.transform().parent();
    const bool onTheGround = d->ItemParent && under == &d->ItemParent->transform();
    if (g->isGrounded && !onTheGround) return;
    if (g->myInitialParent.Get() != &gameObject() || d->draggedObject) return;
    if (d->recenetDropObject.Get() != &item) return;
    Transform& box = transform();
    if (box.childCount() >= slots->transform().childCount()) return;
    const int k = SlotOf(item.name());
    // A name without a slot of this box, or a slot another item holds, cannot be placed.
    if (k == ItemCategories::kNoSlot || k >= slots->transform().childCount()) return;
    for (Transform* child : box.children())
        if (&child->gameObject() != &item && SlotOf(child->gameObject().name()) == k) return;

    World& w = world();
    w.log().Trace("Working");
    if (Collider2D* c = g->collider()) c->SetTrigger(true);
    g->StopMoving();
    g->isGrounded = true;
    const std::string& n = item.name();
    w.log().Trace("obj : {}  /  {}{}", k, n[4],
                  n.size() > 5 ? std::string(1, n[5]) : std::string());
    Tweens* tweens = w.GetService<Tweens>();
    if (!tweens) return;
    // The slide runs in the box's own frame, so a scroll of the room while it runs does not leave
    // the item short of its slot: the item joins the box first and slides to the slot's place
    // there.
    Transform& it = item.transform();
    const Vec2 slot = box.InverseTransformPoint(slots->transform().GetChild(k)->position().xy());
    it.SetParent(&box, true);
    Ref<BoxCollisionHandler> self(this);
    tweens->MoveLocal(it, Vec3{slot.x, slot.y, it.localPosition().z}, 0.3f).OnComplete([self] {
        if (BoxCollisionHandler* box = self.Get()) {
            box->CheckMyChildLayers();
            box->Update_Z_Index();
        }
    });
}

void BoxCollisionHandler::CheckMyChildLayers() {
    Transform& box = transform();
    // Works on a separate list, since each `SetSiblingIndex` reorders the children. Going upwards
    // from 0 leaves the places already filled alone.
    std::vector<Transform*> order = box.children();
    std::stable_sort(order.begin(), order.end(), [](Transform* a, Transform* b) {
        return SlotOf(a->gameObject().name()) < SlotOf(b->gameObject().name());
    });
    for (int i = 0; i < static_cast<int>(order.size()); ++i)
        order[static_cast<size_t>(i)]->SetSiblingIndex(i);
}

void BoxCollisionHandler::Update_Z_Index() {
    Transform& box = transform();
    for (int i = 0; i < box.childCount(); ++i) {
        Transform* c = box.GetChild(i);
        Vec3 l = c->localPosition();
        // Only z changes, so a finished slide keeps its slot position.
        c->SetLocalPosition(Vec3{l.x, l.y, DragAndDropBrimlo::DepthOfChild(i)});
    }
}

}  // namespace clover
