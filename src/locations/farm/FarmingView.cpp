/*
 * Turns the yard's clicks into animation, sound and visibility changes, and keeps the tap and the
 * watering can in step. Of the registered fields only the tap's state is kept between visits, so
 * Start sets going again what a click had started. TapClicked is where the state changes, reached
 * by a click or from a can that has just filled up. It and Start both look for the can through
 * CanInSpot, so a can standing elsewhere is not touched.
 */
#include "locations/farm/FarmingView.h"

#include "audio/AudioManager.h"
#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "items/DragAndDropBrimlo.h"
#include "locations/farm/WaterCanController.h"

namespace clover {

void FarmingView::Describe(TypeBuilder<FarmingView>& b) {
    b.Field("wellAnimation", &FarmingView::wellAnimation)
        .Field("logPrefabs", &FarmingView::logPrefabs)
        .Field("waterCan", &FarmingView::waterCan)
        .Field("waterCanSpot", &FarmingView::waterCanSpot)
        .Field("tapWater", &FarmingView::tapWater)
        .Field("lightGlow", &FarmingView::lightGlow)
        .Field("switchImage", &FarmingView::switchImage)
        .Field("crowScearer", &FarmingView::crowScearer)
        .Field("grownflowers", &FarmingView::grownflowers)
        .Field("tracterParts", &FarmingView::tracterParts)
        .Field("tempGameObj", &FarmingView::tempGameObj)
        .Field("objName", &FarmingView::objName)
        .Field("tapWaterStatus", &FarmingView::tapWaterStatus)
        .Keep("tapWaterStatus")
        .Op("WellBtnClicked", &FarmingView::WellBtnClicked)
        .Op("TapClicked", &FarmingView::TapClicked)
        .Op("LightSwitchClicked", &FarmingView::LightSwitchClicked)
        .Op("CrowScearerClicked", &FarmingView::CrowScearerClicked)
        .Op("TracterPartsClicked", &FarmingView::TracterPartsClicked)
        .Op("SetLayer", &FarmingView::SetLayer);
}

void FarmingView::Start() {
    // A yard restored from an earlier visit: the tap runs on, the switch shows the lamp's state.
    if (tapWaterStatus) {
        if (ParticleSystem* water = tapWater.Get()) water->Play();
        if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("Water");
        // And a can left standing under it fills on (a save written while it filled).
        if (WaterCanController* can = CanInSpot()) can->RefillCan();
    }
    if (Image* glow = lightGlow.Get())
        if (Image* sw = switchImage.Get()) sw->color.a = glow->enabled() ? 0.0f : 1.0f;
    // The name matches the Op entry in Describe; rename both together.
    Invoke("SetLayer", 0.5f);
}

void FarmingView::SetLayer() {
    DragAndDropBrimlo* drag = GetComponent<DragAndDropBrimlo>();
    if (!drag || !drag->ItemParent) return;
    // Child indices start at 0, so 1 is the second item. The drag controller gets it as the latest
    // drop before it is asked to check its place.
    Transform* second = drag->ItemParent->transform().GetChild(1);
    if (!second) return;
    drag->recenetDropObject = second->gameObject().ref();
    drag->CheckChildIndexForDropItems(&second->gameObject());
}

void FarmingView::WellBtnClicked() {
    if (Animation* well = wellAnimation.Get()) well->Play();
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("Well");
}

WaterCanController* FarmingView::CanInSpot() const {
    GameObject* spot = waterCanSpot.Get();
    WaterCanController* can = waterCan.Get();
    if (!spot || !can || spot->transform().childCount() == 0) return nullptr;
    // Only the spot's first child counts, compared by address: another object at index 0 gives
    // null, just as an empty spot does.
    return &spot->transform().GetChild(0)->gameObject() == &can->gameObject() ? can : nullptr;
}

void FarmingView::TapClicked() {
    // The state flips first, so each branch acts on the new value. When a can fills up under the
    // running tap, true becomes false here, and StopRefillCan finds the refill already marked as
    // ended.
    tapWaterStatus = !tapWaterStatus;
    AudioManager* audio = AudioManager::Instance(world());
    ParticleSystem* water = tapWater.Get();
    if (tapWaterStatus) {
        if (water) water->Play();
        if (audio) audio->Play("Water");
        if (WaterCanController* can = CanInSpot()) can->RefillCan();
    } else {
        if (water) water->Stop();
        if (audio) audio->Stop("Water");
        if (WaterCanController* can = CanInSpot()) can->StopRefillCan();
    }
}

void FarmingView::LightSwitchClicked() {
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("Switch");
    Image* glow = lightGlow.Get();
    if (!glow) return;
    // Read before the change, so it is the opposite of the new state: a lamp that was on goes off,
    // and its switch picture gets alpha 1.
    const bool wasOn = glow->enabled();
    glow->SetEnabled(!wasOn);
    if (Image* sw = switchImage.Get()) sw->color = Color{1, 1, 1, wasOn ? 1.0f : 0.0f};
}

void FarmingView::CrowScearerClicked() {
    Animation* crow = crowScearer.Get();
    if (!crow) return;
    if (crow->IsPlaying()) {
        // Still again, with the crow back on the hat rather than left hanging in the air.
        crow->Stop();
        crow->Rewind();
    } else {
        crow->Play();
        // The crow caws as it takes off.
        if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("Crow");
    }
}

void FarmingView::TracterPartsClicked(int ind) {
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("Clicked");
    // All parts are hidden first, so at most one shows afterwards. An index outside the list, such
    // as 3 with three parts, leaves them all hidden.
    for (const Ref<GameObject>& part : tracterParts)
        if (GameObject* p = part.Get()) p->SetActive(false);
    if (ind >= 0 && ind < static_cast<int>(tracterParts.size()))
        if (GameObject* p = tracterParts[static_cast<size_t>(ind)].Get()) p->SetActive(true);
}

}  // namespace clover
