// The tween service advancing many running tweens by one frame.

#include <benchmark/benchmark.h>

#include "engine/EngineTypes.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/GameTypes.h"

using namespace clover;

namespace {

std::unique_ptr<World> MakeTweenWorld() {
    auto w = std::make_unique<World>(Project{}, Assets(CLOVER_ASSETS_DIR));
    RegisterEngineTypes(w->types());
    RegisterGameTypes(w->types());
    InstallEngineServices(*w);
    return w;
}

// 10,000 endless tweens, a quarter each of local moves, turns, scales and jumps, on 2,500 objects
// under one parent; one frame of the Tweens phase.
void BM_Tweens10000OneFrame(benchmark::State& state) {
    auto w = MakeTweenWorld();
    Tweens& tweens = *w->GetService<Tweens>();
    GameObject& root = w->CreateObject("Root");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count / 4; ++i) {
        Transform& t = w->CreateObject("T" + std::to_string(i), &root.transform()).transform();
        const float f = static_cast<float>(i % 100);
        tweens.MoveLocalX(t, f, 1.0f + f * 0.01f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::PingPong);
        tweens.RotateLocalZ(t, f * 3, 0.7f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Loop);
        tweens.ScaleY(t, 2, 1.3f).SetLoops(-1, LoopType::ToAndFro);
        tweens.JumpLocal(t, Vec2{f, 0}, 2, 2, 0.9f)
            .SetEase(Ease::OutBounce)
            .SetLoops(-1, LoopType::PingPong);
    }
    w->RunFor(0.1f);  // every tween has started
    for (auto _ : state) {
        w->time().BeginFrame(1.0f / 60);
        tweens.OnPhase(FramePhase::Tweens);
    }
    if (tweens.ActiveCount() != static_cast<size_t>(count)) state.SkipWithError("tweens ended");
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Tweens10000OneFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
