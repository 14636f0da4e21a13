/*
 * Moves a figure between the panel, standing, seated and lying states, and trades its dress with
 * an item dropped on it. OnTriggerEnter2D arms a dress or clears an old drop record,
 * OnTriggerStay2D acts once the drag is released, and OnTriggerExit2D disarms. The shared drag
 * object decides, through DropIsMine, when a release counts. Place and StandUp are a pair around
 * chairCollider: one switches the spot off, the other back on. Start must run first, since it
 * finds the drag object and the figure's own components.
 */
#include "characters/CharacterController.h"

#include <algorithm>

#include "characters/BedColliderController.h"
#include "characters/ChairColliderController.h"
#include "characters/DressController.h"
#include "characters/MemberName.h"
#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "items/DragAndDropBrimlo.h"
#include "items/GroundDetect.h"
#include "items/GroundLimits.h"
#include "items/ItemCategories.h"

namespace clover {

// Keep lists what Start and StandUp need to resume a seated or lying figure: the flag, the spot
// and the standing scale. drag, myAnim, myRb and myCollider are left out because Start looks them
// up again.
void CharacterController::Describe(TypeBuilder<CharacterController>& b) {
    b.Field("character", &CharacterController::character)
        .Field("isPanel", &CharacterController::isPanel)
        .Field("eye", &CharacterController::eye)
        .Field("idleAnimName", &CharacterController::idleAnimName)
        .Field("idleToSitAnimName", &CharacterController::idleToSitAnimName)
        .Field("clothInfo", &CharacterController::clothInfo)
        .Field("canChangeDress", &CharacterController::canChangeDress)
        .Field("sitOnChair", &CharacterController::sitOnChair)
        .Field("dressToChange", &CharacterController::dressToChange)
        .Field("chairCollider", &CharacterController::chairCollider)
        .Field("chairScript", &CharacterController::chairScript)
        .Field("bedScript", &CharacterController::bedScript)
        .Field("myScale", &CharacterController::myScale)
        .Field("surfParticles", &CharacterController::surfParticles)
        .Keep("isPanel", "clothInfo", "sitOnChair", "chairCollider", "chairScript", "bedScript",
              "myScale")
        .Op("Blink", &CharacterController::Blink)
        .Op("StandUp", &CharacterController::StandUp);
}

void CharacterController::Start() {
    drag = world().FindObjectOfType<DragAndDropBrimlo>();
    myAnim = GetComponent<Animation>();
    myRb = GetComponent<Body2D>();
    myCollider = GetComponent<BoxCollider2D>();
    // Seated or asleep, the transform has the spot's scale; the kept one is what it stands up to.
    if (!sitOnChair) {
        myScale = transform().localScale();
        return;
    }
    // Put back seated or asleep (the place was left that way): in that pose again, not standing.
    if (Transform* spot = transform().parent()) {
        // OnTriggerStay2D made the spot the parent, so the parent's component tells a chair from a
        // bed. With neither, the animation is left alone.
        if (spot->gameObject().GetComponent<ChairColliderController>()) {
            PlayClip(idleToSitAnimName);
        } else if (spot->gameObject().GetComponent<BedColliderController>()) {
            if (Animation* anim = myAnim.Get()) anim->Stop();
        }
    }
}

// The dress check: labels each limb part with its slot and names the parts without an image.
void CharacterController::OnValidate() {
    for (ClothParts& part : clothInfo.otherParts) {
        part.id = std::string(MemberName(part.dressPartsName));
        if (!part.dressPartImage)
            world().log().Error("{} dress are Not Assign", gameObject().name());
    }
}

void CharacterController::PlayClip(const std::string& name) {
    if (Animation* anim = myAnim.Get()) anim->Play(name);
}

void CharacterController::Settle() {
    if (!IsInvoking("Blink")) return;  // asleep, the eyes stay shut
    // Cancelled first, or a waiting Blink would shut the eyes again after they open here. The
    // cycle then rests until Blink or StandUp is called.
    CancelInvoke("Blink");
    if (Image* e = eye.Get()) e->SetEnabled(false);
}

// Each call flips the eye image and schedules the next, so the shut eyes show for 0.5 s and hide
// for 1.5 s, a 2 s cycle. Without an eye image the chain ends at once.
void CharacterController::Blink() {
    Image* e = eye.Get();
    if (!e) return;
    if (e->enabled()) {
        e->SetEnabled(false);
        Invoke("Blink", kBlinkHidden);
    } else {
        e->SetEnabled(true);
        Invoke("Blink", kBlinkShown);
    }
}

// Undoes what a bed, a seat or the panel did: a rotation given by a bed goes back to 0 at once,
// and clearing isPanel turns the overlap reactions on again. The collider is centred sideways
// only; its y offset is kept.
void CharacterController::PickedUp(DragAndDropBrimlo&) {
    Transform& t = transform();
    t.SetRotationZ(0);
    isPanel = false;
    sitOnChair = false;
    StandUp();
    t.SetSizeDelta({100, 100});
    if (Collider2D* collider = GetComponent<Collider2D>())
        collider->SetOffset({0, collider->offset().y});
}

void CharacterController::StandUp() {
    if (Collider2D* spot = chairCollider.Get()) {
        spot->SetEnabled(true);
        // A spot of that name animates its parent's second child; nothing here starts that clip.
        if (spot->gameObject().name() == "HairCollider")
            if (Transform* parent = spot->transform().parent())
                if (Transform* second = parent->GetChild(1))
                    if (Animation* a = second->gameObject().GetComponent<Animation>()) a->Stop();
        chairCollider.Reset();
        if (ChairColliderController* chair = chairScript.Get()) chair->isBusy = false;
    }
    sitOnChair = false;
    if (Tweens* tweens = world().GetService<Tweens>())
        tweens->Scale(transform(), myScale, kSettleTime);
    PlayClip(idleAnimName);
    // Drop any pending Blink before starting anew, or two chains would flip the same image and
    // break its rhythm. After a bed the image is on, so this first call opens the eyes.
    CancelInvoke("Blink");
    Blink();
}

bool CharacterController::DropIsMine() const {
    const DragAndDropBrimlo* d = drag.Get();
    if (!d) return false;
    // True once this figure has been let go and is still recorded as the last drop. While it is
    // held, the first test fails.
    return d->draggedObject.Get() != &gameObject() && d->recenetDropObject.Get() == &gameObject();
}

void CharacterController::OnTriggerEnter2D(Collider2D& other) {
    GameObject& o = other.gameObject();
    if (!isPanel)
        if (DressController* dress = o.GetComponent<DressController>())
            if (dress->dressOfCharacter == character) {
                dressToChange = o.ref();
                canChangeDress = true;
            }
    // Forgets an earlier drop on entering a spot, so a figure let go elsewhere that then falls
    // onto a chair is not seated. The release has to come while it is already over the spot.
    if (o.CompareTag(ItemCategories::kChairTag) || o.CompareTag(ItemCategories::kBedColliderTag))
        if (DragAndDropBrimlo* d = drag.Get()) d->recenetDropObject.Reset();
}

// Seated or lying: the drag ends here, the character rests and the spot's collider goes off.
void CharacterController::Place(Collider2D& spot) {
    sitOnChair = true;
    if (DragAndDropBrimlo* d = drag.Get()) {
        d->draggedObject.Reset();
        d->draggingItem = false;
    }
    if (Body2D* body = myRb.Get()) {
        body->SetGravityScale(0);
        body->SetVelocity({0, 0});
    }
    if (GroundDetect* ground = GetComponent<GroundDetect>()) ground->isGrounded = true;
    // Kept for beds as well as chairs, as StandUp finds through it the collider to switch on
    // again.
    chairCollider = &spot;
    spot.SetEnabled(false);
}

void CharacterController::OnTriggerStay2D(Collider2D& other) {
    if (isPanel) return;
    GameObject& o = other.gameObject();
    Transform& t = transform();
    Tweens* tweens = world().GetService<Tweens>();
    // An occupant is parented to its spot, so a spot with a child is taken. The value is read
    // before Place runs, because Place sets sitOnChair and would turn it false.
    const bool spotFree = !sitOnChair && o.transform().childCount() == 0 && DropIsMine();

    if (o.CompareTag(ItemCategories::kChairTag) && spotFree) {
        Place(other);
        if (ChairColliderController* chair = o.GetComponent<ChairColliderController>()) {
            chairScript = chair;
            t.SetParent(&o.transform(), true);
            chair->isBusy = true;
            if (tweens) {
                tweens->MoveLocal(t, Vec3{chair->_position.x, chair->_position.y, 0}, kSettleTime);
                // A figure of kind notDefine gets no seat scale and keeps the one it has.
                if (character == CharacterType::male)
                    tweens->Scale(t, Vec3{chair->_scaleMale.x, chair->_scaleMale.y, 0},
                                  kSettleTime);
                else if (character == CharacterType::female)
                    tweens->Scale(t, Vec3{chair->_scaleFemale.x, chair->_scaleFemale.y, 0},
                                  kSettleTime);
            }
        }
        if (BoxCollider2D* box = myCollider.Get()) box->SetTrigger(true);
        PlayClip(idleToSitAnimName);
    }

    if (o.CompareTag(ItemCategories::kBedColliderTag) && spotFree) {
        Place(other);
        if (BedColliderController* bed = o.GetComponent<BedColliderController>()) {
            bedScript = bed;
            t.SetParent(&o.transform(), true);
            bed->isBusy = true;
            if (tweens) {
                tweens->MoveLocal(t, Vec3{bed->_position.x, bed->_position.y, 0}, kSettleTime);
                // The tilt lasts until PickedUp sets the rotation back to 0.
                tweens->RotateLocal(t, Vec3{0, 0, bed->rotation}, kSettleTime);
            }
        }
        if (BoxCollider2D* box = myCollider.Get()) box->SetTrigger(true);
        if (Animation* anim = myAnim.Get()) anim->Stop();
        // Asleep: eyes closed until picked up again (StandUp starts the blinking afresh).
        CancelInvoke("Blink");
        if (Image* e = eye.Get()) e->SetEnabled(true);
    }

    if (DressController* dress = o.GetComponent<DressController>()) {
        const DragAndDropBrimlo* d = drag.Get();
        // An empty draggedObject means the dress has been let go, and the last drop must be the
        // dress armed on entering. sitOnChair is not asked, so a seated figure can change too.
        if (d && !d->draggedObject && dressToChange && d->recenetDropObject == dressToChange &&
            dress->dressOfCharacter == character)
            ChangeDress(*dress);
    }

    if (o.CompareTag(ItemCategories::kGridColliderTag) && DropIsMine()) {
        drag->draggedObject.Reset();
        t.SetParent(&o.transform(), true);
        if (GroundDetect* ground = GetComponent<GroundDetect>())
            t.SetLocalScale(ground->myLocalScale);
        // Later calls over the grid now return at the top, until PickedUp clears the flag.
        isPanel = true;
        if (GroundDetect* ground = GetComponent<GroundDetect>()) ground->isGrounded = true;
        if (Body2D* body = myRb.Get()) {
            body->SetGravityScale(0);
            body->SetVelocity({0, 0});
        }
        if (BoxCollider2D* box = myCollider.Get()) box->SetTrigger(true);
        PlayClip(idleAnimName);
    }
}

void CharacterController::OnTriggerExit2D(Collider2D& other) {
    if (isPanel) return;
    if (other.gameObject().GetComponent<DressController>()) {
        dressToChange.Reset();
        canChangeDress = false;
    }
}

// With the figure in dress A and the item holding B, saved takes A, the figure gets B, and TakeOn
// gives A to the item. A must be saved first, since the figure's images and clothInfo are
// overwritten in between. Parts with no slot or no image are passed over.
void CharacterController::ChangeDress(DressController& newDress) {
    if (!canChangeDress) return;
    // The worn dress, in the shape of a dress item.
    DressLook saved;
    Image* bodyImage = clothInfo.body.Get();
    if (bodyImage) saved.body = bodyImage->sprite;
    saved.unfolded = clothInfo.dressOnePiece;
    saved.folded = clothInfo.folding;
    for (const ClothParts& part : clothInfo.otherParts)
        if (SpriteRef* slot = saved.Slot(part.dressPartsName))
            if (Image* img = part.dressPartImage.Get()) *slot = img->sprite;

    clothInfo.dressOnePiece = newDress.myImageSprite;
    clothInfo.folding = newDress.foldImageSprite;
    if (bodyImage) bodyImage->sprite = newDress.body;
    for (const ClothParts& part : clothInfo.otherParts)
        if (const SpriteRef* slot = newDress.Slot(part.dressPartsName))
            if (Image* img = part.dressPartImage.Get()) img->sprite = *slot;

    newDress.TakeOn(saved);
    // OnTriggerStay2D keeps running while the two overlap and the drop record still names this
    // dress, so without disarming they would swap back and forth.
    canChangeDress = false;
    PutDownSwappedDress(newDress);
}

// The dress just taken off lands on the floor beside the child, in front of what stands there,
// instead of staying where it was dropped (on a seated child's lap).
void CharacterController::PutDownSwappedDress(DressController& dress) {
    const GroundLimits* limits = world().FindObjectOfType<GroundLimits>();
    Tweens* tweens = world().GetService<Tweens>();
    if (!limits || !limits->lowerLeft || !limits->upperRight || !tweens) return;
    const Vec3 lower = limits->lowerLeft->transform().position();
    const Vec3 upper = limits->upperRight->transform().position();
    constexpr float kBeside = 1.6f;      // world units to the child's side
    constexpr float kAboveFront = 0.4f;  // above the band's front edge
    const float x = transform().position().x + kBeside;
    // With limits at x -8 and 8, a figure at 2 puts the dress at 3.6, while one at 7 would give
    // 8.6 and is held to 7.5. std::clamp needs its low bound not above its high one, so the limits
    // must lie at least 1 unit apart.
    const Vec2 to{std::clamp(x, lower.x + 0.5f, upper.x - 0.5f), lower.y + kAboveFront};
    Transform& t = dress.transform();
    t.SetAsLastSibling();
    tweens->Move(t, to, kSettleTime);
}

}  // namespace clover
