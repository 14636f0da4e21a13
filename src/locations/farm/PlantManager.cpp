/*
 * Runs a plant bed from sowing through watering to the grown plant. The trigger steps pick out an
 * item just let go over the bed; Water or Sow claims it through Take, which closes the bed, and a
 * chain of timed callbacks hands it back and ends in Reopen. The two meet in shared fields: sowing
 * sets isSeedAvailable and the picture, and a finished watering calls Grow only if it finds that
 * flag. A seed machine sows at once on entering, with no visit to wait for.
 */
#include "locations/farm/PlantManager.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "items/DragAndDropBrimlo.h"
#include "items/GroundDetect.h"
#include "items/ItemCategories.h"
#include "locations/farm/FarmingView.h"
#include "locations/farm/SeedMachine.h"
#include "locations/farm/SeedManager.h"
#include "locations/farm/WaterCanController.h"

namespace clover {

namespace {
constexpr float kTip = 0.5f;  // seconds to tip a can or a bag over the bed
// A plain wait owned by `owner`: nothing kills it, so a visit always ends.
TweenHandle Wait(Tweens& tweens, Entity& owner, float seconds) {
    // The tweened value goes nowhere: the getter gives 0 and the setter drops what it gets, so
    // only the duration and the completion matter.
    return tweens.Float(
        owner, [] { return 0.0f; }, [](float) {}, 1.0f, seconds);
}
}  // namespace

void PlantManager::Describe(TypeBuilder<PlantManager>& b) {
    b.Field("myFlower", &PlantManager::myFlower)
        .Field("miti", &PlantManager::miti)
        .Field("isSeedAvailable", &PlantManager::isSeedAvailable)
        .Field("growingSeed", &PlantManager::growingSeed)
        .Field("tempDrag", &PlantManager::tempDrag)
        .Field("sownPlant", &PlantManager::sownPlant)
        .Field("grownPlant", &PlantManager::grownPlant)
        // Growing once is for one visit: the bed keeps the grown plant, not the guard.
        .Keep("isSeedAvailable", "grownPlant", "sownPlant");
}

void PlantManager::Awake() {
    tempDrag = Ref<DragAndDropBrimlo>(world().FindObjectOfType<DragAndDropBrimlo>());
}

// A bed that was sown but had not grown gets only its picture back. A grown one is put straight
// into the end state of Grow, scale 1 with the overlay clear, even if the visit was left halfway
// through the growth.
void PlantManager::Start() {
    Image* flower = myFlower.Get();
    if (!flower || !isSeedAvailable || !sownPlant) return;
    flower->sprite = sownPlant;
    if (grownPlant) {
        flower->transform().SetLocalScale(Vec3{1, 1, 1});
        if (Image* overlay = miti.Get()) overlay->color.a = 0;
    }
}

const SpriteRef* PlantManager::FlowerFor(int seedIndex) const {
    DragAndDropBrimlo* d = tempDrag.Get();
    FarmingView* yard = d ? d->GetComponent<FarmingView>() : nullptr;
    if (!yard || seedIndex < 0 || seedIndex >= static_cast<int>(yard->grownflowers.size())) {
        world().log().Error("PlantManager: no grown plant for seed {}", seedIndex);
        return nullptr;
    }
    // The pointer leads into the yard's own list, so callers copy the picture at once and do not
    // keep the pointer. With three pictures the valid indices are 0 to 2; 3 is logged and gives
    // null, and the callers then leave the old picture in place.
    return &yard->grownflowers[static_cast<size_t>(seedIndex)];
}

void PlantManager::FadeMiti(float alpha, float duration, float delay) {
    Image* overlay = miti.Get();
    Tweens* tweens = world().GetService<Tweens>();
    if (overlay && tweens) tweens->Fade(*overlay, alpha, duration).SetDelay(delay);
}

void PlantManager::OnTriggerEnter2D(Collider2D& other) {
    GameObject& o = other.gameObject();
    world().log().Trace("PlantManager / Trigger {}", o.name());
    // Whatever enters clears the last drop, so an item let go earlier that only now reaches the
    // bed fails the test in OnTriggerStay2D.
    if (DragAndDropBrimlo* d = tempDrag.Get()) d->recenetDropObject.Reset();
    if (o.CompareTag(ItemCategories::kSandDestroyerTag)) {
        // A fade still running on the overlay would work against the new one, so it is ended
        // first.
        if (Image* overlay = miti.Get())
            if (Tweens* tweens = world().GetService<Tweens>()) tweens->Kill(*overlay);
        FadeMiti(0, 0.5f);
    }
    SeedMachine* machine = o.GetComponent<SeedMachine>();
    if (machine && machine->mySeedIndex != -1) {
        if (ParticleSystem* seeds = machine->mySeedParticles.Get()) seeds->Play();
        isSeedAvailable = true;
        // An old grown plant goes back to scale 0 before the picture changes, so the new kind does
        // not appear full grown.
        SowAnew();
        if (Image* flower = myFlower.Get())
            if (const SpriteRef* sprite = FlowerFor(machine->mySeedIndex)) {
                flower->sprite = *sprite;
                sownPlant = *sprite;
            }
    }
}

void PlantManager::OnTriggerStay2D(Collider2D& other) {
    DragAndDropBrimlo* d = tempDrag.Get();
    GameObject& item = other.gameObject();
    // This runs again for as long as the overlap lasts but may pass only once per drop: nothing
    // may be in the hand, and the item must be the last one let go. Take then clears that record.
    if (!d || d->draggedObject || d->recenetDropObject.Get() != &item) return;
    if (WaterCanController* can = item.GetComponent<WaterCanController>()) {
        if (can->Level() > 0) Water(item);
        return;
    }
    // Once a plant has begun to grow in this visit a bag is refused, while a can is still taken
    // and pours.
    if (item.GetComponent<SeedManager>() && !growingSeed) Sow(item);
}

void PlantManager::Take(GameObject& item) {
    if (DragAndDropBrimlo* d = tempDrag.Get()) d->recenetDropObject.Reset();
    if (GroundDetect* g = item.GetComponent<GroundDetect>()) g->RemoveGravity();
    item.transform().SetParent(&transform(), true);
    // Every way out of a visit has to go through Reopen, or the bed would take nothing more.
    if (Collider2D* c = GetComponent<Collider2D>()) c->SetEnabled(false);
}

void PlantManager::SowAnew() {
    // Grow asks for scale 0, so without this reset a restored plant could not be replaced by a new
    // one. A plant that began to grow in this visit is left alone, since its tweens work on the
    // same scale.
    if (!grownPlant || growingSeed) return;
    grownPlant = false;
    if (Image* flower = myFlower.Get()) flower->transform().SetLocalScale(Vec3{0, 0, 0});
}

void PlantManager::Reopen() {
    if (Collider2D* c = GetComponent<Collider2D>()) c->SetEnabled(true);
}

void PlantManager::Water(GameObject& canObject) {
    Tweens* tweens = world().GetService<Tweens>();
    if (!tweens) return;
    Take(canObject);
    Transform& ct = canObject.transform();
    tweens->MoveLocal(ct, Vec3{268, 91, 0}, kTip);
    tweens->RotateLocal(ct, Vec3{0, 0, 40}, kTip);
    // The callbacks run later, when the bed or the can may be gone, so they hold references and
    // look both up again.
    Ref<PlantManager> self(this);
    Ref<GameObject> canRef = canObject.ref();
    // Timed apart from the can's own tweens, which a pick-up stops: the visit ends in any case.
    Wait(*tweens, *this, kTip).OnComplete([self, canRef] {
        PlantManager* bed = self.Get();
        if (!bed) return;
        World& w = bed->world();
        GameObject* can = canRef.Get();
        if (!can || !can->transform().IsChildOf(bed->transform())) {
            bed->Reopen();  // taken away before it tipped: nothing poured
            return;
        }
        w.log().Trace("Hello There 0");
        // A can with 0.25 left runs dry after 2.5 s and ends its own pour; the visit still lasts
        // the full 4 s and counts as a whole watering.
        if (auto* c = can->GetComponent<WaterCanController>()) c->CusumeWater();
        Image* overlay = bed->miti.Get();
        Tweens* tweens = w.GetService<Tweens>();
        auto finish = [self, canRef] {
            PlantManager* bed = self.Get();
            if (!bed) return;
            World& w = bed->world();
            w.log().Trace("Hello There 1");
            GameObject* can = canRef.Get();
            // Only a can still on the bed is handed back to the free items and set upright; one
            // that has left meanwhile is not touched. The bed counts as watered either way.
            if (can && can->transform().parent() == &bed->transform()) {
                w.log().Trace("Hello There 2");
                Transform& ct = can->transform();
                DragAndDropBrimlo* d = bed->tempDrag.Get();
                if (d && d->ItemParent) ct.SetParent(&d->ItemParent->transform(), true);
                if (auto* g = can->GetComponent<GroundDetect>()) g->AddGravity();
                w.GetService<Tweens>()->RotateLocal(ct, Vec3{0, 0, 0}, 0.5f);
                if (auto* c = can->GetComponent<WaterCanController>()) c->StopCusumeWater();
            }
            bed->Reopen();
            // Water on an unsown bed is not remembered: if it is sown later, it has to be watered
            // again before it grows.
            if (bed->isSeedAvailable && !bed->growingSeed) bed->Grow();
        };
        // The overlay's fade times the pour (4 s); without an overlay a plain wait does.
        if (overlay) {
            tweens->Fade(*overlay, 1.0f, 2.0f).SetDelay(2.0f).OnComplete(finish);
        } else {
            Wait(*tweens, *bed, 4.0f).OnComplete(finish);
        }
    });
}

// Follows the same course as Water: tip for 0.5 s, check that the item is still on the bed, pour
// for 4 s, hand it back. The plant changes only when the pour ends, so a bag taken away before it
// tipped leaves the bed as it was.
void PlantManager::Sow(GameObject& bagObject) {
    Tweens* tweens = world().GetService<Tweens>();
    if (!tweens) return;
    DrawAboveTheOtherBeds();
    Take(bagObject);
    Transform& bt = bagObject.transform();
    // Beneath a can that waters the bed now.
    if (gameObject().GetComponentInChildren<WaterCanController>())
        bt.SetSiblingIndex(transform().childCount() - 2);
    tweens->MoveLocal(bt, Vec3{135, 44, 0}, kTip);
    tweens->RotateLocal(bt, Vec3{0, 0, 45}, kTip);
    Ref<PlantManager> self(this);
    Ref<SeedManager> bagRef(bagObject.GetComponent<SeedManager>());
    Wait(*tweens, *this, kTip).OnComplete([self, bagRef] {
        PlantManager* bed = self.Get();
        if (!bed) return;
        SeedManager* bag = bagRef.Get();
        if (!bag || !bag->transform().IsChildOf(bed->transform())) {
            bed->Reopen();  // taken away before it tipped: nothing sown
            return;
        }
        World& w = bed->world();
        ParticleSystem* seeds = bag->mySeedParticles.Get();
        if (seeds) {
            // Switched on before playing; finish undoes the two in reverse order.
            seeds->gameObject().SetActive(true);
            seeds->Play();
        }
        AudioManager* audio = AudioManager::Instance(w);
        if (audio) audio->Play("Seed");
        auto finish = [self, bagRef] {
            PlantManager* bed = self.Get();
            SeedManager* bag = bagRef.Get();
            if (!bed) return;
            World& w = bed->world();
            if (AudioManager* audio = AudioManager::Instance(w)) audio->Stop("Seed");
            if (bag) {
                if (ParticleSystem* seeds = bag->mySeedParticles.Get()) {
                    seeds->Stop();
                    seeds->gameObject().SetActive(false);
                }
                Transform& bt = bag->transform();
                DragAndDropBrimlo* d = bed->tempDrag.Get();
                if (d && d->ItemParent) bt.SetParent(&d->ItemParent->transform(), true);
                Ref<GroundDetect> ground(bag->GetComponent<GroundDetect>());
                // Gravity returns only when the turn is complete, 0.3 s of delay plus 0.5 s of
                // turning after the pour, so the bag is upright before it falls.
                w.GetService<Tweens>()
                    ->RotateLocal(bt, Vec3{0, 0, 0}, 0.5f)
                    .SetDelay(0.3f)
                    .OnComplete([ground] {
                        if (GroundDetect* g = ground.Get()) g->AddGravity();
                    });
                bed->SowAnew();
                if (Image* flower = bed->myFlower.Get())
                    if (const SpriteRef* sprite = bed->FlowerFor(bag->mySeedIndex)) {
                        flower->sprite = *sprite;
                        flower->SetNativeSize();
                        bed->sownPlant = *sprite;
                    }
            }
            bed->isSeedAvailable = true;
            bed->Reopen();
        };
        Tweens* tweens = w.GetService<Tweens>();
        if (Image* overlay = bed->miti.Get()) {
            tweens->Fade(*overlay, 1.0f, 2.0f).SetDelay(2.0f).OnComplete(finish);
        } else {
            Wait(*tweens, *bed, 4.0f).OnComplete(finish);
        }
    });
}

// The tipping bag must not hide behind a neighbouring bed, but the bed must not rise above what
// stands in front of the beds either (the tractor, the free items): it would cover them and take
// their touches. So it goes just after the last of its fellow beds.
void PlantManager::DrawAboveTheOtherBeds() {
    Transform* parent = transform().parent();
    if (!parent) return;
    int last = transform().GetSiblingIndex();
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->GetChild(i)->gameObject().GetComponent<PlantManager>())
            last = std::max(last, i);
    // With beds at 2, 3 and 4 and the tractor at 5, the bed at 2 gets 4: the other two move down
    // to 2 and 3, and the tractor stays at 5. The last bed finds its own index and stays where it
    // is.
    transform().SetSiblingIndex(last);
}

void PlantManager::Grow() {
    Image* flower = myFlower.Get();
    // A scale other than 0 means a plant already stands here, such as one restored from an earlier
    // visit; it has to pass through SowAnew before the bed can grow again.
    if (growingSeed || !flower || flower->transform().localScale().x != 0) return;
    growingSeed = true;
    grownPlant = true;  // leaving before it is full size finishes its growth
    FadeMiti(0, 1.0f);
    Tweens* tweens = world().GetService<Tweens>();
    if (!tweens) return;
    Ref<Image> flowerRef(flower);
    Transform& ft = flower->transform();
    // Each step starts from the completion of the one before, after its own delay: 1 + 1 s, 2 + 2
    // s and 2 + 2 s. The scale therefore reaches 0.1 at 2 s, 0.5 at 6 s and 1 at 10 s. The first
    // delay matches the overlay's 1 s fade, so the plant appears once the overlay has cleared.
    tweens->Scale(ft, 0.1f, 1.0f).SetDelay(1.0f).OnComplete([flowerRef] {
        Image* f = flowerRef.Get();
        if (!f) return;
        f->world()
            .GetService<Tweens>()
            ->Scale(f->transform(), 0.5f, 2.0f)
            .SetDelay(2.0f)
            .OnComplete([flowerRef] {
                Image* f = flowerRef.Get();
                if (f)
                    f->world()
                        .GetService<Tweens>()
                        ->Scale(f->transform(), 1.0f, 2.0f)
                        .SetDelay(2.0f);
            });
    });
}

}  // namespace clover
