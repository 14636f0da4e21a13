/*
 * Follows a bus from arrival to departure by watching which of SelectionScene's buses is active.
 * Update waits for the drive-in clip to end, then records the bus as standing, which is what lets
 * the door and the place buttons work. RideTo stores the target, which makes riding() true and
 * halts Update and further taps, and Depart opens the loading scene after the delay.
 */
#include "locations/town/BusRide.h"

#include "audio/AudioManager.h"
#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "locations/town/SelectionScene.h"
#include "shell/LoadingScene.h"

namespace clover {

namespace {
constexpr float kRock = 1.04f;  // the standing bus's gentle invitation, in scale
constexpr float kRockSeconds = 0.6f;
}  // namespace

void BusRide::Describe(TypeBuilder<BusRide>& b) {
    b.Field("placesPanel", &BusRide::placesPanel)
        .Field("arriveClip", &BusRide::arriveClip)
        .Field("leaveClip", &BusRide::leaveClip)
        .Field("rideSeconds", &BusRide::rideSeconds)
        .Op("DoorClicked", &BusRide::DoorClicked)
        .Op("ClosePlaces", &BusRide::ClosePlaces)
        .Op("RideTo", &BusRide::RideTo)
        .Op("Depart", &BusRide::Depart);
}

void BusRide::Awake() {
    selection_ = Ref<SelectionScene>(gameObject().GetComponent<SelectionScene>());
    if (!selection_)
        world().log().Error("BusRide on \"{}\" needs a SelectionScene beside it",
                            gameObject().name());
    if (GameObject* p = placesPanel.Get()) p->SetActive(false);
}

GameObject* BusRide::ActiveBus() const {
    // The first active bus in list order wins; none, or no SelectionScene, gives null.
    if (SelectionScene* s = selection_.Get())
        for (const Ref<GameObject>& b : s->buses)
            if (GameObject* bus = b.Get(); bus && bus->activeInHierarchy()) return bus;
    return nullptr;
}

void BusRide::Update() {
    if (riding()) return;
    GameObject* bus = ActiveBus();
    if (!bus) {
        if (standing_) {
            // The bus that left comes back driving in, next time it is called.
            if (Animation* anim =
                    standing_.Get() ? standing_.Get()->GetComponent<Animation>() : nullptr)
                anim->SetClip(arriveClip);
            standing_ = Ref<GameObject>();
        }
        return;
    }
    // The bus is already standing and rocking, so the endless tween below is started only once per
    // stop.
    if (standing_) return;
    Animation* anim = bus->GetComponent<Animation>();
    // A bus without an Animation has nothing to wait for and stands at once.
    if (anim && anim->IsPlaying()) return;  // still driving in
    standing_ = bus->ref();
    if (Tweens* tweens = world().GetService<Tweens>())
        tweens->Scale(bus->transform(), kRock, kRockSeconds).SetLoops(-1, LoopType::PingPong);
}

void BusRide::DoorClicked() {
    GameObject* bus = standing_.Get();
    if (!bus || riding()) return;
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("Clicked");
    if (GameObject* p = placesPanel.Get()) p->SetActive(true);
}

void BusRide::ClosePlaces() {
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("Clicked");
    if (GameObject* p = placesPanel.Get()) p->SetActive(false);
}

void BusRide::RideTo(int buildIndex) {
    GameObject* bus = standing_.Get();
    // The loading scene is refused as a destination because every ride already passes through it.
    if (!bus || riding() || buildIndex == LoadingScene::kBuildIndex) return;
    target_ = buildIndex;
    if (GameObject* p = placesPanel.Get()) p->SetActive(false);
    // The rocking repeats forever, so it must be killed before the scale is reset; otherwise it
    // could go on changing the scale, anywhere between 1 and 1.04, during the drive away.
    if (Tweens* tweens = world().GetService<Tweens>()) tweens->Kill(bus->transform());
    bus->transform().SetLocalScale(Vec3(1, 1, 1));
    if (AudioManager* audio = AudioManager::Instance(world())) {
        audio->Play("Clicked");
        audio->Play("BusArrival");
    }
    if (Animation* anim = bus->GetComponent<Animation>()) anim->Play(leaveClip);
    Invoke("Depart", rideSeconds);
}

void BusRide::Depart() {
    if (!riding()) return;
    // The target has to be stored before the loading scene is requested, since the request itself
    // names only that scene.
    LoadingScene::sceneInd(world()) = target_;
    world().RequestScene(LoadingScene::kBuildIndex);
}

}  // namespace clover
