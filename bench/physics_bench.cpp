// One physics step: Box2D's own Step next to the adapter's whole step (transform sync, the Box2D
// step, write-back, pair tracking and the callbacks) for the same bodies in the same world.
// Reported per step: box2d_us, adapter_us and the adapter's overhead on top of Box2D in percent.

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
    void OnTriggerStay2D(Collider2D&) override { ++heard; }
    void OnTriggerEnter2D(Collider2D&) override { ++heard; }
    void OnCollisionStay2D(Collider2D&) override { ++heard; }
};

std::unique_ptr<World> MakeWorld() {
    auto w = std::make_unique<World>(Project(), Assets(CLOVER_ASSETS_DIR));
    RegisterEngineTypes(w->types());
    RegisterGameTypes(w->types());
    w->types().Add<Reactor>("Reactor");
    InstallEngineServices(*w);
    return w;
}

// Items in canvas units under Canvas/Items, like a play scene's free items: 0.8 world units large
// on a grid 1.25 apart (near enough for Box2D's broad phase to pair a few, not to touch).
void AddItems(World& w, Transform& canvas, int count, bool falling) {
    Transform& items = w.CreateObject("Items", &canvas).transform();
    const int columns = falling ? 40 : static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i) {
        GameObject& o = w.CreateObject("Item", &items);
        o.SetLayer(9);
        o.transform().SetLocalPosition(Vec3(static_cast<float>(i % columns) * 125, static_cast<float>(i / columns) * 125, 0));
        auto* body = o.AddComponent<Body2D>();
        body->SetGravityScale(falling ? 1 : 0);
        body->SetFreezeRotation(true);
        auto* box = o.AddComponent<BoxCollider2D>();
        box->SetSize({80, 80});
        box->SetTrigger(!falling);
        o.AddComponent<Reactor>();
    }
}

void AddSpots(World& w, Transform& canvas, int count, float extent) {
    Transform& spots = w.CreateObject("Spots", &canvas).transform();
    Random& r = w.random();
    for (int i = 0; i < count; ++i) {
        GameObject& o = w.CreateObject("Spot", &spots);
        o.transform().SetLocalPosition(Vec3(r.Range(0.0f, extent) * 100, r.Range(0.0f, extent) * 100, 0));
        auto* box = o.AddComponent<BoxCollider2D>();
        box->SetSize({400, 400});
        box->SetTrigger(true);
        o.AddComponent<Reactor>();
    }
}

Transform& AddCanvas(World& w) {
    Transform& canvas = w.CreateObject("Canvas").transform();
    canvas.SetLocalScale({0.01f, 0.01f, 1});
    return canvas;
}

using Clock = std::chrono::steady_clock;

struct SideBySide {
    double box2d = 0, adapter = 0;
    void Report(benchmark::State& state, const Physics2D& physics) const {
        const double n = static_cast<double>(state.iterations());
        state.counters["box2d_us"] = box2d / n * 1e6;
        state.counters["adapter_us"] = adapter / n * 1e6;
        state.counters["overhead_pct"] = (adapter - box2d) / box2d * 100;
        state.counters["pairs"] = static_cast<double>(physics.PairCount());
        int awake = 0;
        for (b2Body* b = const_cast<Physics2D&>(physics).box2d().GetBodyList(); b; b = b->GetNext()) awake += b->IsAwake() && b->GetType() != b2_staticBody;
        state.counters["awake"] = awake;
        state.counters["contacts"] = const_cast<Physics2D&>(physics).box2d().GetContactCount();
    }
};

// Times one Box2D Step and one adapter step per iteration; the main time is the adapter's.
void Measure(benchmark::State& state, Physics2D& physics, SideBySide& t) {
    auto t0 = Clock::now();
    physics.box2d().Step(Time::kFixedDeltaTime, Physics2D::kVelocityIterations, Physics2D::kPositionIterations);
    auto t1 = Clock::now();
    physics.FixedStep();
    auto t2 = Clock::now();
    t.box2d += std::chrono::duration<double>(t1 - t0).count();
    const double adapter = std::chrono::duration<double>(t2 - t1).count();
    t.adapter += adapter;
    state.SetIterationTime(adapter);
}

void BM_RestingTriggers(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    auto w = MakeWorld();
    Transform& canvas = AddCanvas(*w);
    AddItems(*w, canvas, items, false);
    AddSpots(*w, canvas, 50, 1.25f * std::sqrt(static_cast<float>(items)));
    auto& physics = *w->GetService<Physics2D>();
    for (int i = 0; i < 60; ++i) physics.FixedStep();  // enters done, bodies asleep
    SideBySide t;
    for (auto _ : state) Measure(state, physics, t);
    t.Report(state, physics);
}
BENCHMARK(BM_RestingTriggers)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FallingSolids(benchmark::State& state) {
    auto w = MakeWorld();
    Transform& canvas = AddCanvas(*w);
    AddItems(*w, canvas, 1000, true);
    auto& physics = *w->GetService<Physics2D>();
    Transform& items = *canvas.GetChild(0);
    std::vector<Vec3> start;
    for (Transform* c : items.children()) start.push_back(c->localPosition());
    SideBySide t;
    int steps = 0;
    for (auto _ : state) {
        // Every 2 s of falling, back to the top (not timed).
        if (steps++ % 50 == 0) {
            state.PauseTiming();
            for (size_t i = 0; i < start.size(); ++i) {
                items.GetChild(static_cast<int>(i))->SetLocalPosition(start[i]);
                items.GetChild(static_cast<int>(i))->gameObject().GetComponent<Body2D>()->SetVelocity({0, 0});
            }
            physics.SyncTransforms();
            state.ResumeTiming();
        }
        Measure(state, physics, t);
    }
    t.Report(state, physics);
}
BENCHMARK(BM_FallingSolids)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
