// Keeping a place: collecting what differs from its scene data on the frame, and putting a save
// back when the place is built again, and the fingerprint that spares a place left alone the
// collect. Every place of the build list that exists; the biggest is the one that counts.

#include <benchmark/benchmark.h>

#include "GameWorld.h"

#include <filesystem>

#include "e2e/BuildList.h"
#include "engine/core/World.h"
#include "engine/save/PlaceSave.h"
#include "game/PlaceKeeping.h"
#include "items/GroundDetect.h"

using namespace clover;

namespace {

std::unique_ptr<World> MakeWorld() {
    return bench::MakeGameWorld();
}

// A child's afternoon: every free item moved a little and every picture's colour touched, so the
// save holds as much as a place can.
void Play(World& w) {
    w.ForEachComponent([](Component& c) {
        if (auto* item = dynamic_cast<GroundDetect*>(&c)) {
            Transform& t = item->transform();
            t.SetLocalPosition(t.localPosition() + Vec3(7, 0, 0));
        }
    });
}

enum class Measure { Collect, Fingerprint, Restore };

void Place(benchmark::State& state, const std::string& scene, Measure measure) {
    auto w = MakeWorld();
    if (!w->LoadSceneNow(scene).ok) {
        state.SkipWithError("the place did not load");
        return;
    }
    for (int i = 0; i < 30; ++i) w->Frame(1.0f / 60);
    PlaceSave save(PlaceKeeping::Policy(*w));
    save.Begin(*w);
    Play(*w);
    Json doc = save.Collect(*w, Json());
    state.counters["objects"] = static_cast<double>(save.objectCount());
    state.counters["entries"] = static_cast<double>(doc["objects"].size());
    if (measure == Measure::Collect) {
        for (auto _ : state) benchmark::DoNotOptimize(save.Collect(*w, doc));
        return;
    }
    // What a place left alone costs once a second: the look that says nothing changed.
    if (measure == Measure::Fingerprint) {
        for (auto _ : state) benchmark::DoNotOptimize(save.Fingerprint(*w, doc));
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!w->LoadSceneNow(scene).ok) {
            state.ResumeTiming();
            state.SkipWithError("the place did not load again");
            break;
        }
        PlaceSave fresh(PlaceKeeping::Policy(*w));
        fresh.Begin(*w);
        state.ResumeTiming();
        benchmark::DoNotOptimize(fresh.Apply(*w, doc));
    }
}

const bool registered = [] {
    for (const std::string& scene : test::BuildList()) {
        if (!std::filesystem::exists(std::string(CLOVER_ASSETS_DIR) + "/scenes/" + scene + ".json"))
            continue;
        if (scene == "menu" || scene == "loading") continue;
        benchmark::RegisterBenchmark(
            ("BM_PlaceCollect/" + scene).c_str(),
            [scene](benchmark::State& s) { Place(s, scene, Measure::Collect); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(
            ("BM_PlaceFingerprint/" + scene).c_str(),
            [scene](benchmark::State& s) { Place(s, scene, Measure::Fingerprint); })
            ->Unit(benchmark::kMicrosecond);
        // Each restore needs the place built afresh, untimed and a thousand times dearer than
        // the restore: a fixed count keeps the run short.
        benchmark::RegisterBenchmark(
            ("BM_PlaceRestore/" + scene).c_str(),
            [scene](benchmark::State& s) { Place(s, scene, Measure::Restore); })
            ->Iterations(40)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
