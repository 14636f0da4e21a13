// Scene loading and the idle frame of the engine core.

#include <benchmark/benchmark.h>

#include "engine/EngineTypes.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"

using namespace clover;

namespace {

// Overrides no callbacks, so the idle frame measures what the engine spends on the objects
// themselves; its fields give the loader a number, a float and a string to fill.
class Idle : public Component {
  public:
    int counter = 0;
    float speed = 1;
    std::string label;
    static void Describe(TypeBuilder<Idle>& b) {
        b.Field("counter", &Idle::counter)
            .Field("speed", &Idle::speed)
            .Field("label", &Idle::label);
    }
};

std::unique_ptr<World> MakeWorld() {
    Project p;
    auto w = std::make_unique<World>(p, Assets(CLOVER_ASSETS_DIR));
    RegisterEngineTypes(w->types());
    RegisterGameTypes(w->types());
    // The name must match the "type" that SceneOf writes, and be registered before InstantiateJson
    // meets it.
    w->types().Add<Idle>("Idle");
    InstallEngineServices(*w);
    return w;
}

// One Root holds all objects as direct children: SceneOf(1000, 3) gives 1001 objects and 3000
// components.
Json SceneOf(int objects, int componentsEach) {
    Json list = Json::array();
    for (int i = 0; i < objects; ++i) {
        Json comps = Json::array();
        for (int c = 0; c < componentsEach; ++c)
            comps.push_back({{"type", "Idle"}, {"counter", c}, {"speed", 1.5}, {"label", "x"}});
        list.push_back({{"name", "Obj" + std::to_string(i)},
                        {"position", {i, i * 0.5}},
                        {"components", comps}});
    }
    return {{"objects", {{{"name", "Root"}, {"children", list}}}}};
}

void BM_LoadScene1000x3(benchmark::State& state) {
    Json scene = SceneOf(1000, 3);
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh world each iteration, built off the clock, keeps earlier copies of the scene
        // from piling up.
        auto w = MakeWorld();
        state.ResumeTiming();
        LoadResult r = w->InstantiateJson(scene, "bench.json");
        benchmark::DoNotOptimize(r.ok);
        state.PauseTiming();
        // Destroyed while paused; left to the end of the scope, the teardown would count as
        // loading time.
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadScene1000x3)->Unit(benchmark::kMillisecond);

void BM_IdleFrame10000(benchmark::State& state) {
    auto w = MakeWorld();
    if (LoadResult r = w->InstantiateJson(SceneOf(10000, 1), "bench.json"); !r.ok) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    // One untimed frame first, so one-off work after loading stays out of the figure.
    w->Frame(1.0f / 60);
    for (auto _ : state) w->Frame(1.0f / 60);
}
BENCHMARK(BM_IdleFrame10000)->Unit(benchmark::kMicrosecond);

}  // namespace
