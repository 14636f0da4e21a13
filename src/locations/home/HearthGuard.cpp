/*
 * Keeps resting items out of a burning fire. Each frame Update looks through the children of the
 * drag handler's item parent, picks the grounded ones inside this object's rectangle and sends
 * them to HopOut, which tweens them to the floor at landX. The tween itself is the only mark that
 * an item is on its way, and gravity stays off until it ends.
 */
#include "locations/home/HearthGuard.h"

#include <cmath>
#include <vector>

#include "audio/AudioManager.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "items/DragAndDropBrimlo.h"
#include "items/GroundDetect.h"

namespace clover {

void HearthGuard::Describe(TypeBuilder<HearthGuard>& b) {
    b.Field("fire", &HearthGuard::fire)
        .Field("landX", &HearthGuard::landX)
        .Field("hopHeight", &HearthGuard::hopHeight)
        .Field("hopSeconds", &HearthGuard::hopSeconds);
}

void HearthGuard::Start() {
    drag_ = Ref<DragAndDropBrimlo>(world().FindObjectOfType<DragAndDropBrimlo>());
}

void HearthGuard::Update() {
    const ParticleSystem* flames = fire.Get();
    DragAndDropBrimlo* d = drag_.Get();
    GameObject* items = d ? d->ItemParent.Get() : nullptr;
    Tweens* tweens = world().GetService<Tweens>();
    if (!flames || !flames->IsPlaying() || !items || !tweens) return;
    const Vec2 half = transform().sizeDelta() * 0.5f;
    // Gathered first and moved afterwards, so no hop starts while the children are being walked.
    std::vector<GameObject*> inFire;
    for (Transform* c : items->transform().children()) {
        GameObject& item = c->gameObject();
        const GroundDetect* g = item.GetComponent<GroundDetect>();
        // A hopping item is being tweened, so it is passed over here and does not get a new hop
        // every frame.
        if (!g || !g->isGrounded || d->draggedObject.Get() == &item || tweens->IsTweening(*c))
            continue;
        const Vec2 at = transform().InverseTransformPoint(c->position().xy());
        if (std::abs(at.x) < half.x && std::abs(at.y) < half.y) inFire.push_back(&item);
    }
    for (GameObject* item : inFire) HopOut(*item);
}

void HearthGuard::HopOut(GameObject& item) {
    Transform& t = item.transform();
    Transform* parent = t.parent();
    GroundDetect* g = item.GetComponent<GroundDetect>();
    Tweens* tweens = world().GetService<Tweens>();
    if (!parent || !g || !tweens) return;
    const Vec2 at = transform().InverseTransformPoint(t.position().xy());
    // Only x changes. landX has to lie outside the rectangle's half width, or the landed item is
    // found in the fire again and hops once more.
    const Vec2 land = transform().TransformPoint(Vec2{landX, at.y});
    const Vec2 local = parent->InverseTransformPoint(land);
    // Own units to the parent's: the hop is as high on every scale.
    const float unit =
        (parent->InverseTransformPoint(Vec2{0, 1}) - parent->InverseTransformPoint(Vec2{0, 0}))
            .Length() *
        (transform().TransformPoint(Vec2{0, 1}) - transform().TransformPoint(Vec2{0, 0})).Length();
    g->RemoveGravity();
    Ref<GroundDetect> self(g);
    // With the hearth at scale 2 and the parent at 0.5, one hearth unit is 4 parent units, so a
    // hop of 90 is passed on as 360.
    tweens
        ->JumpLocal(t, Vec3{local.x, local.y, t.localPosition().z}, hopHeight * unit, 1, hopSeconds)
        .OnComplete([self] {
            if (GroundDetect* item = self.Get()) item->AddGravity();
        });
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("ItemDrop");
}

}  // namespace clover
