/*
 * Decides in two steps whether a holder takes an item. The enter event remembers the dragged item,
 * and the stay event acts once that same item is the last one dropped. A fitting item then becomes
 * a held child of the holder, while the mouth shrinks food away and a delayed routine asks the
 * item to regenerate. Both paths freeze the item's body through Hold.
 */
#include "characters/ItemPickController.h"

#include "audio/AudioManager.h"
#include "characters/CharacterController.h"
#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "items/DragAndDropBrimlo.h"
#include "items/GroundDetect.h"
#include "items/ItemCategories.h"

namespace clover {

void ItemPickController::Describe(TypeBuilder<ItemPickController>& b) {
    b.Field("pickHolderType", &ItemPickController::pickHolderType)
        .Field("isPickingItem", &ItemPickController::isPickingItem)
        .Field("Object2BePicked", &ItemPickController::Object2BePicked)
        .Field("myParentCharcter", &ItemPickController::myParentCharcter)
        .Field("drag", &ItemPickController::drag)
        .Keep("isPickingItem", "Object2BePicked");
}

void ItemPickController::Start() {
    drag = world().FindObjectOfType<DragAndDropBrimlo>();
}

void ItemPickController::OnValidate() {
    if (!myParentCharcter) world().log().Error("Character Not Define");
    // The object name wins over the scene setting: any holder with "_Mouth" in its name becomes a
    // mouth.
    if (gameObject().name().find("_Mouth") != std::string::npos)
        pickHolderType = PickHolderType::mouth;
}

// A holder without its character behaves as one in the panel: it takes nothing.
bool ItemPickController::InPanel() const {
    const CharacterController* c = myParentCharcter.Get();
    return !c || c->isPanel;
}

void ItemPickController::OnTriggerEnter2D(Collider2D& other) {
    const DragAndDropBrimlo* d = drag.Get();
    if (!InPanel() && d && d->draggedObject.Get() == &other.gameObject())
        Object2BePicked = other.gameObject().ref();
}

namespace {

void Hold(GameObject& item) {
    if (Body2D* body = item.GetComponent<Body2D>()) {
        body->SetGravityScale(0);
        body->SetVelocity({0, 0});
        body->SetBodyType(BodyType2D::Kinematic);
    }
}

}  // namespace

void ItemPickController::OnTriggerStay2D(Collider2D& other) {
    if (InPanel()) return;
    GameObject& item = other.gameObject();
    const DragAndDropBrimlo* d = drag.Get();
    // Object2BePicked is tested by itself because two empty references could otherwise compare as
    // equal.
    const bool released = Object2BePicked && d && d->recenetDropObject == Object2BePicked;
    GroundDetect* ground = item.GetComponent<GroundDetect>();

    // An item another holder took in this same step (the other hand) is not taken twice.
    if (ground && ground->pickedBy && ground->pickedBy.Get() != this) return;
    // An occupied holder fails this test, and unless it is a mouth the check further down then
    // turns the item away.
    if (!isPickingItem && ground && ItemFitsHolder(ground->itemType, pickHolderType)) {
        if (!released) return;
        item.SetLayer(ItemCategories::kHeldItemLayer);
        item.transform().SetParent(&transform(), true);
        other.SetTrigger(true);
        Hold(item);
        item.transform().SetLocalPosition(Vec3{0, 0, 0});
        // Claims the item: if both hands overlap it in one step, the second finds pickedBy set to
        // the first and returns early.
        ground->pickedBy = this;
        ground->isGrounded = true;
        isPickingItem = true;
        return;
    }

    // isPickingItem is not set on this path, so a mouth can take the next item straight away.
    if (pickHolderType != PickHolderType::mouth || !item.CompareTag(ItemCategories::kEatableTag))
        return;
    world().log().Trace("Eating 1");
    if (!released) return;
    world().log().Trace("Eating 2");
    item.transform().SetParent(&transform(), true);
    // With the collider still on, the item would count as released at the next overlap step too,
    // and eating would start again.
    other.SetEnabled(false);
    Hold(item);
    item.transform().SetLocalPosition(Vec3{0, 0, 0});
    if (ground) ground->isGrounded = true;
    // The wait runs on the scene's drag-and-drop controller, which lives as long as the scene:
    // the holder's own routines would stop if its character went into the closed panel.
    Component* waiter = d ? static_cast<Component*>(drag.Get()) : this;
    waiter->StartRoutine(CallGenerateFunction(world(), item.ref()));
    const std::string& n = item.name();
    // Chosen by a case-sensitive name search: "MilkBottle" plays "Drink", "Apple" plays "Eating".
    const bool drink = n.find("Bottle") != std::string::npos ||
                       n.find("Cup") != std::string::npos || n.find("Glass") != std::string::npos;
    AudioManager* audio = AudioManager::Instance(world());
    if (audio) audio->Play(drink ? "Drink" : "Eating");
    if (Tweens* tweens = world().GetService<Tweens>()) {
        World* w = &world();
        // The shrinking ends after 1.0 s and the routine wakes at 1.5 s, so the item is fully
        // shrunk before it regenerates. The callback captures the world and not the holder, so it
        // does not depend on the holder still existing.
        tweens->Scale(item.transform(), Vec3{0, 0, 0}, kEatTime).OnComplete([w] {
            if (AudioManager* a = AudioManager::Instance(*w)) {
                // Both sounds are stopped because the callback does not know which one was
                // started.
                a->Stop("Drink");
                a->Stop("Eating");
            }
            w->log().Trace("Eating Complete");
        });
    }
}

Routine ItemPickController::CallGenerateFunction(World& w, Ref<GameObject> eatObject) {
    co_await WaitSeconds{kRegenerateWait};
    // Resolved only after the wait, since the item may have been destroyed meanwhile; the
    // reference then gives null and only a trace is logged.
    GameObject* item = eatObject.Get();
    GroundDetect* ground = item ? item->GetComponent<GroundDetect>() : nullptr;
    if (ground) {
        ground->RegenerateAfterBin_Custum(kRegrowDelay);
    } else {
        w.log().Trace("Null Referance");
    }
}

void ItemPickController::OnTriggerExit2D(Collider2D& /*other*/) {
    if (!InPanel()) Object2BePicked.Reset();
    // Runs in the panel too. While a held item is still a child, other colliders leaving do not
    // free the holder.
    if (transform().childCount() == 0) isPickingItem = false;
}

}  // namespace clover
