// The real farm yard: where its pieces stand and what they do there, with the pointer.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TestWorld.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/ui/Image.h"
#include "locations/farm/FarmingView.h"

using namespace clover;
using namespace clover::test;

namespace {
const std::string kYard = "Canvas/Scroll View/Content/";

struct Yard {
    Yard() {
        w->log().SetTraceOn(false);
        EXPECT_TRUE(w->LoadSceneNow("farmyard").ok);
        pointer = &w->GetService<Input>()->UseSource<ScriptedPointer>();
        w.Frames(2);
    }
    TestWorld w;
    ScriptedPointer* pointer = nullptr;

    GameObject& Obj(const std::string& path) { return w.Obj(kYard + path); }
    Vec2 WorldOf(const std::string& path) { return Obj(path).transform().position().xy(); }
    FarmingView& farm() { return *w->FindObjectOfType<FarmingView>(); }
    // The picture's box in world units.
    std::pair<Vec2, Vec2> Box(const std::string& path) {
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (Vec2 c : Obj(path).GetComponent<Image>()->WorldCorners()) {
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
        }
        return {lo, hi};
    }
};
}  // namespace

TEST(FarmyardScene, TheTapsWaterFallsAllTheWayToTheStone) {
    Yard y;
    y.farm().TapClicked();
    const ParticleSystem& water = *y.Obj("TapWater").GetComponent<ParticleSystem>();
    const auto [stoneLow, stoneHigh] = y.Box("StoneSlab");
    float lowest = 1e9f;
    for (int frame = 0; frame < 120; ++frame) {
        y.w.Frames(1);
        const Affine2 m = water.ParticleToWorld();
        for (const Particle& p : water.Particles())
            lowest = std::min(lowest, m.Apply(p.position).y);
    }
    EXPECT_LT(lowest, stoneHigh.y) << "the drops reach the stone, not vanish above it";
    EXPECT_GT(lowest, stoneLow.y) << "and end behind it, not below it";
}
