/*
 * Moves the can's water level by tweening the fill amount of its picture, which is the working
 * value; waterLevel is the copy that is saved. RefillCan and CusumeWater both begin by ending
 * whatever tween moves the level, so one replaces the other. A completed refill reports to the
 * yard's tap, whose handler calls back into StopRefillCan. ReactToDrop seats the can in its spot
 * and starts a refill if the tap already runs.
 */
#include "locations/farm/WaterCanController.h"

#include <cmath>

#include "audio/AudioManager.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "items/GroundDetect.h"
#include "locations/farm/FarmingView.h"

namespace clover {

namespace {
constexpr float kSecondsForAFullCan = 10.0f;  // both ways: filling from empty, pouring a full can
}

void WaterCanController::Describe(TypeBuilder<WaterCanController>& b) {
    b.Field("waterLevelIndicator", &WaterCanController::waterLevelIndicator)
        .Field("myWaterParticles", &WaterCanController::myWaterParticles)
        .Field("mainScript", &WaterCanController::mainScript)
        .Field("refilling", &WaterCanController::refilling)
        .Field("waterLevel", &WaterCanController::waterLevel)
        .Keep("waterLevel")
        .Op("RefillCan", &WaterCanController::RefillCan)
        .Op("StopRefillCan", &WaterCanController::StopRefillCan)
        .Op("CusumeWater", &WaterCanController::CusumeWater)
        .Op("StopCusumeWater", &WaterCanController::StopCusumeWater);
}

void WaterCanController::Awake() {
    if (!mainScript) mainScript = Ref<FarmingView>(world().FindObjectOfType<FarmingView>());
}

void WaterCanController::Start() {
    // A negative level means none was saved, and the picture then keeps the fill it came with.
    if (Image* level = waterLevelIndicator.Get())
        if (waterLevel >= 0) level->fillAmount = Clamp(waterLevel, 0.0f, 1.0f);
}

void WaterCanController::Update() {
    waterLevel = Level();
}

void WaterCanController::Settle() {
    waterLevel = Level();
}

float WaterCanController::Level() const {
    const Image* level = waterLevelIndicator.Get();
    // Without a picture the can reads as empty, so a plant bed does not take it.
    return level ? level->fillAmount : 0.0f;
}

void WaterCanController::KillLevelTweens() {
    if (Image* level = waterLevelIndicator.Get())
        if (Tweens* tweens = world().GetService<Tweens>()) tweens->Kill(*level);
}

void WaterCanController::RefillCan() {
    KillLevelTweens();
    Image* level = waterLevelIndicator.Get();
    Tweens* tweens = world().GetService<Tweens>();
    // A full can starts no tween, so the completion below does not run and the tap is left as it
    // is.
    if (!level || !tweens || level->fillAmount >= 1.0f) return;
    refilling = true;
    Ref<WaterCanController> self(this);
    // The time follows the missing part: from 0.4 it takes 0.6 * 10 = 6 s.
    tweens->Fill(*level, 1.0f, (1.0f - level->fillAmount) * kSecondsForAFullCan).OnComplete([self] {
        WaterCanController* can = self.Get();
        if (!can) return;
        // Marked as ended before the tap is told, since TapClicked comes back into StopRefillCan.
        // That handler flips the tap rather than closing it, so this relies on the tap still
        // running.
        can->refilling = false;
        can->KillLevelTweens();
        // Full: the tap turns itself off.
        if (FarmingView* yard = can->mainScript.Get()) yard->TapClicked();
    });
}

void WaterCanController::StopRefillCan() {
    refilling = false;
    KillLevelTweens();
}

void WaterCanController::CusumeWater() {
    KillLevelTweens();
    refilling = false;
    Image* level = waterLevelIndicator.Get();
    Tweens* tweens = world().GetService<Tweens>();
    // An empty can makes no sound and shows no water. From 0.3 the pour lasts 3 s and then stops
    // itself.
    if (!level || !tweens || level->fillAmount <= 0.0f) return;
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("Shower");
    if (ParticleSystem* water = myWaterParticles.Get()) water->Play();
    Ref<WaterCanController> self(this);
    tweens->Fill(*level, 0.0f, level->fillAmount * kSecondsForAFullCan).OnComplete([self] {
        if (WaterCanController* can = self.Get()) can->StopCusumeWater();
    });
}

// Also called when no pour is running, as on a pick-up, so it must not count on one having been
// started.
void WaterCanController::StopCusumeWater() {
    KillLevelTweens();
    if (ParticleSystem* water = myWaterParticles.Get()) water->Stop();
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Stop("Shower");
}

// The drop is not claimed, so this repeats while the can stays; the refill guard keeps it to one
// refill at a time.
void WaterCanController::ReactToDrop(GroundDetect& item, Collider2D& other) {
    GameObject& spot = other.gameObject();
    if (&item.gameObject() != &gameObject() || spot.name() != "WaterPotSpot") return;
    Transform& t = transform();
    item.RemoveGravity();
    // Being the spot's child is what lets CanInSpot find the can when the tap is clicked later.
    t.SetParent(&spot.transform(), true);
    Ref<WaterCanController> canRef(this);
    auto refillIfRunning = [canRef] {
        WaterCanController* c = canRef.Get();
        if (!c) return;
        FarmingView* yard = c->mainScript.Get();
        if (yard && yard->tapWaterStatus && !c->refilling) c->RefillCan();
    };
    Tweens* tweens = world().GetService<Tweens>();
    // One settling move at a time: the steps that follow while it runs add nothing to it.
    if (tweens && tweens->IsTweening(t)) return;
    // Within 0.001 of the spot's origin on x and y counts as seated, so a tiny remainder starts no
    // new move: x = 0.0004 goes straight to the refill check, x = 12 slides for 0.3 s first.
    const Vec3 l = t.localPosition();
    if (!tweens || (std::abs(l.x) < 1e-3f && std::abs(l.y) < 1e-3f)) {
        refillIfRunning();
        return;
    }
    tweens->MoveLocal(t, Vec3{0, 0, 0}, 0.3f).OnComplete(refillIfRunning);
}

}  // namespace clover
