/*
 * Takes a seed bag let go over the machine, pours it and remembers its kind. OnTriggerStay2D
 * claims the bag and tips it, the end of the tip starts the pour, and the end of the pour hands
 * the bag back and copies its index. Until that last step the machine keeps the kind it had, which
 * is what a plant bed reads when the machine enters it.
 */
#include "locations/farm/SeedMachine.h"

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "items/DragAndDropBrimlo.h"
#include "items/GroundDetect.h"
#include "locations/farm/SeedManager.h"

namespace clover {

void SeedMachine::Describe(TypeBuilder<SeedMachine>& b) {
    b.Field("mySeedIndex", &SeedMachine::mySeedIndex)
        .Field("mySeedParticles", &SeedMachine::mySeedParticles)
        .Field("tempDrag", &SeedMachine::tempDrag)
        .Keep("mySeedIndex");
}

void SeedMachine::Awake() {
    tempDrag = Ref<DragAndDropBrimlo>(world().FindObjectOfType<DragAndDropBrimlo>());
}

void SeedMachine::OnTriggerEnter2D(Collider2D&) {
    // Done for whatever enters, bag or not, so a drop recorded before this contact cannot pass the
    // test in OnTriggerStay2D.
    if (DragAndDropBrimlo* d = tempDrag.Get()) d->recenetDropObject.Reset();
}

void SeedMachine::OnTriggerStay2D(Collider2D& other) {
    DragAndDropBrimlo* d = tempDrag.Get();
    GameObject& bagObject = other.gameObject();
    if (!d || d->draggedObject || d->recenetDropObject.Get() != &bagObject) return;
    SeedManager* bag = bagObject.GetComponent<SeedManager>();
    if (!bag) return;
    Tweens* tweens = world().GetService<Tweens>();
    if (!tweens) return;

    transform().SetAsLastSibling();
    // Clearing the record is what claims the bag: this method runs again while the two overlap and
    // would otherwise take the same drop twice.
    d->recenetDropObject.Reset();
    if (GroundDetect* g = bagObject.GetComponent<GroundDetect>()) g->RemoveGravity();
    Transform& bt = bagObject.transform();
    bt.SetParent(&transform(), true);
    tweens->MoveLocal(bt, Vec3{165, 140, 0}, 0.5f);
    Ref<SeedMachine> self(this);
    Ref<SeedManager> bagRef(bag);
    tweens->RotateLocal(bt, Vec3{0, 0, 50}, 0.5f).OnComplete([self, bagRef] {
        SeedMachine* machine = self.Get();
        SeedManager* bag = bagRef.Get();
        if (!machine || !bag) return;
        // The bag's seeds are switched off until a bag pours; they are left on after it, so the
        // last of them finish falling.
        if (ParticleSystem* seeds = bag->mySeedParticles.Get()) {
            seeds->gameObject().SetActive(true);
            seeds->Play();
        }
        // The pouring: a plain wait, so picking the bag up does not cut it short.
        Tweens* tweens = machine->world().GetService<Tweens>();
        tweens
            ->Float(
                *machine, [] { return 0.0f; }, [](float) {}, 1.0f, kPourSeconds)
            .OnComplete([self, bagRef] {
                SeedMachine* machine = self.Get();
                SeedManager* bag = bagRef.Get();
                if (!machine || !bag) return;
                Transform& bt = bag->transform();
                DragAndDropBrimlo* d = machine->tempDrag.Get();
                if (d && d->ItemParent) bt.SetParent(&d->ItemParent->transform(), true);
                if (GroundDetect* g = bag->GetComponent<GroundDetect>()) g->AddGravity();
                if (ParticleSystem* seeds = bag->mySeedParticles.Get()) seeds->Stop();
                machine->world().GetService<Tweens>()->RotateLocal(bt, Vec3{0, 0, 0}, 0.5f);
                // Written when the pour ends, so with two bags the later end wins: one taken at 0
                // s writes at 4.5 s, and one taken at 2 s overwrites it at 6.5 s.
                machine->mySeedIndex = bag->mySeedIndex;
            });
    });
}

}  // namespace clover
