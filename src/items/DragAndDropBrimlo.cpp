#include "items/DragAndDropBrimlo.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "items/CarryReaction.h"
#include "items/FridgeColliderController.h"
#include "items/GroundDetect.h"
#include "items/HammerWork.h"
#include "items/ItemCategories.h"
#include "items/ItemHolder.h"
#include "items/PickUpWatcher.h"
#include "items/ShelfColliderController.h"

namespace clover {

void DragAndDropBrimlo::Describe(TypeBuilder<DragAndDropBrimlo>& b) {
    b.Field("draggingItem", &DragAndDropBrimlo::draggingItem)
        .Field("draggedObject", &DragAndDropBrimlo::draggedObject)
        .Field("touchOffset", &DragAndDropBrimlo::touchOffset)
        .Field("ItemParent", &DragAndDropBrimlo::ItemParent)
        .Field("CurrentScroll", &DragAndDropBrimlo::CurrentScroll)
        .Field("recenetDropObject", &DragAndDropBrimlo::recenetDropObject)
        .Field("draggedObjectParentReferance", &DragAndDropBrimlo::draggedObjectParentReferance)
        .Field("swapInd", &DragAndDropBrimlo::swapInd)
        .Field("canSwap", &DragAndDropBrimlo::canSwap)
        .Op("DropItem", &DragAndDropBrimlo::DropItem)
        .Op("Update_Z_Index", &DragAndDropBrimlo::Update_Z_Index)
        .Op("SwapChildIndex", &DragAndDropBrimlo::SwapChildIndex);
}

// Without an `Input` service this reads as released, so `Update` drops whatever is held.
bool DragAndDropBrimlo::HasInput() const {
    const Input* input = world().GetService<Input>();
    return input && input->held();
}

Vec2 DragAndDropBrimlo::CurrentTouchPosition() const {
    const Input* input = world().GetService<Input>();
    return input ? input->worldPosition() : Vec2{};
}

void DragAndDropBrimlo::SetScrolling(bool on) {
    if (ScrollRect* scroll = CurrentScroll.Get()) scroll->horizontal = on;
}

void DragAndDropBrimlo::Update() {
    if (HasInput()) {
        DragOrPickUp();
        return;
    }
    // Done in every frame without a touch, not just on a drop: when a spot ends the drag by
    // clearing the fields, `DropItem` is not called, yet the scroll that `DragStep` switched off
    // must come back.
    SetScrolling(true);
    if (draggingItem) DropItem();
}

void DragAndDropBrimlo::DragOrPickUp() {
    Vec2 p = CurrentTouchPosition();
    // If a spot clears the fields while the pointer is still down, the next frame goes to `PickUp`
    // and may take another item.
    if (draggedObject && draggingItem) {
        DragStep(p);
    } else {
        PickUp(p);
    }
}

void DragAndDropBrimlo::DragStep(Vec2 p) {
    GameObject& item = *draggedObject;
    Transform& t = item.transform();
    SetScrolling(false);
    Vec3 local = t.localPosition();
    t.SetLocalPosition(Vec3{local.x, local.y, 1});
    // Adding the offset keeps the item from jumping to the pointer. An item at (3, 2) grabbed at
    // (2.5, 2) has offset (0.5, 0); with the pointer at (4, 1) it goes to (4.5, 1).
    t.SetPosition(Vec3(p + touchOffset, 0));
    GroundDetect* ground = item.GetComponent<GroundDetect>();
    // The limits are in the parent's frame, so they are applied to the local position after the
    // world position is set. With `maxX` 200, a local x of 260 becomes 200. Such an item keeps its
    // parent and its body type.
    if (ground && ground->clampPos) {
        t.SetAsLastSibling();
        Vec3 l = t.localPosition();
        t.SetLocalPosition(Vec3{Clamp(l.x, ground->minX, ground->maxX),
                                Clamp(l.y, ground->minY, ground->maxY), 1});
        return;
    }
    if (Body2D* body = item.GetComponent<Body2D>()) {
        // A kinematic body follows the pointer and is not pulled by gravity. The gravity scale of
        // 1 takes effect once `DropItem` makes the body dynamic.
        body->SetBodyType(BodyType2D::Kinematic);
        body->SetGravityScale(1);
    }
    if (ItemParent) t.SetParent(&ItemParent->transform(), true);
}

bool DragAndDropBrimlo::IsNeverPicked(const GameObject& o) {
    for (std::string_view tag : ItemCategories::kNeverPicked)
        if (o.CompareTag(tag)) return true;
    return false;
}

bool DragAndDropBrimlo::IsItem(const GameObject& o) {
    return o.GetComponent<GroundDetect>() && o.GetComponent<Collider2D>() &&
           o.GetComponent<Body2D>();
}

void DragAndDropBrimlo::PickUp(Vec2 p) {
    Physics2D* physics = world().GetService<Physics2D>();
    if (!physics) return;
    // A finger that tapped a control picks nothing up until it lifts (a door swung open on the
    // press must not hand over what stood behind it).
    if (const Input* input = world().GetService<Input>(); input && input->pressOnControl()) return;
    // A short ray from the pointer outwards; colliders under the pointer come first, topmost first.
    Vec2 direction = p.Length() > 1e-6f ? p.Normalized() : Vec2{1, 0};
    auto hits = physics->Raycast(p, direction, kPickRayLength, ItemCategories::kPickRayMask);
    // Colliders that are not items (a spot the scene data left pickable) are looked through, as
    // if they were on the skipped layer: only an item may ever follow the pointer.
    GameObject* found = nullptr;
    for (const RaycastHit2D& hit : hits)
        if (hit.collider &&
            (IsNeverPicked(hit.collider->gameObject()) || IsItem(hit.collider->gameObject()))) {
            found = &hit.collider->gameObject();
            break;
        }
    if (!found || IsNeverPicked(*found)) return;
    GameObject& item = *found;

    Transform& t = item.transform();
    draggingItem = true;
    draggedObject = item.ref();
    if (Tweens* tweens = world().GetService<Tweens>()) tweens->Kill(t);
    t.SetRotationZ(0);
    // A watering can stops pouring, a seed bag's seeds stop falling, a hammer stops working.
    const std::vector<CarryReaction*> reactions = item.GetComponents<CarryReaction>();
    for (CarryReaction* r : reactions) r->PickUpStarts(*this);
    HammerWork::StopOnPickUp(item);
    touchOffset = t.position().xy() - p;
    draggedObjectParentReferance = t.parent() ? t.parent()->gameObject().ref() : Ref<GameObject>();
    GroundDetect* ground = item.GetComponent<GroundDetect>();
    if (!(ground && ground->clampPos) && ItemParent) {
        t.SetParent(&ItemParent->transform(), true);
        t.SetAsLastSibling();
        if (ground) {
            ground->conveirBeltMovement = false;
            ground->oneTimeConvair = false;
        }
        // Held as the drag step holds it, so that a release in the very next frame (a tap) drops
        // a falling item too, not one left hanging with the gravity its spot took away.
        if (Body2D* body = item.GetComponent<Body2D>()) {
            body->SetBodyType(BodyType2D::Kinematic);
            body->SetGravityScale(1);
        }
    }
    if (Body2D* body = item.GetComponent<Body2D>()) body->SetSimulated(true);
    if (Collider2D* collider = item.GetComponent<Collider2D>()) collider->SetTrigger(true);
    // A picked character leaves the panel or its seat and stands up; a dress unfolds.
    for (CarryReaction* r : reactions) r->PickedUp(*this);
    if (t.childCount() > 0 && t.GetChild(0)->gameObject().CompareTag(ItemCategories::kShadowTag))
        if (Image* shadow = t.GetChild(0)->gameObject().GetComponent<Image>())
            shadow->SetEnabled(false);
    if (ground) {
        ground->isGrounded = false;
        // Taken out of a character's hand (or off its head): free again, at its own scale.
        if (ItemHolder* holder = ground->pickedBy.Get()) {
            holder->isPickingItem = false;
            ground->pickedBy.Reset();
            t.SetLocalScale(ground->myLocalScale);
            item.SetLayer(ItemCategories::kFreeItemLayer);
        }
        if (FridgeColliderController* fridge = ground->myfridgeShelf.Get()) {
            world().log().Trace("Yes Fridge");
            if (Collider2D* c = fridge->GetComponent<Collider2D>()) c->SetTrigger(false);
            fridge->isBusy = false;
            ground->myfridgeShelf.Reset();
        }
        if (ShelfColliderController* shelf = ground->myShelf.Get()) {
            if (Collider2D* c = shelf->GetComponent<Collider2D>()) c->SetTrigger(false);
            shelf->isBusy = false;
            ground->myShelf.Reset();
        }
    }
    if (item.name().find("Egg") != std::string::npos) {
        if (Image* own = item.GetComponent<Image>()) own->SetEnabled(false);
        if (t.childCount() > 0)
            if (Image* first = t.GetChild(0)->gameObject().GetComponent<Image>())
                first->SetEnabled(true);
    }
    for (PickUpWatcher* place : world().FindObjectsOfType<PickUpWatcher>())
        place->ItemPickedUp(*this, item);
    PlaySound();
    recenetDropObject.Reset();
}

void DragAndDropBrimlo::DropItem() {
    GameObject* item = draggedObject.Get();
    if (!item) return;
    Transform& t = item->transform();
    draggingItem = false;
    Vec3 local = t.localPosition();
    t.SetLocalPosition(Vec3{local.x, local.y, 1});
    t.SetLocalEulerAngles({0, 0, 0});
    if (Collider2D* collider = item->GetComponent<Collider2D>()) collider->SetTrigger(false);
    GroundDetect* ground = item->GetComponent<GroundDetect>();

    if (ground && ground->clampPos) {
        ground->isGrounded = true;
        if (item->name().find("Pony") != std::string::npos) Custum_Sorting(item);
        draggedObject.Reset();
        return;
    }
    for (CarryReaction* r : item->GetComponents<CarryReaction>()) r->Dropped(*this);
    if (item->name() == "Towel" && ground) {
        if (Body2D* body = item->GetComponent<Body2D>()) {
            body->SetGravityScale(0);
            body->SetVelocity({0, 0});
        }
        ground->RegenerateAfterBin();
        // Sent home to rest there, not left loose in the air above the floor, and a trigger there
        // at once, so nothing dropped meanwhile rests on it or pushes it off its hook.
        ground->RemoveGravity();
    }
    if (t.childCount() > 0)
        if (ParticleSystem* ps = t.GetChild(0)->gameObject().GetComponent<ParticleSystem>())
            ps->Stop();
    StopSound();
    if (Body2D* body = item->GetComponent<Body2D>()) body->SetBodyType(BodyType2D::Dynamic);
    recenetDropObject = item->ref();
    draggedObject.Reset();
    if (ground && ground->isGrounded) CheckChildIndexForDropItems(recenetDropObject.Get());
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("ItemDrop");
}

// Higher items go behind lower ones. With heights 300, 200, 100 and the dropped item last at 150,
// the scan hits only index 2 (150 > 100), so the item moves there and the order becomes 300, 200,
// 150, 100. Fewer than two children need no sorting.
void DragAndDropBrimlo::CheckChildIndexForDropItems(GameObject* selectedObj) {
    if (!ItemParent || !selectedObj) return;
    Transform& parent = ItemParent->transform();
    const int count = parent.childCount();
    if (count < 2) return;
    // Each placement measures afresh: a move left pending by a placement that had no dropped
    // item to move (an item landing during another's drag) must not send the next one there.
    canSwap = false;
    const float y = selectedObj->transform().localPosition().y;
    // Downwards, so the last hit is the smallest index whose child stands strictly lower.
    for (int i = count - 2; i >= 0; --i) {
        if (y > parent.GetChild(i)->localPosition().y) {
            swapInd = i;
            canSwap = true;
        }
    }
    int target = swapInd;
    // When no compared child is lower, the item keeps its index. The search by name only records a
    // number in `swapInd`, as `SwapChildIndex` moves nothing while `canSwap` is false.
    if (!canSwap) {
        for (int i = 0; i < count; ++i)
            if (parent.GetChild(i)->gameObject().name() == selectedObj->name()) {
                swapInd = target = i;
                break;
            }
    }
    SwapChildIndex(target);
    // Runs even if nothing moved, because a drop leaves the item at local z 1 and it needs its
    // depth back.
    Update_Z_Index();
}

void DragAndDropBrimlo::SwapChildIndex(int otherInd) {
    GameObject* moved = recenetDropObject.Get();
    if (!moved) return;
    if (canSwap) moved->transform().SetSiblingIndex(otherInd);
    // One measurement permits one move; a later direct call without a new measurement leaves the
    // order alone.
    canSwap = false;
    world().log().Trace("My Index After : {}", moved->transform().GetSiblingIndex());
}

void DragAndDropBrimlo::Update_Z_Index() {
    if (!ItemParent) return;
    Transform& parent = ItemParent->transform();
    for (int i = 0; i < parent.childCount(); ++i) {
        Transform* c = parent.GetChild(i);
        Vec3 l = c->localPosition();
        // Child 3 gets 3 * -0.1 - 0.1 = -0.4; x and y are kept.
        c->SetLocalPosition(Vec3{l.x, l.y, DepthOfChild(i)});
    }
}

void DragAndDropBrimlo::Custum_Sorting(GameObject* pony_Temp) {
    if (!pony_Temp) return;
    world().log().Trace("Picked :{}", pony_Temp->name());
    Transform* parent = pony_Temp->transform().parent();
    if (!parent) return;
    // Only siblings are of use here: a pony without its partner under the same parent skips the
    // reordering but still has its depths renumbered.
    Transform* other = parent->Find(pony_Temp->name() == "Pony 1" ? "Pony 2" : "Pony 1");
    if (other) {
        // At equal heights the test fails and the pony just dropped goes in front.
        if (pony_Temp->transform().localPosition().y > other->localPosition().y) {
            other->SetAsLastSibling();
        } else {
            pony_Temp->transform().SetAsLastSibling();
        }
    }
    // Ponies that are clamped keep their own parent, which `Update_Z_Index` would not reach, so
    // that parent's children are numbered here.
    for (int i = 0; i < parent->childCount(); ++i) {
        Transform* c = parent->GetChild(i);
        Vec3 l = c->localPosition();
        c->SetLocalPosition(Vec3{l.x, l.y, DepthOfChild(i)});
    }
}

void DragAndDropBrimlo::PlaySound() {
    GameObject* item = draggedObject.Get();
    AudioManager* audio = AudioManager::Instance(world());
    if (!item || !audio) return;
    const std::string& n = item->name();
    // The animals here need the exact name, so "Cow 2" is silent, while the second chain accepts
    // its words anywhere in the name.
    if (n == "Cow") {
        audio->Play("Cow");
    } else if (n == "Pig") {
        audio->Play("Piggy");
    } else if (n == "Sheep") {
        audio->Play("Sheep");
    }
    if (n.find("Trimmer") != std::string::npos) {
        audio->Play("Trimmer");
    } else if (n.find("Pony") != std::string::npos) {
        audio->PlaySingleShot("Pony");
    }
}

void DragAndDropBrimlo::StopSound() {
    GameObject* item = draggedObject.Get();
    AudioManager* audio = AudioManager::Instance(world());
    if (!item || !audio) return;
    // Of the sounds begun at pick-up, only the trimmer's is cut off at the drop.
    if (item->name().find("Trimmer") != std::string::npos) audio->Stop("Trimmer");
}

}  // namespace clover
