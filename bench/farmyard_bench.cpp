// The farm yard's busiest frame, headless with trace off: the tractor driving with its wheels,
// smoke and plough, the tap running, the can pouring over a bed whose plant grows, a second bed
// being sown from a bag, and the seed machine pushed to and fro over the beds.

#include <benchmark/benchmark.h>

#include "GameWorld.h"

#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/ui/Image.h"
#include "items/DragAndDropBrimlo.h"
#include "items/GroundDetect.h"
#include "locations/farm/FarmingView.h"
#include "locations/farm/PlantManager.h"
#include "locations/farm/WaterCanController.h"
#include "locations/town/MoveLeftRight.h"

using namespace clover;

namespace {

std::unique_ptr<World> MakeWorld() {
    return bench::MakeGameWorld();
}

const std::string kContent = "Canvas/Scroll View/Content";

// Lets `item` go over `target` as a drop does: the spot under it takes it on the next step.
void DropOver(World& w, GameObject& item, GameObject& target) {
    DragAndDropBrimlo* drag = w.FindObjectOfType<DragAndDropBrimlo>();
    Transform& t = item.transform();
    t.SetParent(&drag->ItemParent->transform(), true);
    Vec3 at = target.transform().position();
    t.SetPosition(Vec3{at.x, at.y + 0.6f, at.z});
    t.SetLocalEulerAngles({0, 0, 0});
    if (auto* g = item.GetComponent<GroundDetect>()) {
        g->isGrounded = false;
        if (Body2D* b = g->body()) {
            b->SetBodyType(BodyType2D::Dynamic);
            b->SetGravityScale(0);
            b->SetVelocity({0, 0});
        }
    }
    drag->recenetDropObject = item.ref();
}

void BM_FarmyardBusiestFrame(benchmark::State& state) {
    auto w = MakeWorld();
    if (!w->LoadSceneNow("farmyard").ok) {
        state.SkipWithError("farmyard did not load");
        return;
    }
    w->log().SetTraceOn(false);
    FarmingView* yard = w->FindObjectOfType<FarmingView>();
    GameObject* can = w->Find(kContent + "/CanHook/WateringCan");
    GameObject* bag = w->Find(kContent + "/Items/SeedBagCarrot");
    GameObject* machine = w->Find(kContent + "/Items/SeedMachine");
    GameObject* bed1 = w->Find(kContent + "/PlantBed1");
    GameObject* bed2 = w->Find(kContent + "/PlantBed2");
    if (!yard || !can || !bag || !machine || !bed1 || !bed2) {
        state.SkipWithError("farmyard objects missing");
        return;
    }
    w->Find(kContent + "/Tractor")->GetComponent<MoveLeftRight>()->StartCar();
    yard->TapClicked();
    for (int i = 0; i < 60; ++i) w->Frame(1.0f / 60);

    PlantManager& bed = *bed1->GetComponent<PlantManager>();
    auto water = [&] {
        // A fresh visit: the bed sown, its plant small again, the can full over it.
        bed.isSeedAvailable = true;
        bed.growingSeed = false;
        bed.myFlower->transform().SetLocalScale(Vec3{0, 0, 0});
        can->GetComponent<WaterCanController>()->waterLevelIndicator->fillAmount = 1;
        DropOver(*w, *can, *bed1);
        w->Frame(1.0f / 60);
        DropOver(*w, *bag, *bed2);
        // Through the pour (4.5 s) into the growth.
        for (int i = 0; i < 300; ++i) w->Frame(1.0f / 60);
    };
    water();
    Transform& mt = machine->transform();
    machine->GetComponent<GroundDetect>()->RemoveGravity();
    const Vec3 home = mt.localPosition();
    int frames = 0;
    for (auto _ : state) {
        // The machine rolls over the beds and back, 9 units a frame.
        const float x =
            static_cast<float>((frames % 400) < 200 ? frames % 200 : 200 - frames % 200);
        mt.SetLocalPosition(Vec3{-1100 + x * 9, -160, home.z});
        if (++frames % 480 == 0) {  // the plant is grown: water it again
            state.PauseTiming();
            water();
            state.ResumeTiming();
        }
        w->Frame(1.0f / 60);
    }
    state.counters["growing"] = bed.growingSeed ? 1 : 0;
}
BENCHMARK(BM_FarmyardBusiestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
