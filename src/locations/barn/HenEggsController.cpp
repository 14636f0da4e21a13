/*
 * Runs a hen's laying timer and switches her between sitting and standing. Update counts down
 * while startTimmerForEgg is set, then ends the run and calls LayEgg, which fills the nest only if
 * it is empty. Clicked stops the timer when she stands up and starts it when she sits down on an
 * empty nest. The first child of myEggPos is the only record of an egg, so taking it away is
 * enough to empty the nest.
 */
#include "locations/barn/HenEggsController.h"

#include "audio/AudioManager.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Image.h"
#include "items/GroundDetect.h"
#include "locations/barn/FloorHome.h"

namespace clover {

void HenEggsController::Describe(TypeBuilder<HenEggsController>& b) {
    b.Field("sit", &HenEggsController::sit)
        .Field("stand", &HenEggsController::stand)
        .Field("myEggPos", &HenEggsController::myEggPos)
        .Field("eggPrefab", &HenEggsController::eggPrefab)
        .Field("myImage", &HenEggsController::myImage)
        .Field("timeForNewEgg", &HenEggsController::timeForNewEgg)
        .Field("remainingTimeForEgg", &HenEggsController::remainingTimeForEgg)
        .Field("startTimmerForEgg", &HenEggsController::startTimmerForEgg)
        .Op("Clicked", &HenEggsController::Clicked)
        .Keep("remainingTimeForEgg", "startTimmerForEgg");
}

void HenEggsController::Awake() {
    if (Image* own = GetComponent<Image>()) myImage = Ref<Image>(own);
    startTimmerForEgg = true;
    remainingTimeForEgg = timeForNewEgg;
}

void HenEggsController::Start() {
    // An egg put back in her nest as the child left it comes home to the floor too.
    if (GameObject* egg = Egg())
        if (GroundDetect* g = egg->GetComponent<GroundDetect>()) HomeOnTheFloor(*g);
}

GameObject* HenEggsController::Egg() const {
    GameObject* pos = myEggPos.Get();
    if (!pos || pos->transform().childCount() == 0) return nullptr;
    return &pos->transform().GetChild(0)->gameObject();
}

void HenEggsController::Update() {
    if (!startTimmerForEgg) return;
    // The step that crosses zero still returns, so the egg comes on the next update: 0.01 s left
    // minus a 0.02 s frame gives -0.01, and the following call lays.
    if (remainingTimeForEgg > 0) {
        remainingTimeForEgg -= world().time().deltaTime();
        return;
    }
    // One run gives at most one egg; the next run needs a tap that sits her down on an empty nest.
    startTimmerForEgg = false;
    remainingTimeForEgg = timeForNewEgg;
    LayEgg();
}

void HenEggsController::Clicked() {
    World& w = world();
    w.log().Trace("Clicked");
    if (AudioManager* audio = AudioManager::Instance(w)) audio->Play("ChickenReaction");
    // Every tap discards the progress made: with 5 s of 20 left, standing up and sitting down
    // again means a full 20 s wait.
    remainingTimeForEgg = timeForNewEgg;
    Image* image = myImage.Get();
    GameObject* egg = Egg();
    Collider2D* eggCollider = egg ? egg->GetComponent<Collider2D>() : nullptr;
    // The shown sprite is the state itself; any picture other than sit, or no image at all, counts
    // as standing.
    if (image && image->sprite == sit) {
        image->sprite = stand;
        startTimmerForEgg = false;
        if (eggCollider) eggCollider->SetEnabled(true);
    } else {
        if (image) image->sprite = sit;
        if (!egg) startTimmerForEgg = true;
        if (eggCollider) eggCollider->SetEnabled(false);
    }
}

void HenEggsController::LayEgg() {
    GameObject* pos = myEggPos.Get();
    // The timer can run out over an occupied nest, as Awake starts it without looking; that run
    // then ends without an egg.
    if (!pos || pos->transform().childCount() > 0) return;
    World& w = world();
    GameObject* egg = w.Instantiate(eggPrefab, &pos->transform());
    if (!egg) return;
    egg->transform().SetLocalEulerAngles({0, 0, 0});
    egg->transform().SetLocalPosition(Vec3{0, 0, 0});
    // Must follow the placement above, because the floor home is worked out from where the egg is
    // now.
    if (GroundDetect* g = egg->GetComponent<GroundDetect>()) HomeOnTheFloor(*g);
    // A normal event, so a trace line: error lines mean something went wrong.
    w.log().Trace("Hello This is egg");
    if (AudioManager* audio = AudioManager::Instance(w)) audio->PlaySingleShot("LayingEgg");
}

}  // namespace clover
