// Particle systems advancing by one frame (the Animate phase).

#include <benchmark/benchmark.h>

#include "engine/EngineTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"

using namespace clover;

namespace {

// 20 systems held at 200 live particles each (a 2 s life at 100 per second, capped at 200), with
// spread, gravity, size, colour and rotation over life; half local, half world space.
void BM_Particles20x200OneFrame(benchmark::State& state) {
    auto w = std::make_unique<World>(Project{}, Assets(CLOVER_ASSETS_DIR));
    RegisterEngineTypes(w->types());
    RegisterGameTypes(w->types());
    InstallEngineServices(*w);
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 20; ++i) {
        GameObject& o = w->CreateObject("Fx" + std::to_string(i));
        o.transform().SetLocalPosition(Vec3{static_cast<float>(i), 0, 0});
        auto* ps = o.AddComponent<ParticleSystem>();
        ps->rateOverTime = 120;
        ps->maxParticles = 200;
        ps->startLifetime = 2;
        ps->lifetimeRandomness = 0.1f;
        ps->speedRandomness = 0.3f;
        ps->spreadAngle = 40;
        ps->shapeRadius = 5;
        ps->gravity = {0, -50};
        ps->startSize = 10;
        ps->endSize = 30;
        ps->rotationSpeed = 45;
        ps->simulationSpace = i % 2 ? ParticleSpace::World : ParticleSpace::Local;
        ps->Play();
        systems.push_back(ps);
    }
    w->RunFor(3);
    Animator& animator = *w->GetService<Animator>();
    for (auto _ : state) {
        w->time().BeginFrame(1.0f / 60);
        animator.OnPhase(FramePhase::Animate);
    }
    size_t live = 0;
    for (ParticleSystem* ps : systems) live += ps->Particles().size();
    state.counters["particles"] = static_cast<double>(live);
}
BENCHMARK(BM_Particles20x200OneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
