// The house's frame (logic and physics, headless, trace off) and a stress copy of its free items.

#include <benchmark/benchmark.h>

#include "GameWorld.h"

#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "items/GroundDetect.h"

using namespace clover;

namespace {

std::unique_ptr<World> MakeWorld() {
    return bench::MakeGameWorld();
}

void BM_HouseFrame(benchmark::State& state) {
    auto w = MakeWorld();
    if (!w->LoadSceneNow("house").ok) state.SkipWithError("house did not load");
    for (int i = 0; i < 60; ++i) w->Frame(1.0f / 60);
    for (auto _ : state) w->Frame(1.0f / 60);
}
BENCHMARK(BM_HouseFrame)->Unit(benchmark::kMicrosecond);

// The busiest the house gets without a child's finger: every appliance on at once (fire, both taps,
// the shower, the piano's notes, both stoves smoking, the fan, the clock, the television).
void BM_HouseFrameEverythingOn(benchmark::State& state) {
    auto w = MakeWorld();
    if (!w->LoadSceneNow("house").ok) state.SkipWithError("house did not load");
    GameObject* manager = w->Find("HouseManager");
    GameObject* shower = w->Find("Canvas/Scroll View/Content/Shower");
    if (!manager || !shower) state.SkipWithError("no house manager or shower");
    w->Frame(1.0f / 60);
    for (const char* op : {"ExuastFanClicked", "ClockBtnClicked", "LcdBtnClicked", "ActivateFire",
                           "TapButtonClicked", "BathTapButtonClicked"})
        manager->SendMessage(op);
    manager->SendMessage("StoveClicked", Value(0));
    manager->SendMessage("StoveClicked", Value(1));
    manager->SendMessage("DoorClicked", Value(1));
    shower->SendMessage("ShowerClicked");
    for (int i = 0; i < 120; ++i) w->Frame(1.0f / 60);
    int frames = 0;
    for (auto _ : state) {
        // The piano plays for 5 s at a time: start it again now and then.
        if (frames++ % 240 == 0) manager->SendMessage("PianaoBtnClicked");
        w->Frame(1.0f / 60);
    }
}
BENCHMARK(BM_HouseFrameEverythingOn)->Unit(benchmark::kMicrosecond);

// `count` copies of a free item along the floor of the house (and on past its walls, two rows
// deep, so that they do not overlap: the cost measured is per item, not per overlapping pair);
// with `falling` they start in the air with their gravity on.
void StressFrame(benchmark::State& state, bool falling) {
    const int count = static_cast<int>(state.range(0));
    auto w = MakeWorld();
    if (!w->LoadSceneNow("house").ok) state.SkipWithError("house did not load");
    GameObject* items = w->Find("Canvas/Scroll View/Content/Items");
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        // Falling items fill the air over the house in columns; resting ones line the floor.
        float x = falling ? -1750.0f + 130.0f * static_cast<float>(i % 27)
                          : -1800.0f + 130.0f * static_cast<float>(i / 2);
        float y = falling ? 300.0f + 130.0f * static_cast<float>(i / 27)
                          : -290.0f + static_cast<float>(i % 2) * 130;
        list.push_back(
            {{"name", "Stress" + std::to_string(i)},
             {"layer", 9},
             {"position", {x, y}},
             {"size", {120, 120}},
             {"components",
              {{{"type", "Image"}, {"sprite", "Apple"}},
               {{"type", "Body2D"}, {"gravityScale", falling ? 1 : 0}},
               {{"type", "BoxCollider2D"}, {"size", {100, 100}}, {"isTrigger", !falling}},
               {{"type", "GroundDetect"}, {"isGrounded", !falling}}}}});
    }
    if (!w->InstantiateJson({{"objects", list}}, "stress.json", &items->transform()).ok)
        state.SkipWithError("stress items did not load");
    for (int i = 0; i < 3; ++i) w->Frame(1.0f / 60);
    for (auto _ : state) {
        state.PauseTiming();
        if (falling) {
            // Lift everything back into the air so each measured frame has falling items.
            for (Transform* t : items->transform().children())
                if (auto* g = t->gameObject().GetComponent<GroundDetect>(); g && g->isGrounded) {
                    Vec3 p = t->localPosition();
                    t->SetLocalPosition(Vec3{p.x, p.y + 400, p.z});
                    g->isGrounded = false;
                    if (Body2D* b = g->body()) {
                        b->SetGravityScale(1);
                        b->SetVelocity({0, 0});
                    }
                    if (Collider2D* c = g->collider()) c->SetTrigger(false);
                }
        }
        state.ResumeTiming();
        w->Frame(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_HouseRestingItems(benchmark::State& state) {
    StressFrame(state, false);
}
BENCHMARK(BM_HouseRestingItems)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_HouseFallingItems(benchmark::State& state) {
    StressFrame(state, true);
}
BENCHMARK(BM_HouseFallingItems)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
