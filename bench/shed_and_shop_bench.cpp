// The honey shed's and the shop's busiest frames (logic and physics, headless, trace off): every
// machine kept running while the frames are measured.

#include <benchmark/benchmark.h>

#include "GameWorld.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "locations/barn/HoneyShedController.h"
#include "locations/barn/WeightMachine.h"
#include "locations/town/BreadMaker.h"
#include "locations/town/ShopScene.h"

using namespace clover;

namespace {

std::unique_ptr<World> MakeWorld(const char* scene, benchmark::State& state) {
    auto w = bench::MakeGameWorld();
    w->log().SetTraceOn(false);
    if (!w->LoadSceneNow(scene).ok) state.SkipWithError("the scene did not load");
    for (int i = 0; i < 60; ++i) w->Frame(1.0f / 60);
    return w;
}

// All bees out or coming home, honey running into the jar, the weighing machine counting.
void KeepTheShedBusy(World& w, int frame) {
    auto* shed = w.FindObjectOfType<HoneyShedController>();
    if (!shed) return;
    if (!shed->beeCollection) shed->ShedClicked();
    ParticleSystem* honey = shed->honeyParticles.Get();
    if (honey && !honey->IsPlaying()) {
        if (Image* bar = shed->honeyFillbar.Get()) bar->fillAmount = 1;
        shed->ShedTapClicked();
    }
    if (frame % 20 == 0)
        if (auto* scale = w.FindObjectOfType<WeightMachine>()) scale->Weighting();
}

void BM_HoneyShedBusiestFrame(benchmark::State& state) {
    auto w = MakeWorld("honeyshed", state);
    int frame = 0;
    KeepTheShedBusy(*w, frame);
    for (int i = 0; i < 120; ++i) w->Frame(1.0f / 60);  // every bee in the air
    for (auto _ : state) {
        state.PauseTiming();
        KeepTheShedBusy(*w, ++frame);
        state.ResumeTiming();
        w->Frame(1.0f / 60);
    }
}
BENCHMARK(BM_HoneyShedBusiestFrame)->Unit(benchmark::kMicrosecond);

// Bread baking, every juice drum pouring, the cart riding up and down.
void KeepTheShopBusy(World& w, bool& up) {
    auto* shop = w.FindObjectOfType<ShopScene>();
    if (!shop) return;
    BreadMaker* machine = shop->breadMachine.Get();
    ParticleSystem* smoke = machine ? machine->smoke.Get() : nullptr;
    if (smoke && !smoke->IsPlaying()) {
        // A loaf each time, as long as the last one was taken out.
        GameObject* place = shop->breadPosition.Get();
        machine->isBreadAvailable = place && place->transform().childCount() == 0;
        shop->StartBtnClicked();
    }
    if (!shop->isCartMoving) {
        up = !up;
        shop->CartMovementController(up ? 1 : 0);
    }
    for (size_t i = 0; i < shop->juiceParticles.size(); ++i)
        if (ParticleSystem* stream = shop->juiceParticles[i].Get(); stream && !stream->IsPlaying())
            shop->JuiceDrumClicked(static_cast<int>(i));
}

void BM_ShopBusiestFrame(benchmark::State& state) {
    auto w = MakeWorld("shop", state);
    bool up = false;
    KeepTheShopBusy(*w, up);
    for (int i = 0; i < 60; ++i) w->Frame(1.0f / 60);
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        KeepTheShopBusy(*w, up);
        // The child takes the loaf out now and then: the measured frames hold one at most.
        if (++frame % 600 == 0)
            if (GameObject* place = w->FindObjectOfType<ShopScene>()->breadPosition.Get())
                for (Transform* loaf : place->transform().children())
                    w->Destroy(loaf->gameObject());
        state.ResumeTiming();
        w->Frame(1.0f / 60);
    }
}
BENCHMARK(BM_ShopBusiestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
