// One physics step: a plain Box2D world next to the adapter's whole step (transform sync, the
// Box2D step, write-back, pair tracking and the callbacks) for the same bodies. Per step:
//   lone_us       a plain Box2D world with the same bodies, stepped on its own first (the floor)
//   alt_us        the same plain world stepped in turn with the adapter's (both in the caches at
//                 once, which slows the plain one and flatters the ratio)
//   adapter_us    the adapter's whole step; ratio_lone and ratio_alt divide it by the two
//   and the adapter's own parts: sync_us, inner_box2d_us, writeback_us, pairs_us, dispatch_us.
// Pin it to one core for figures: taskset -c 3 build/release/clover_bench
// --benchmark_filter=Resting

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <random>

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

constexpr float kItemSpacing = 1.25f;  // world units

int Columns(int count, bool falling) {
    return falling ? 40 : static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
}

// Spot centres in world units over the items' grid, the same for both kinds of world.
std::vector<Vec2> SpotPlaces(int columns, int spots) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> u(0.0f, kItemSpacing * static_cast<float>(columns));
    std::vector<Vec2> out;
    for (int i = 0; i < spots; ++i) {
        const float x = u(rng);
        out.push_back({x, u(rng)});
    }
    return out;
}

// The same bodies in a plain Box2D world: no listener, no filter, default settings.
struct RawScene {
    std::unique_ptr<b2World> world;
    std::vector<b2Body*> items;
    std::vector<b2Vec2> start;
};

void AddRawBox(b2Body* body, float w, float h, bool sensor) {
    b2PolygonShape box;
    b2Vec2 pts[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    box.Set(pts, 4);
    b2FixtureDef def;
    def.shape = &box;
    def.density = 1;
    def.friction = 0.4f;
    def.isSensor = sensor;
    body->CreateFixture(&def);
}

RawScene BuildRaw(int count, bool falling, int spots) {
    RawScene s;
    s.world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    const int columns = Columns(count, falling);
    for (int i = 0; i < count; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(static_cast<float>(i % columns) * kItemSpacing,
                         static_cast<float>(i / columns) * kItemSpacing);
        def.gravityScale = falling ? 1.0f : 0.0f;
        def.fixedRotation = true;
        b2Body* b = s.world->CreateBody(&def);
        AddRawBox(b, 0.8f, 0.8f, !falling);
        s.items.push_back(b);
        s.start.push_back(def.position);
    }
    for (Vec2 p : SpotPlaces(columns, spots)) {
        b2BodyDef def;
        def.position.Set(p.x, p.y);
        AddRawBox(s.world->CreateBody(&def), 4.0f, 4.0f, true);
    }
    return s;
}

void Restart(RawScene& s) {
    for (size_t i = 0; i < s.items.size(); ++i) {
        s.items[i]->SetTransform(s.start[i], 0);
        s.items[i]->SetLinearVelocity({0, 0});
        s.items[i]->SetAwake(true);
    }
}

void StepRaw(RawScene& s) {
    s.world->Step(Time::kFixedDeltaTime, Physics2D::kVelocityIterations,
                  Physics2D::kPositionIterations);
}

using Clock = std::chrono::steady_clock;

// Microseconds per step of a plain world stepped alone: the median of five runs (restarted every
// 100 steps when falling, untimed).
double LoneMicros(int count, bool falling, int spots) {
    RawScene s = BuildRaw(count, falling, spots);
    if (!falling)
        for (int i = 0; i < 60; ++i) StepRaw(s);
    const int steps = std::max(200, 2000000 / std::max(count, 1));
    int since = 0;
    std::vector<double> runs;
    for (int run = 0; run < 6; ++run) {
        double total = 0;
        for (int i = 0; i < steps; ++i) {
            if (falling && since++ % 100 == 0) Restart(s);
            const auto t0 = Clock::now();
            StepRaw(s);
            total += std::chrono::duration<double>(Clock::now() - t0).count();
        }
        if (run > 0) runs.push_back(total * 1e6 / steps);  // the first warms the caches
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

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
    const int columns = Columns(count, falling);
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
    const std::vector<Vec2> at = SpotPlaces(columns, spots);
    for (int i = 0; i < spots; ++i) {
        GameObject& o = w.CreateObject("Spot", &spotParent);
        o.transform().SetLocalPosition(Vec3(at[static_cast<size_t>(i)] * 100, 0));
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

struct Totals {
    double lone = 0;                 // µs per step of the plain world alone
    double alt = 0, adapterAlt = 0;  // s, stepped in turn
    int altSteps = 0;
    double adapter = 0;  // s, the adapter alone (the main time)
    double sync = 0, inner = 0, writeBack = 0, pairs = 0, dispatch = 0;

    // The old way of measuring: one Step of the plain world, then one adapter step.
    void Alternate(RawScene& bare, Scene& full) {
        const auto t0 = Clock::now();
        StepRaw(bare);
        const auto t1 = Clock::now();
        full.physics->FixedStep();
        const auto t2 = Clock::now();
        alt += std::chrono::duration<double>(t1 - t0).count();
        adapterAlt += std::chrono::duration<double>(t2 - t1).count();
        ++altSteps;
    }

    void Step(benchmark::State& state, Scene& full) {
        const auto t0 = Clock::now();
        full.physics->FixedStep();
        const double a = std::chrono::duration<double>(Clock::now() - t0).count();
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
        state.counters["lone_us"] = lone;
        state.counters["adapter_us"] = adapter * us;
        state.counters["ratio_lone"] = adapter * us / lone;
        state.counters["alt_us"] = alt * 1e6 / altSteps;
        state.counters["adapter_alt_us"] = adapterAlt * 1e6 / altSteps;
        state.counters["ratio_alt"] = adapterAlt / alt;
        state.counters["sync_us"] = sync * us;
        state.counters["inner_box2d_us"] = inner * us;
        state.counters["writeback_us"] = writeBack * us;
        state.counters["pairs_us"] = pairs * us;
        state.counters["dispatch_us"] = dispatch * us;
        state.counters["pairs"] = static_cast<double>(full.physics->PairCount());
    }
};

// Steps as many as one timed run of the plain world takes (it is restarted every 100 when falling).
int AltSteps(int items) {
    return std::max(200, 2000000 / std::max(items, 1));
}

void BM_RestingTriggers(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    Totals t;
    t.lone = LoneMicros(items, false, 50);
    Scene full = Build(items, false, 50);
    {
        RawScene bare = BuildRaw(items, false, 50);
        // Past the enters, and every body asleep, as items lying about are.
        for (int i = 0; i < 60; ++i) {
            StepRaw(bare);
            full.physics->FixedStep();
        }
        for (int i = 0; i < AltSteps(items); ++i) t.Alternate(bare, full);
    }
    for (auto _ : state) t.Step(state, full);
    t.Report(state, full);
}
BENCHMARK(BM_RestingTriggers)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_FallingSolids(benchmark::State& state) {
    Totals t;
    t.lone = LoneMicros(1000, true, 0);
    Scene full = Build(1000, true, 0);
    {
        RawScene bare = BuildRaw(1000, true, 0);
        for (int i = 0; i < AltSteps(1000); ++i) {
            if (i % 100 == 0) {
                Restart(bare);
                Restart(full);
            }
            t.Alternate(bare, full);
        }
    }
    int steps = 0;
    for (auto _ : state) {
        // After 2 s of falling, back to the top (not timed).
        if (steps++ % 100 == 0) {
            state.PauseTiming();
            Restart(full);
            state.ResumeTiming();
        }
        t.Step(state, full);
    }
    t.Report(state, full);
}
BENCHMARK(BM_FallingSolids)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
