// One physics step: Box2D's own Step next to the adapter's whole step (transform sync, the Box2D
// step, write-back, pair tracking and the callbacks) for the same bodies. Two identical worlds are
// stepped side by side in each iteration, one through Box2D alone and one through the adapter, so
// both see the same steps on the same machine at the same moment. Per step: box2d_us (Box2D
// alone), adapter_us (the adapter's whole step), overhead_pct, and the adapter's own parts
// (sync_us, inner_box2d_us, writeback_us, pairs_us, dispatch_us).

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>

#include "engine/EngineTypes.h"
#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/GameTypes.h"

using namespace clover;

namespace {

// Stands in for an item's or a spot's behaviour: it hears every callback.
class Reactor : public Component {
  public:
    int heard = 0;
    static void Describe(TypeBuilder<Reactor>&) {}
    void OnTriggerEnter2D(Collider2D&) override { ++heard; }
    void OnTriggerStay2D(Collider2D&) override { ++heard; }
    void OnCollisionEnter2D(Collider2D&) override { ++heard; }
    void OnCollisionStay2D(Collider2D&) override { ++heard; }
};

struct Scene {
    std::unique_ptr<World> world;
    Physics2D* physics = nullptr;
    Transform* items = nullptr;
    std::vector<Vec3> start;  // the items' local positions at the start
};

// Items in canvas units under Canvas/Items, like a play scene's free items: 0.8 world units large
// on a grid 1.25 apart (near enough for Box2D's broad phase to pair a few, not to touch). Resting
// items are dynamic triggers without gravity (as items on the ground are); falling ones are solid.
Scene Build(int count, bool falling, int spots) {
    Scene s;
    s.world = std::make_unique<World>(Project(), Assets(CLOVER_ASSETS_DIR));
    World& w = *s.world;
    RegisterEngineTypes(w.types());
    RegisterGameTypes(w.types());
    w.types().Add<Reactor>("Reactor");
    InstallEngineServices(w);
    s.physics = w.GetService<Physics2D>();

    Transform& canvas = w.CreateObject("Canvas").transform();
    canvas.SetLocalScale({0.01f, 0.01f, 1});
    s.items = &w.CreateObject("Items", &canvas).transform();
    const int columns =
        falling ? 40 : static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i) {
        GameObject& o = w.CreateObject("Item", s.items);
        o.SetLayer(9);
        o.transform().SetLocalPosition(
            Vec3(static_cast<float>(i % columns) * 125, static_cast<float>(i / columns) * 125, 0));
        auto* body = o.AddComponent<Body2D>();
        body->SetGravityScale(falling ? 1 : 0);
        body->SetFreezeRotation(true);
        auto* box = o.AddComponent<BoxCollider2D>();
        box->SetSize({80, 80});
        box->SetTrigger(!falling);
        o.AddComponent<Reactor>();
        s.start.push_back(o.transform().localPosition());
    }
    // Static trigger spots, 4 world units across, scattered over the items.
    Transform& spotParent = w.CreateObject("Spots", &canvas).transform();
    const float extent = 1.25f * static_cast<float>(columns);
    for (int i = 0; i < spots; ++i) {
        GameObject& o = w.CreateObject("Spot", &spotParent);
        o.transform().SetLocalPosition(
            Vec3(w.random().Range(0.0f, extent) * 100, w.random().Range(0.0f, extent) * 100, 0));
        auto* box = o.AddComponent<BoxCollider2D>();
        box->SetSize({400, 400});
        box->SetTrigger(true);
        o.AddComponent<Reactor>();
    }
    s.physics->SyncTransforms();
    return s;
}

void Restart(Scene& s) {
    for (size_t i = 0; i < s.start.size(); ++i) {
        Transform* t = s.items->GetChild(static_cast<int>(i));
        t->SetLocalPosition(s.start[i]);
        t->gameObject().GetComponent<Body2D>()->SetVelocity({0, 0});
    }
    s.physics->SyncTransforms();
}

using Clock = std::chrono::steady_clock;

struct Totals {
    double box2dOnly = 0, adapter = 0;
    double sync = 0, inner = 0, writeBack = 0, pairs = 0, dispatch = 0;

    // One Box2D Step of `bare` and one adapter step of `full`; the main time is the adapter's.
    void Step(benchmark::State& state, Scene& bare, Scene& full) {
        const auto t0 = Clock::now();
        bare.physics->box2d().Step(Time::kFixedDeltaTime, Physics2D::kVelocityIterations,
                                   Physics2D::kPositionIterations);
        const auto t1 = Clock::now();
        full.physics->FixedStep();
        const auto t2 = Clock::now();
        box2dOnly += std::chrono::duration<double>(t1 - t0).count();
        const double a = std::chrono::duration<double>(t2 - t1).count();
        adapter += a;
        const Physics2D::StepProfile& p = full.physics->profile();
        sync += p.sync;
        inner += p.box2d;
        writeBack += p.writeBack;
        pairs += p.pairs;
        dispatch += p.dispatch;
        state.SetIterationTime(a);
    }

    void Report(benchmark::State& state, const Scene& full) const {
        const double us = 1e6 / static_cast<double>(state.iterations());
        state.counters["box2d_us"] = box2dOnly * us;
        state.counters["adapter_us"] = adapter * us;
        state.counters["overhead_pct"] = (adapter - box2dOnly) / box2dOnly * 100;
        state.counters["sync_us"] = sync * us;
        state.counters["inner_box2d_us"] = inner * us;
        state.counters["writeback_us"] = writeBack * us;
        state.counters["pairs_us"] = pairs * us;
        state.counters["dispatch_us"] = dispatch * us;
        state.counters["pairs"] = static_cast<double>(full.physics->PairCount());
    }
};

void BM_RestingTriggers(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    Scene bare = Build(items, false, 50), full = Build(items, false, 50);
    // Past the enters, and every body asleep, as items lying about are.
    for (int i = 0; i < 60; ++i) {
        bare.physics->FixedStep();
        full.physics->FixedStep();
    }
    Totals t;
    for (auto _ : state) t.Step(state, bare, full);
    t.Report(state, full);
}
BENCHMARK(BM_RestingTriggers)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_FallingSolids(benchmark::State& state) {
    Scene bare = Build(1000, true, 0), full = Build(1000, true, 0);
    Totals t;
    int steps = 0;
    for (auto _ : state) {
        // After 2 s of falling, back to the top (not timed).
        if (steps++ % 100 == 0) {
            state.PauseTiming();
            Restart(bare);
            Restart(full);
            state.ResumeTiming();
        }
        t.Step(state, bare, full);
    }
    t.Report(state, full);
}
BENCHMARK(BM_FallingSolids)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
