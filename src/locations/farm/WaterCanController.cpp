#include "locations/farm/WaterCanController.h"

#include "audio/AudioManager.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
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
    if (!level || !tweens || level->fillAmount >= 1.0f) return;
    refilling = true;
    Ref<WaterCanController> self(this);
    tweens->Fill(*level, 1.0f, (1.0f - level->fillAmount) * kSecondsForAFullCan).OnComplete([self] {
        WaterCanController* can = self.Get();
        if (!can) return;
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
    if (!level || !tweens || level->fillAmount <= 0.0f) return;
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("Shower");
    if (ParticleSystem* water = myWaterParticles.Get()) water->Play();
    Ref<WaterCanController> self(this);
    tweens->Fill(*level, 0.0f, level->fillAmount * kSecondsForAFullCan).OnComplete([self] {
        if (WaterCanController* can = self.Get()) can->StopCusumeWater();
    });
}

void WaterCanController::StopCusumeWater() {
    KillLevelTweens();
    if (ParticleSystem* water = myWaterParticles.Get()) water->Stop();
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Stop("Shower");
}

}  // namespace clover
