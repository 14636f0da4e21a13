/*
 * Runs the loading screen as two timed halves of a fill bar, then requests the scene whose index
 * was left in the world. Start fills the first half, asks for an interstitial ad and calls
 * ComplateLoading, which fills the second half and makes the request. The bar follows a fixed time
 * and does not measure loading. Without a bar or the tween service the request is made at once.
 */
#include "shell/LoadingScene.h"

#include "ads/MobAdsNetwork.h"
#include "audio/AudioManager.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace clover {

namespace {
// Held by the world, so the scene that sets the index and the loading screen that reads it share
// one value.
struct NextScene {
    int sceneInd = 0;
};
}  // namespace

int& LoadingScene::sceneInd(World& world) {
    return world.Shared<NextScene>().sceneInd;
}

void LoadingScene::Describe(TypeBuilder<LoadingScene>& b) {
    b.Field("fillBar", &LoadingScene::fillBar)
        .Field("loading", &LoadingScene::loading)
        .Field("loadingAd", &LoadingScene::loadingAd)
        .Field("fan", &LoadingScene::fan)
        .Op("ComplateLoading", &LoadingScene::ComplateLoading);
}

void LoadingScene::Start() {
    Device* device = world().GetService<Device>();
    bool reachable = device && device->IsReachable();
    if (GameObject* shown = reachable ? loadingAd.Get() : loading.Get()) shown->SetActive(true);

    Tweens* tweens = world().GetService<Tweens>();
    if (Image* bar = fillBar.Get(); bar && tweens) {
        bar->fillAmount = 0;
        // The component may be gone when the tween ends, so the callback holds a Ref and checks it
        // first.
        Ref<LoadingScene> self(this);
        tweens->Fill(*bar, 0.5f, kHalfSeconds).SetEase(Ease::Linear).OnComplete([self] {
            LoadingScene* s = self.Get();
            if (!s) return;
            if (MobAdsNetwork* ads = MobAdsNetwork::Instance(s->world())) ads->ShowInterstitial();
            s->ComplateLoading();
        });
    } else {
        world().log().Error("LoadingScene: no fill bar; the scene opens without one");
        ComplateLoading();
    }
    if (AudioManager* audio = AudioManager::Instance(world())) {
        // The click that led here ("Clicked", "PlayBtn") is heard to its end; loops stop at once.
        audio->KillAllSoundsSparing(AudioManager::kSceneChangeSpareSeconds);
        audio->Play("PropellerWings");
    }
}

void LoadingScene::ComplateLoading() {
    World& w = world();
    w.log().Trace("Scene Index  : {}", sceneInd(w));
    Tweens* tweens = w.GetService<Tweens>();
    Image* bar = fillBar.Get();
    // Captures the world and not this component, so it needs nothing from the loading screen when
    // it runs. The index is read at that moment, not when the tween starts.
    auto finish = [&w] {
        if (AudioManager* audio = AudioManager::Instance(w)) audio->Stop("PropellerWings");
        w.RequestScene(sceneInd(w));
    };
    if (!bar || !tweens) {
        finish();
        return;
    }
    tweens->Fill(*bar, 1.0f, kHalfSeconds).SetEase(Ease::Linear).OnComplete(finish);
}

void LoadingScene::Update() {
    if (GameObject* f = fan.Get()) {
        Transform& t = f->transform();
        // A fixed step per Update, so the fan's speed follows the frame rate.
        t.SetLocalRotationZ(t.localRotationZ() + kFanDegreesPerFrame);
    }
}

}  // namespace clover
