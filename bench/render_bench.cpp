// One offscreen picture of a 1920×1080 scene with 60 sprites (a full-screen background and 59 items
// of the house's art), drawn with SDL's software renderer as in the headless run and screenshots.
// Textures are warm (rasterised before timing): this is the per-frame cost. Variants: every item
// upright (the common case), a still mix of turned, scaled and mirrored items, and the same mix
// with its 15 turned items turning a little every frame (resampled each time).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"
#include "platform/render/OffscreenTarget.h"

using namespace clover;

namespace {

const char* const kItems[] = {"Apple",  "Ball",     "Banana",      "Book",       "Bread",
                              "Cake",   "Carrot",   "Cheese",      "Clock",      "Cup",
                              "Grapes", "IceCream", "JuiceBottle", "MilkBottle", "Pan",
                              "Plate",  "Pot",      "Teapot",      "TeddyBear",  "Vase"};

Json Scene(bool mixed) {
    Json items = Json::array();
    items.push_back({{"name", "Background"},
                     {"size", {1920, 1080}},
                     {"components", {{{"type", "Image"}, {"sprite", "HouseLivingRoomBg"}}}}});
    for (int i = 0; i < 59; ++i) {
        Json o = {{"name", "Item" + std::to_string(i)},
                  {"position", {-840 + (i % 10) * 186, 400 - (i / 10) * 160}},
                  {"size", {130, 130}},
                  {"components",
                   {{{"type", "Image"}, {"sprite", kItems[i % 20]}, {"preserveAspect", true}}}}};
        if (mixed && i % 4 == 1) o["rotation"] = {0, 0, 15 + i};
        if (mixed && i % 4 == 2) o["scale"] = {1.3, 1.3, 1};
        if (mixed && i % 8 == 3) o["scale"] = {-1, 1, 1};
        items.push_back(o);
    }
    return {{"objects",
             {{{"name", "Main Camera"},
               {"position", {0, 0, -10}},
               {"components", {{{"type", "Camera"}}}}},
              {{"name", "Canvas"},
               {"size", {1920, 1080}},
               {"components", {{{"type", "Canvas"}}}},
               {"children", items}}}}};
}

std::unique_ptr<World> MakeWorld(bool mixed) {
    auto w = std::make_unique<World>(Project{}, Assets(CLOVER_ASSETS_DIR));
    RegisterEngineTypes(w->types());
    RegisterGameTypes(w->types());
    InstallEngineServices(*w);
    LoadResult r = w->InstantiateJson(Scene(mixed), "render_bench.json");
    if (!r.ok) fprintf(stderr, "%s\n", r.error.c_str());
    w->Frame(1.0f / 60);
    return w;
}

void OneFrame(benchmark::State& state, bool mixed, bool turning) {
    auto w = MakeWorld(mixed);
    OffscreenTarget target(*w, 1920, 1080);
    if (!target.ok()) {
        state.SkipWithError(target.error().c_str());
        return;
    }
    std::vector<Transform*> turned;
    for (int i = 1; i < 59; i += 4)
        turned.push_back(&w->Find("Canvas/Item" + std::to_string(i))->transform());
    for (int i = 0; i < 3; ++i) target.Draw();  // every sprite rasterised, still poses prerendered
    for (auto _ : state) {
        if (turning)
            for (Transform* t : turned) t->SetLocalRotationZ(t->localRotationZ() + 0.7f);
        target.Draw();
    }
    state.counters["images"] = target.drawer().stats().images;
}

void BM_OffscreenFrame1080p60SpritesUpright(benchmark::State& state) {
    OneFrame(state, false, false);
}
void BM_OffscreenFrame1080p60SpritesMixed(benchmark::State& state) {
    OneFrame(state, true, false);
}
void BM_OffscreenFrame1080p60SpritesTurning(benchmark::State& state) {
    OneFrame(state, true, true);
}

// The first picture of a scene: every SVG rasterised (what a scene change costs once).
void BM_OffscreenFirstFrame1080p(benchmark::State& state) {
    auto w = MakeWorld(true);
    for (auto _ : state) {
        OffscreenTarget target(*w, 1920, 1080);
        target.Draw();
    }
}

}  // namespace

BENCHMARK(BM_OffscreenFrame1080p60SpritesUpright)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffscreenFrame1080p60SpritesMixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffscreenFrame1080p60SpritesTurning)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffscreenFirstFrame1080p)->Unit(benchmark::kMillisecond)->Iterations(3);
