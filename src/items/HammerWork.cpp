/*
 * Finds a hammer at work from parent links and its playing clip alone, keeping no state of its
 * own. StopOnPickUp asks HammerOn twice, taking the picked object first as the hammer and then as
 * the piece, and changes nothing when neither fits. It must run before the pick-up reparents
 * anything.
 */
#include "items/HammerWork.h"

#include "audio/AudioManager.h"
#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "items/DragAndDropBrimlo.h"
#include "items/GroundDetect.h"
#include "items/ShelfColliderController.h"

namespace clover {

GroundDetect* HammerWork::HammerOn(Transform& piece) {
    const Transform* spot = piece.parent();
    if (!spot || spot->GetChild(0) != &piece ||
        !spot->gameObject().GetComponent<ShelfColliderController>())
        return nullptr;
    for (Transform* c : piece.children()) {
        GroundDetect* g = c->gameObject().GetComponent<GroundDetect>();
        const Animation* clip = c->gameObject().GetComponent<Animation>();
        // A hammer whose clip has stopped no longer counts, so one merely left under the piece is
        // ignored.
        if (g && g->canCutLog && clip && clip->IsPlaying()) return g;
    }
    return nullptr;
}

void HammerWork::StopOnPickUp(GameObject& picked) {
    Transform& t = picked.transform();
    Transform* piece = t.parent();
    GroundDetect* hammer = piece ? HammerOn(*piece) : nullptr;
    if (hammer && &hammer->gameObject() == &picked) {
        // The hammer itself: the drag takes it from here.
    } else if ((hammer = HammerOn(t))) {
        piece = &t;
    } else {
        return;
    }
    World& w = picked.world();
    if (Animation* clip = hammer->GetComponent<Animation>()) clip->Stop();
    if (AudioManager* audio = AudioManager::Instance(w)) audio->Stop("HammerHit");
    // The parent is not null here: HammerOn finds a hammer only when the piece lies on a spot.
    if (Collider2D* c = piece->parent()->gameObject().GetComponent<Collider2D>())
        c->SetEnabled(true);
    if (&hammer->gameObject() == &picked) return;
    // The piece is carried off: the hammer drops from it to the ground, upright.
    Transform& h = hammer->transform();
    const DragAndDropBrimlo* drag = hammer->drag.Get();
    if (GameObject* items = drag ? drag->ItemParent.Get() : nullptr)
        h.SetParent(&items->transform(), true);
    h.SetRotationZ(0);
    // Shelf spots take in only items that are not grounded, so a hammer left grounded would not be
    // caught on its way down.
    hammer->isGrounded = false;
    if (Body2D* b = hammer->body()) b->SetGravityScale(1);
}

}  // namespace clover
