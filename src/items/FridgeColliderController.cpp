/*
 * Keeps a spot's busy flag and collider in step with its children: filled at the start means busy
 * and a trigger, empty means free and solid.
 */
#include "items/FridgeColliderController.h"

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"

namespace clover {

void FridgeColliderController::Awake() {
    if (transform().childCount() == 0) return;
    isBusy = true;
    if (Collider2D* c = GetComponent<Collider2D>()) c->SetTrigger(true);
}

void FridgeColliderController::Update() {
    // A spot with children is left alone here; `HeldBySpot` marks it busy.
    if (transform().childCount() != 0) return;
    isBusy = false;
    if (Collider2D* c = GetComponent<Collider2D>()) c->SetTrigger(false);
}

}  // namespace clover
