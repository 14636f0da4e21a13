/*
 * Takes an egg dropped on the spot out of physics, makes it a child of this object and slides it
 * into place. The trigger callback sets isbusy and adopts the egg in one call; Update clears the
 * flag once no child is left. Start gives an egg that is already a child the same hold again.
 */
#include "locations/barn/EggCollisionHandling.h"

#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "items/DragAndDropBrimlo.h"
#include "items/GroundDetect.h"

namespace clover {

void EggCollisionHandling::Describe(TypeBuilder<EggCollisionHandling>& b) {
    b.Field("isbusy", &EggCollisionHandling::isbusy)
        .Field("tempDrag", &EggCollisionHandling::tempDrag)
        .Keep("isbusy");
}

void EggCollisionHandling::Awake() {
    if (DragAndDropBrimlo* d = world().FindObjectOfType<DragAndDropBrimlo>())
        tempDrag = Ref<DragAndDropBrimlo>(d);
}

void EggCollisionHandling::Start() {
    // Both are needed: a child without the flag is not treated as a held egg, and the flag without
    // a child has nothing to restore.
    if (!isbusy || transform().childCount() == 0) return;
    Transform& egg = *transform().GetChild(0);
    Hold(egg.gameObject());
    if (egg.childCount() > 0)
        if (Image* loose = egg.GetChild(0)->gameObject().GetComponent<Image>())
            loose->SetEnabled(false);
}

// Held as the barn's other spots hold their items: a trigger on a kinematic body, so an egg
// dropped on top of it falls past instead of knocking it out.
void EggCollisionHandling::Hold(GameObject& egg) {
    if (GroundDetect* g = egg.GetComponent<GroundDetect>()) g->isGrounded = true;
    if (Collider2D* c = egg.GetComponent<Collider2D>()) c->SetTrigger(true);
    if (Body2D* body = egg.GetComponent<Body2D>()) {
        body->SetGravityScale(0);
        body->SetVelocity({0, 0});
        body->SetBodyType(BodyType2D::Kinematic);
    }
}

void EggCollisionHandling::Update() {
    // Nothing reports that the egg was taken; losing the child is the only signal, so whatever
    // removes an egg must also reparent or destroy it.
    if (transform().childCount() == 0) isbusy = false;
}

void EggCollisionHandling::OnTriggerStay2D(Collider2D& other) {
    GameObject& egg = other.gameObject();
    // Only the controller's latest drop is accepted, so an egg that merely touches the spot is
    // ignored.
    DragAndDropBrimlo* d = tempDrag.Get();
    if (isbusy || egg.name().find("Egg") == std::string::npos || !d ||
        d->recenetDropObject.Get() != &egg)
        return;
    isbusy = true;
    Hold(egg);
    Transform& t = egg.transform();
    if (t.childCount() > 0)
        if (Image* loose = t.GetChild(0)->gameObject().GetComponent<Image>())
            loose->SetEnabled(false);
    if (Image* own = egg.GetComponent<Image>()) own->SetEnabled(true);
    // Parent first: the slide's target is a local position, here 22 units below this object's
    // origin.
    t.SetParent(&transform(), true);
    if (Tweens* tweens = world().GetService<Tweens>()) tweens->MoveLocal(t, Vec3{0, -22, 0}, 0.2f);
}

}  // namespace clover
