// Finding components by type in the house (about 600 components): the one ground band and the one
// drag-and-drop controller, as every loose item asks each frame; the barn's controller, which the
// house does not have (a look through everything); every item body; and every collider, a base
// type that several concrete ones share.

#include <benchmark/benchmark.h>

#include "GameWorld.h"

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "items/DragAndDropBrimlo.h"
#include "items/GroundDetect.h"
#include "items/GroundLimits.h"
#include "locations/barn/BarnIndoor.h"

using namespace clover;

namespace {

std::unique_ptr<World> HouseWorld(benchmark::State& state) {
    auto w = bench::MakeGameWorld();
    if (!w->LoadSceneNow("house").ok) state.SkipWithError("house did not load");
    w->Frame(1.0f / 60);
    return w;
}

void BM_HouseFindGroundLimits(benchmark::State& state) {
    auto w = HouseWorld(state);
    for (auto _ : state) benchmark::DoNotOptimize(w->FindObjectOfType<GroundLimits>());
}
BENCHMARK(BM_HouseFindGroundLimits)->Unit(benchmark::kNanosecond);

void BM_HouseFindDragAndDrop(benchmark::State& state) {
    auto w = HouseWorld(state);
    for (auto _ : state) benchmark::DoNotOptimize(w->FindObjectOfType<DragAndDropBrimlo>());
}
BENCHMARK(BM_HouseFindDragAndDrop)->Unit(benchmark::kNanosecond);

void BM_HouseFindAbsentType(benchmark::State& state) {
    auto w = HouseWorld(state);
    for (auto _ : state) benchmark::DoNotOptimize(w->FindObjectOfType<BarnIndoor>());
}
BENCHMARK(BM_HouseFindAbsentType)->Unit(benchmark::kNanosecond);

void BM_HouseFindAllItems(benchmark::State& state) {
    auto w = HouseWorld(state);
    for (auto _ : state) benchmark::DoNotOptimize(w->FindObjectsOfType<GroundDetect>());
}
BENCHMARK(BM_HouseFindAllItems)->Unit(benchmark::kNanosecond);

void BM_HouseFindAllColliders(benchmark::State& state) {
    auto w = HouseWorld(state);
    for (auto _ : state) benchmark::DoNotOptimize(w->FindObjectsOfType<Collider2D>());
}
BENCHMARK(BM_HouseFindAllColliders)->Unit(benchmark::kNanosecond);

}  // namespace
