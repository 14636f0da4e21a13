#include "locations/barn/HoneyShedController.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "items/ShelfColliderController.h"

namespace clover {

void HoneyShedController::Describe(TypeBuilder<HoneyShedController>& b) {
    b.Field("honeyFillbar", &HoneyShedController::honeyFillbar)
        .Field("beeCollection", &HoneyShedController::beeCollection)
        .Field("bees", &HoneyShedController::bees)
        .Field("referacnePos", &HoneyShedController::referacnePos)
        .Field("honeyParticles", &HoneyShedController::honeyParticles)
        .Field("honeyJar", &HoneyShedController::honeyJar)
        .Field("flowerSprite", &HoneyShedController::flowerSprite)
        .Field("fruiteSprite", &HoneyShedController::fruiteSprite)
        .Op("ShedClicked", &HoneyShedController::ShedClicked)
        .Op("ShedTapClicked", &HoneyShedController::ShedTapClicked);
}

namespace {

void PlaySound(World& w, const char* name) {
    if (AudioManager* audio = AudioManager::Instance(w)) audio->Play(name);
}

void StopSound(World& w, const char* name) {
    if (AudioManager* audio = AudioManager::Instance(w)) audio->Stop(name);
}

// The bee picture looks the way it flies: out to its flower, then back home.
void FaceFlight(Transform& bee, bool out) {
    // Built on the absolute value, so calling it twice for the same direction does not flip the
    // picture back.
    Vec3 s = bee.localScale();
    s.x = out ? std::abs(s.x) : -std::abs(s.x);
    bee.SetLocalScale(s);
}

}  // namespace

void HoneyShedController::Start() {
    for (const Ref<GameObject>& b : bees) {
        // Only the active flag is kept for a bee; its place and facing come from the scene.
        if (GameObject* bee = b.Get()) bee->SetActive(false);
    }
}

// A shed without a bar counts as empty, which makes the tap do nothing.
float HoneyShedController::Level() const {
    const Image* bar = honeyFillbar.Get();
    return bar ? bar->fillAmount : 0.0f;
}

void HoneyShedController::ShedClicked() {
    World& w = world();
    PlaySound(w, "Clicked");
    // A tap during a trip only makes the click sound; a second set of flights would upset the
    // count of returns.
    if (beeCollection) return;
    Tweens* tweens = w.GetService<Tweens>();
    if (!tweens || bees.empty()) return;
    // Set only after the checks above, so a tap that cannot start a flight does not leave the shed
    // locked.
    beeCollection = true;
    PlaySound(w, "Bee");
    Ref<HoneyShedController> self(this);
    for (size_t i = 0; i < bees.size(); ++i) {
        GameObject* bee = bees[i].Get();
        GameObject* flower = i < referacnePos.size() ? referacnePos[i].Get() : nullptr;
        if (!bee) continue;
        bee->SetActive(true);
        FaceFlight(bee->transform(), true);
        // A bee without a flower flies to where it already is, so its flight still completes.
        // Local positions are copied straight across, so bees and flowers need parents that share
        // one frame of reference.
        Vec3 target =
            flower ? flower->transform().localPosition() : bee->transform().localPosition();
        TweenHandle flight = tweens->MoveLocal(bee->transform(), target, kFlightTime)
                                 .SetDelay(static_cast<float>(i) * kLeaveStep)
                                 .SetEase(Ease::Linear);
        // Bee 0 lands first; its landing starts the way home, once per tap.
        if (i == 0)
            flight.OnComplete([self] {
                if (HoneyShedController* shed = self.Get()) shed->BringBeesBack();
            });
    }
}

void HoneyShedController::BringBeesBack() {
    Tweens* tweens = world().GetService<Tweens>();
    if (!tweens) return;
    // Must restart at 0 for each trip, or the landings would no longer match the bee indexes and
    // the last one would not be recognised.
    returnsDone_ = 0;
    Ref<HoneyShedController> self(this);
    for (size_t i = 0; i < bees.size(); ++i) {
        GameObject* bee = bees[i].Get();
        if (!bee) continue;
        Ref<GameObject> beeRef = bee->ref();
        // Home is the local origin. Bee 2 sets out 2 s after bee 0, and as all flights last
        // equally long they land in index order, which the count below depends on.
        tweens->MoveLocal(bee->transform(), Vec3{0, 0, 0}, kFlightTime)
            .SetDelay(static_cast<float>(i) + kStayAtFlower)
            .SetEase(Ease::Linear)
            .OnStart([beeRef] {
                if (GameObject* b = beeRef.Get()) FaceFlight(b->transform(), false);
            })
            .OnComplete([self] {
                HoneyShedController* shed = self.Get();
                if (!shed) return;
                // Honey beyond a full bar is lost, and a bar already full is left untouched.
                if (Image* bar = shed->honeyFillbar.Get(); bar && bar->fillAmount < 1)
                    bar->fillAmount = std::min(1.0f, bar->fillAmount + kHoneyPerBee);
                // Returns complete in index order, so the count so far is this bee's index.
                shed->BeeArrivedHome(shed->returnsDone_++);
                StopSound(shed->world(), "Bee");
            });
    }
}

// Takes the landing number as the index of both bee and flower: hides the bee, then bursts and
// changes the flower. An index without a flower only hides its bee.
void HoneyShedController::BeeArrivedHome(int n) {
    const int count = static_cast<int>(bees.size());
    if (n < count) {
        if (GameObject* bee = bees[n].Get()) bee->SetActive(false);
        if (GameObject* flower =
                n < static_cast<int>(referacnePos.size()) ? referacnePos[n].Get() : nullptr) {
            Transform& f = flower->transform();
            if (Transform* burst = f.GetChild(0))
                if (auto* ps = burst->gameObject().GetComponent<ParticleSystem>()) ps->Play();
            // Alternates from trip to trip; a picture that is neither of the two becomes the
            // fruit.
            if (auto* picture = flower->GetComponent<Image>())
                picture->sprite = picture->sprite == fruiteSprite ? flowerSprite : fruiteSprite;
        }
    }
    // With four bees, landing 3 is the last and lets the next tap start a trip.
    if (n == count - 1) beeCollection = false;
}

void HoneyShedController::ShedTapClicked() {
    World& w = world();
    Image* bar = honeyFillbar.Get();
    Tweens* tweens = w.GetService<Tweens>();
    const float level = Level();
    if (!bar || !tweens || level <= 0) return;
    // The honey is already running: the tap is open until the level is empty. A second drain
    // would fight the first over the level and the jar, and end the stream before the honey.
    if (tweens->IsTweening(*bar)) return;
    if (ParticleSystem* ps = honeyParticles.Get()) ps->Play();
    PlaySound(w, "Water");
    Ref<HoneyShedController> self(this);
    tweens->Fill(*bar, 0.0f, level * kSecondsPerLevel).OnComplete([self] {
        HoneyShedController* shed = self.Get();
        if (!shed) return;
        if (ParticleSystem* ps = shed->honeyParticles.Get()) ps->Stop();
        StopSound(shed->world(), "Water");
    });
    ShelfColliderController* holder = honeyJar.Get();
    if (!holder || !holder->isBusy) return;
    Transform* jar = holder->transform().GetChild(0);
    if (!jar || jar->gameObject().name() != "Jar") return;
    Transform* honey = jar->GetChild(0);
    Image* inJar = honey ? honey->gameObject().GetComponent<Image>() : nullptr;
    // Set to the shed's level, not added to it: a fuller jar comes down to that level.
    if (inJar) tweens->Fill(*inJar, level, level * kSecondsPerLevel);
}

}  // namespace clover
