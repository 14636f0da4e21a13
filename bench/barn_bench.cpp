// The barn's busiest frame, headless with trace off: the belt running with items riding it, the
// shower on (wheel, water, dirt fading), the hens' timers running, the cow and sheep breathing.

#include <benchmark/benchmark.h>

#include "GameWorld.h"

#include "engine/core/World.h"
#include "items/GroundDetect.h"
#include "locations/barn/BarnIndoor.h"

using namespace clover;

namespace {

std::unique_ptr<World> MakeWorld() {
    return bench::MakeGameWorld();
}

const char* kContent = "Canvas/Scroll View/Content";

void BM_BarnBusiestFrame(benchmark::State& state) {
    auto w = MakeWorld();
    if (!w->LoadSceneNow("barn").ok) {
        state.SkipWithError("barn did not load");
        return;
    }
    BarnIndoor* barn = w->FindObjectOfType<BarnIndoor>();
    GameObject* belt = w->Find(std::string(kContent) + "/ConvarBelt");
    GameObject* items = w->Find(std::string(kContent) + "/Items");
    barn->ShutterGateController(true);
    barn->ShowerBtnClicked();
    barn->ConveyerController();
    for (int i = 0; i < 60; ++i) w->Frame(1.0f / 60);
    // Every free item rides the belt, spread along it.
    std::vector<GroundDetect*> riders;
    for (Transform* t : std::vector<Transform*>(items->transform().children()))
        if (auto* g = t->gameObject().GetComponent<GroundDetect>()) riders.push_back(g);
    auto spread = [&] {
        float x = -580;
        for (GroundDetect* g : riders) {
            g->transform().SetParent(&belt->transform(), false);
            g->transform().SetLocalPosition(Vec3{x, 0, 0});
            g->gameObject().SetActive(true);
            g->RemoveGravity();
            g->conveirBeltMovement = true;
            g->oneTimeConvair = true;
            x += 60;
        }
    };
    spread();
    int frames = 0;
    for (auto _ : state) {
        // The shower's wheel turns only for 2 s after a press: press again now and then.
        if (++frames % 100 == 0) {
            state.PauseTiming();
            spread();
            barn->ShowerBtnClicked();
            barn->ShowerBtnClicked();
            state.ResumeTiming();
        }
        w->Frame(1.0f / 60);
    }
    state.counters["riders"] = static_cast<double>(riders.size());
}
BENCHMARK(BM_BarnBusiestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
