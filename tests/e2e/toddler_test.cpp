// A seeded "toddler" mashes the house for several simulated minutes with presses, slides, drags
// and taps, and the game must hold together: no error line, no item lost off the scene, no
// runaway object count.

#include <gtest/gtest.h>

#include <random>

#include "TestWorld.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "items/GroundDetect.h"

using namespace clover;
using namespace clover::test;

namespace {

struct Toddler {
    std::mt19937 rng;
    explicit Toddler(uint32_t seed) : rng(seed) {}
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
};

void Mash(TestWorld& w, ScriptedPointer& pointer, Toddler& t, float seconds) {
    const float dt = 1.0f / 60.0f;
    double end = w->time().time() + seconds;
    while (w->time().time() < end) {
        Vec2 at{t.Uniform(-9.5f, 9.5f), t.Uniform(-5.3f, 5.3f)};
        switch (t.Pick(4)) {
            case 0:  // tap
                pointer.Press(at);
                w.Frames(1, dt);
                pointer.Release(at);
                w.Frames(1 + t.Pick(20), dt);
                break;
            case 1: {  // drag anywhere on the screen
                pointer.Press(at);
                Vec2 to{t.Uniform(-9.6f, 9.6f), t.Uniform(-5.4f, 5.4f)};
                int steps = 2 + t.Pick(30);
                for (int i = 1; i <= steps; ++i) {
                    pointer.Move(Lerp(at, to, static_cast<float>(i) / steps));
                    w.Frames(1, dt);
                }
                pointer.Release(to);
                w.Frames(1 + t.Pick(90), dt);
                break;
            }
            case 2:  // hold still for a while
                pointer.Press(at);
                w.Frames(1 + t.Pick(60), dt);
                pointer.Release(at);
                w.Frames(1, dt);
                break;
            default:  // wait and watch
                w.Frames(1 + t.Pick(120), dt);
                break;
        }
    }
    pointer.Release();
}

}  // namespace

TEST(Toddler, MashingTheHouseLosesNothingAndLogsNoError) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        TestWorld w;
        w->log().SetTraceOn(false);
        ASSERT_TRUE(w->LoadSceneNow("house").ok);
        ScriptedPointer& pointer = w->GetService<Input>()->UseSource<ScriptedPointer>();
        // The toddler stays in the house: the travel buttons would take it to the menu.
        for (const char* button : {"Canvas/HomeButton", "Canvas/BusStopButton"})
            if (GameObject* b = w->Find(button)) b->SetActive(false);
        const size_t objects = w->ObjectCount();
        Toddler t(seed);
        Mash(w, pointer, t, 120);
        // Let everything settle.
        w.Seconds(5);
        EXPECT_EQ(w.Errors(), 0) << "seed " << seed;
        EXPECT_LE(w->ObjectCount(), objects + 5) << "seed " << seed;
        GameObject* lower = w->Find("Canvas/Scroll View/Content/LowerLeft");
        GameObject* upper = w->Find("Canvas/Scroll View/Content/UpperRight");
        ASSERT_TRUE(lower && upper);
        Vec3 lo = lower->transform().position(), hi = upper->transform().position();
        for (GroundDetect* g : w->FindObjectsOfType<GroundDetect>()) {
            Vec3 p = g->transform().position();
            EXPECT_GE(p.x, lo.x) << g->gameObject().name() << " seed " << seed;
            EXPECT_LE(p.x, hi.x) << g->gameObject().name() << " seed " << seed;
            EXPECT_GT(p.y, lo.y) << g->gameObject().name() << " seed " << seed;
            EXPECT_LT(p.y, 5.4f) << g->gameObject().name() << " seed " << seed << " grounded " << g->isGrounded
                                 << " gravity " << g->body()->gravityScale() << " v " << g->body()->velocity().y
                                 << " trigger " << g->collider()->isTrigger() << " parent "
                                 << g->transform().parent()->gameObject().name();
        }
    }
}
