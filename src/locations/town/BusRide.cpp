/*
 * Runs the buses at the stop, from driving in to leaving for a chosen place. Update notices when
 * the arrive clip has ended and makes that bus the standing one, which alone can open the places
 * panel or be ridden. A bus sent away goes into leaving_ until it is hidden, so it is not mistaken
 * for one at the stop while still visible. RideTo sets target_, which blocks further taps and
 * calls, and Depart then asks for the loading screen.
 */
#include "locations/town/BusRide.h"

#include <algorithm>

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
constexpr float kHop = 40;  // a standing bus's hop, in its parent's units
constexpr float kHopSeconds = 0.4f;

void Rock(Tweens& tweens, Transform& bus) {
    // This never ends by itself. Whatever moves the bus next has to kill it and set the scale back
    // to 1, or the bus would keep the size it was caught at, such as 1.02.
    tweens.Scale(bus, kRock, kRockSeconds).SetLoops(-1, LoopType::PingPong);
}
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

bool BusRide::Leaving(const GameObject& bus) const {
    return std::any_of(leaving_.begin(), leaving_.end(),
                       [&](const Ref<GameObject>& b) { return b.Get() == &bus; });
}

GameObject* BusRide::BusHere() const {
    if (SelectionScene* s = selection_.Get())
        for (const Ref<GameObject>& b : s->buses)
            if (GameObject* bus = b.Get(); bus && bus->activeInHierarchy() && !Leaving(*bus))
                return bus;
    return nullptr;
}

void BusRide::Update() {
    // A bus that has gone comes back driving in, next time it is called.
    auto gone = [this](const Ref<GameObject>& b) {
        // A bus that no longer exists counts as gone too; it just has no clip to set back.
        GameObject* bus = b.Get();
        if (bus && bus->activeInHierarchy()) return false;
        if (Animation* anim = bus ? bus->GetComponent<Animation>() : nullptr)
            anim->SetClip(arriveClip);
        return true;
    };
    // Comes before the riding check, so the list is cleared during a ride as well. The test also
    // resets the clip, and remove_if applies it once to each entry.
    leaving_.erase(std::remove_if(leaving_.begin(), leaving_.end(), gone), leaving_.end());
    if (riding()) return;
    if (standing_ && gone(standing_)) standing_ = Ref<GameObject>();
    if (standing_) return;
    GameObject* bus = BusHere();
    if (!bus) return;
    Animation* anim = bus->GetComponent<Animation>();
    if (anim && anim->IsPlaying()) return;  // still driving in
    Stand(*bus);
}

void BusRide::Stand(GameObject& bus) {
    standing_ = bus.ref();
    // Noted before any hop begins, as this is the spot that Toot lands on.
    standAt_ = bus.transform().localPosition();
    if (Tweens* tweens = world().GetService<Tweens>()) Rock(*tweens, bus.transform());
}

void BusRide::Toot(GameObject& bus) {
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("BusArrival");
    Tweens* tweens = world().GetService<Tweens>();
    // While a bus drives in, its clip moves it, so it only sounds the horn.
    if (!tweens || standing_.Get() != &bus) return;
    // Its clip is done: the bus's own position is free for a hop, then it rocks again.
    Transform& t = bus.transform();
    tweens->Kill(t);
    t.SetLocalScale(Vec3(1, 1, 1));
    Ref<GameObject> self = bus.ref();
    // Aims at the noted spot, not the present position: a bus tooted again in mid-air still comes
    // down where it stopped.
    tweens->JumpLocal(t, standAt_, kHop, 1, kHopSeconds).OnComplete([self] {
        GameObject* b = self.Get();
        if (Tweens* tw = b ? b->world().GetService<Tweens>() : nullptr) Rock(*tw, b->transform());
    });
}

void BusRide::DoorClicked() {
    if (riding()) return;
    if (standing_) {
        if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("Clicked");
        if (GameObject* p = placesPanel.Get()) p->SetActive(true);
        return;
    }
    // Driving in: it pulls up at the shelter at once (its clip runs to its end, wheels and all).
    GameObject* bus = BusHere();
    if (!bus) return;
    // Has to come before Stand, which would otherwise note a position somewhere along the drive.
    if (Animation* anim = bus->GetComponent<Animation>()) anim->Settle();
    Stand(*bus);
    Toot(*bus);
}

// Example: red stands and blue is called, so red is sent off and the answer is true. If red is
// called again before any other bus shows, BusHere finds none but red is still active, so the
// answer is false until its clip has hidden it.
bool BusRide::MakeWayFor(GameObject* chosen) {
    if (riding()) return false;
    GameObject* here = BusHere();
    if (!here) return !(chosen && chosen->activeInHierarchy());  // still leaving: not yet
    // The chosen bus is still driving off: it cannot come back yet, so the one here stays.
    if (here == chosen || here != standing_.Get() || (chosen && Leaving(*chosen))) {
        Toot(*here);
        return false;
    }
    // The standing bus drives off the way a ride does, without taking anyone.
    if (GameObject* p = placesPanel.Get()) p->SetActive(false);
    if (Tweens* tweens = world().GetService<Tweens>()) tweens->Kill(here->transform());
    here->transform().SetLocalScale(Vec3(1, 1, 1));
    if (Animation* anim = here->GetComponent<Animation>()) anim->Play(leaveClip);
    // From here on BusHere passes over this bus, though it stays active while it drives off.
    leaving_.push_back(here->ref());
    standing_ = Ref<GameObject>();
    return true;
}

void BusRide::ClosePlaces() {
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("Clicked");
    if (GameObject* p = placesPanel.Get()) p->SetActive(false);
}

void BusRide::RideTo(int buildIndex) {
    GameObject* bus = standing_.Get();
    if (!bus || riding() || buildIndex == LoadingScene::kBuildIndex) return;
    // Turns riding() on. The index has to be 0 or more: with a negative one riding() stays false
    // and Depart returns without a scene change.
    target_ = buildIndex;
    if (GameObject* p = placesPanel.Get()) p->SetActive(false);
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
    // The chosen place is stored before the loading scene is requested; the place's own index is
    // not requested here.
    LoadingScene::sceneInd(world()) = target_;
    world().RequestScene(LoadingScene::kBuildIndex);
}

}  // namespace clover
