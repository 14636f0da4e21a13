/*
 * Keeps a dress item's sprites and shows them folded or unfolded. Start finds the two images and
 * takes their sprites; PickedUp and Dropped switch which image is on, while TakeOn replaces the
 * whole set when a figure swaps dresses. DressLook and DressController share one slot table,
 * LimbSlot, so a limb read from one lands on the same limb of the other.
 */
#include "characters/DressController.h"

#include "characters/DummyClothsColiderController.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "items/DragAndDropBrimlo.h"
#include "items/GroundDetect.h"

namespace clover {

namespace {
// The limb sprite of a slot, on a dress look or a dress item (both name their limbs alike).
template <class T>
auto LimbSlot(T& d, DressPartsName slot) -> decltype(&d.handLeftU) {
    // The return type follows T: a DressLook yields a pointer that can be written through, a const
    // DressController a const one, so one switch serves both. LeftHandL, for example, gives
    // handLeftL, the lower left arm.
    switch (slot) {
        case DressPartsName::LeftHand:
            return &d.handLeftU;
        case DressPartsName::RightHand:
            return &d.handRightU;
        case DressPartsName::LeftLeg:
            return &d.legLeftU;
        case DressPartsName::RightLeg:
            return &d.legRightU;
        case DressPartsName::LeftHandL:
            return &d.handLeftL;
        case DressPartsName::RightHandL:
            return &d.handRightL;
        case DressPartsName::LeftLegL:
            return &d.legLeftL;
        case DressPartsName::RightLegL:
            return &d.legRightL;
        case DressPartsName::NotSet:
            break;
    }
    // Reached for NotSet and for a number outside the enum, so callers must test the pointer.
    return nullptr;
}
}  // namespace

SpriteRef* DressLook::Slot(DressPartsName slot) {
    return LimbSlot(*this, slot);
}

void DressController::Describe(TypeBuilder<DressController>& b) {
    b.Field("dressOfCharacter", &DressController::dressOfCharacter)
        .Field("body", &DressController::body)
        .Field("handLeftU", &DressController::handLeftU)
        .Field("handLeftL", &DressController::handLeftL)
        .Field("handRightU", &DressController::handRightU)
        .Field("handRightL", &DressController::handRightL)
        .Field("legLeftU", &DressController::legLeftU)
        .Field("legLeftL", &DressController::legLeftL)
        .Field("legRightU", &DressController::legRightU)
        .Field("legRightL", &DressController::legRightL)
        .Field("myImage", &DressController::myImage)
        .Field("foldImage", &DressController::foldImage)
        .Field("myImageSprite", &DressController::myImageSprite)
        .Field("foldImageSprite", &DressController::foldImageSprite)
        // A dress swapped with a child now looks like the child's old one.
        .Keep("body", "handLeftU", "handLeftL", "handRightU", "handRightL", "legLeftU", "legLeftL",
              "legRightU", "legRightL", "myImageSprite", "foldImageSprite");
}

const SpriteRef* DressController::Slot(DressPartsName slot) const {
    return LimbSlot(*this, slot);
}

void DressController::Start() {
    myImage = GetComponent<Image>();
    if (transform().childCount() > 0)
        foldImage = transform().GetChild(0)->gameObject().GetComponent<Image>();
    // The image's sprite replaces whatever the field held; without an image the field keeps its
    // value.
    if (Image* f = foldImage.Get()) foldImageSprite = f->sprite;
    if (Image* m = myImage.Get()) myImageSprite = m->sprite;
}

void DressController::OnValidate() {
    if (!gameObject().activeInHierarchy()) return;
    struct Check {
        const SpriteRef* sprite;
        const char* missing;
        const char* word;
    };
    const Check checks[] = {
        {&body, "Body : Dress Missing", "body"},
        {&handLeftU, "Hand : Dress Missing", "upper"},
        {&handLeftL, "Hand : Dress Missing", "lower"},
        {&handRightL, "Hand : Dress Missing", "lower"},
        {&handRightU, "Hand : Dress Missing", "upper"},
        {&legLeftU, "Leg : Dress Missing", "upper"},
        {&legLeftL, "Leg : Dress Missing", "lower"},
        {&legRightL, "Leg : Dress Missing", "lower"},
        {&legRightU, "Leg : Dress Missing", "upper"},
    };
    // Each sprite gets at most one message: an empty name counts as missing, otherwise the name
    // must contain the slot's word. A handLeftL named "red_upper" is reported because "lower" is
    // not in it, and so is "Red_Lower", as find minds case.
    for (const Check& c : checks) {
        if (c.sprite->name.empty()) {
            world().log().Error("{}", c.missing);
        } else if (c.sprite->name.find(c.word) == std::string::npos) {
            world().log().Error("{} : Dress Not Set Properly", gameObject().name());
        }
    }
}

// dressOfCharacter is not changed, because ChangeDress is reached only when the kinds match. The
// sprite fields are set even when an image is missing, so the next swap hands on the right dress.
void DressController::TakeOn(const DressLook& look) {
    if (Image* m = myImage.Get()) {
        m->sprite = look.unfolded;
        // Sized after the new sprite is in, as the native size comes from the sprite.
        m->SetNativeSize();
    }
    myImageSprite = look.unfolded;
    foldImageSprite = look.folded;
    if (Image* f = foldImage.Get()) {
        f->sprite = look.folded;
        f->SetNativeSize();
    }
    body = look.body;
    handLeftU = look.handLeftU;
    handLeftL = look.handLeftL;
    handRightU = look.handRightU;
    handRightL = look.handRightL;
    legLeftU = look.legLeftU;
    legLeftL = look.legLeftL;
    legRightU = look.legRightU;
    legRightL = look.legRightL;
}

void DressController::PickedUp(DragAndDropBrimlo& drag) {
    Transform& t = transform();
    // Both images are looked up anew, so this does not rely on Start having filled myImage and
    // foldImage.
    if (t.childCount() > 0)
        if (Image* folded = t.GetChild(0)->gameObject().GetComponent<Image>())
            folded->SetEnabled(false);
    if (Image* own = GetComponent<Image>()) own->SetEnabled(true);
    if (GameObject* from = drag.draggedObjectParentReferance.Get())
        if (auto* dummy = from->GetComponent<DummyClothsColiderController>())
            dummy->hasDress = false;
    t.SetLocalScale(Vec3{0.4f, 0.4f, 0});
    // GroundDetect gets the same scale, so its stored value agrees with the carried size.
    if (GroundDetect* ground = GetComponent<GroundDetect>())
        ground->myLocalScale = Vec3{0.4f, 0.4f, 0};
}

// Reverses the image switch of PickedUp and nothing else; the scale is not touched here.
void DressController::Dropped(DragAndDropBrimlo&) {
    Transform& t = transform();
    if (t.childCount() > 0)
        if (Image* folded = t.GetChild(0)->gameObject().GetComponent<Image>())
            folded->SetEnabled(true);
    if (Image* own = GetComponent<Image>()) own->SetEnabled(false);
}

}  // namespace clover
