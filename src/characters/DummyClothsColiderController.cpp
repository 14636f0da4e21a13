/*
 * Takes a released dress or weight that overlaps the spot and hangs it there as a child. The
 * overlap step does the taking and sets hasDress, which turns away further items; Update clears
 * the flag once no child is left. The drag-and-drop controller found in Start tells whether an
 * item was just let go, and without it nothing is taken.
 */
#include "characters/DummyClothsColiderController.h"

#include "characters/DressController.h"
#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Image.h"
#include "items/DragAndDropBrimlo.h"
#include "items/GroundDetect.h"
#include "items/ItemCategories.h"

namespace clover {

void DummyClothsColiderController::Start() {
    drag = world().FindObjectOfType<DragAndDropBrimlo>();
}

void DummyClothsColiderController::Update() {
    // Clears the flag but never sets it. As hasDress defaults to true, an empty spot accepts items
    // only after this has run once.
    if (transform().childCount() == 0) hasDress = false;
}

namespace {

void Rest(GameObject& item) {
    if (Body2D* body = item.GetComponent<Body2D>()) {
        body->SetGravityScale(0);
        body->SetVelocity({0, 0});
    }
    if (GroundDetect* ground = item.GetComponent<GroundDetect>()) ground->isGrounded = true;
}

Image* FirstChildImage(GameObject& item) {
    Transform* first = item.transform().GetChild(0);
    return first ? first->gameObject().GetComponent<Image>() : nullptr;
}

}  // namespace

void DummyClothsColiderController::OnTriggerStay2D(Collider2D& other) {
    if (hasDress) return;
    DragAndDropBrimlo* d = drag.Get();
    if (!d) return;
    GameObject& item = other.gameObject();
    // True when nothing is being dragged and this item was the last one dropped, so an item that
    // merely touches the spot stays where it is.
    const bool dropped = !d->draggedObject && d->recenetDropObject.Get() == &item;
    Transform& t = item.transform();

    if (DressController* dress = item.GetComponent<DressController>(); dress && dropped) {
        // Parented first, since the local scale and position set below are relative to the spot.
        t.SetParent(&transform(), true);
        Rest(item);
        other.SetTrigger(true);
        if (dress->dressOfCharacter == CharacterType::male) {
            t.SetLocalScale(Vec3{kMaleDressScale, kMaleDressScale, kMaleDressScale});
            t.SetLocalPosition(kMaleDressPlace);
        } else {
            // Covers female and notDefine alike: scale 0.4 at (-0.7, -181.8), against 0.6 at (0,
            // -250) for male.
            t.SetLocalScale(Vec3{kOtherDressScale, kOtherDressScale, kOtherDressScale});
            t.SetLocalPosition(kOtherDressPlace);
        }
        hasDress = true;
        if (Image* own = item.GetComponent<Image>()) own->SetEnabled(true);
        if (Image* folded = FirstChildImage(item)) folded->SetEnabled(false);
        if (BoxCollider2D* box = item.GetComponent<BoxCollider2D>()) box->SetTrigger(true);
    }

    // hasDress is tested again because the dress branch may just have filled the spot in this same
    // call.
    if (!hasDress && item.CompareTag(ItemCategories::kWeightTag) && dropped) {
        Rest(item);
        hasDress = true;
        if (Image* first = FirstChildImage(item)) first->SetEnabled(true);
        t.SetParent(&transform(), true);
        t.SetLocalPosition(kWeightPlace);
        if (BoxCollider2D* box = item.GetComponent<BoxCollider2D>()) box->SetTrigger(true);
    }
}

}  // namespace clover
