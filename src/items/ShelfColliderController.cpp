/*
 * Marks a spot that starts out filled as busy, and runs the packing machine it belongs to: clip
 * and particles start together, and a delayed call stops both and plays the closing sound.
 */
#include "items/ShelfColliderController.h"

#include "audio/AudioManager.h"
#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"

namespace clover {

// Whatever child is there at the start counts as the held item. An empty spot keeps its isBusy and
// collider as they were set.
void ShelfColliderController::Awake() {
    if (transform().childCount() == 0) return;
    isBusy = true;
    if (Collider2D* c = GetComponent<Collider2D>()) c->SetTrigger(true);
}

void ShelfColliderController::PlayMachineParticles(bool play) {
    Transform* machine = transform().parent();
    if (!machine) return;
    for (int i : {1, 2}) {
        Transform* child = machine->GetChild(i);
        ParticleSystem* ps = child ? child->gameObject().GetComponent<ParticleSystem>() : nullptr;
        // A missing child or effect is skipped, so the other one still plays.
        if (!ps) continue;
        if (play) {
            ps->Play();
        } else {
            ps->Stop();
        }
    }
}

void ShelfColliderController::PackingMachineWorking() {
    if (Transform* machine = transform().parent())
        if (Animation* anim = machine->gameObject().GetComponent<Animation>()) anim->Play();
    PlayMachineParticles(true);
    // Called by name: keep this string the same as the Op name in Describe.
    Invoke("CompleteAnimation", 2.0f);
}

void ShelfColliderController::CompleteAnimation() {
    if (Transform* machine = transform().parent())
        if (Animation* anim = machine->gameObject().GetComponent<Animation>()) anim->Stop();
    PlayMachineParticles(false);
    // The packing is done: "Fail" is the sound list's old name for the machine's soft "done".
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("Fail");
}

}  // namespace clover
