// The tween service: the kinds of target, loop kinds, "from", delays, killing, chains and targets
// that are destroyed.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

using namespace clover;

namespace {

// Uses EXPECT rather than ASSERT, so a wrong x still lets y and z be compared and the caller's
// loop go on to its next case; `what` tells which case failed.
void ExpectNear(Vec3 got, Vec3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// gtest builds a new fixture for each test, so positions, tweens and `value` start afresh every
// time.
class TweensTest : public ::testing::Test {
  protected:
    // A sits at local (1, 2, 3), turned to 350°, under P at (10, 0) scaled 2: world (12, 4).
    test::TestWorld w{R"({"objects": [{"name": "P", "position": [10, 0], "scale": [2, 2, 1],
        "children": [{"name": "A", "position": [1, 2, 3], "rotation": 350},
                     {"name": "B"}]}]})"};
    // These references point into `w`, so they must stay declared after it: members are
    // initialised in the order of declaration.
    Tweens& tweens = *w->GetService<Tweens>();
    Transform& a = w.Obj("P/A").transform();
    Transform& b = w.Obj("P/B").transform();

    // A float the tween reads and writes, owned by A's object.
    float value = 0;
    // The tween belongs to A's game object, not to its transform, so `Kill(a.gameObject())` stops
    // it while leaving A's moves running. The start value comes through the getter, which lets a
    // later tween carry on from wherever `value` stands.
    TweenHandle Value(float end, float duration) {
        return tweens.Float(
            a.gameObject(), [this] { return value; }, [this](float v) { value = v; }, end,
            duration);
    }
};

}  // namespace

// Runs each start function in a world of its own and compares the whole vector at half time and at
// the end, so an axis the tween should not touch is checked along with those it moves.
TEST_F(TweensTest, EachTransformKindReachesItsValueAndLeavesTheRestAlone) {
    struct Case {
        const char* name;
        // Hands back the tween's handle so that the loop below can set the ease and the complete
        // callback in one place for all cases.
        std::function<TweenHandle(Tweens&, Transform&)> start;
        std::function<Vec3(const Transform&)> read;
        Vec3 half, end;
    };
    auto local = [](const Transform& t) { return t.localPosition(); };
    // World x and y, with the local depth: a world move must not disturb it.
    auto world = [](const Transform& t) { return Vec3(t.position().xy(), t.localPosition().z); };
    auto euler = [](const Transform& t) { return t.localEulerAngles(); };
    auto scale = [](const Transform& t) { return t.localScale(); };
    // The half values are linear midpoints from A's start: local (1, 2, 3) towards (5, 6) gives
    // (3, 4), and world (12, 4) towards (20, 10) gives (16, 7).
    const Case cases[] = {
        {"MoveLocal xy",
         [](Tweens& s, Transform& t) {
             // The Vec2 form keeps the depth: z is expected to stay 3 throughout.
             return s.MoveLocal(t, Vec2{5, 6}, 1);
         },
         local,
         {3, 4, 3},
         {5, 6, 3}},
        {"MoveLocal xyz",
         [](Tweens& s, Transform& t) {
             // With a Vec3 the depth moves too, from 3 through 5 to 7.
             return s.MoveLocal(t, Vec3{5, 6, 7}, 1);
         },
         local,
         {3, 4, 5},
         {5, 6, 7}},
        {"MoveLocalX",
         [](Tweens& s, Transform& t) { return s.MoveLocalX(t, 5, 1); },
         local,
         {3, 2, 3},
         {5, 2, 3}},
        {"MoveLocalY",
         [](Tweens& s, Transform& t) { return s.MoveLocalY(t, 6, 1); },
         local,
         {1, 4, 3},
         {1, 6, 3}},
        {"Move world xy",
         [](Tweens& s, Transform& t) {
             // The target is in world units although A hangs under a scaled parent: world x 20
             // means local x (20 - 10) / 2 = 5.
             return s.Move(t, Vec2{20, 10}, 1);
         },
         world,
         {16, 7, 3},
         {20, 10, 3}},
        {"MoveX world",
         [](Tweens& s, Transform& t) { return s.MoveX(t, 20, 1); },
         world,
         {16, 4, 3},
         {20, 4, 3}},
        {"MoveY world",
         [](Tweens& s, Transform& t) { return s.MoveY(t, 10, 1); },
         world,
         {12, 7, 3},
         {12, 10, 3}},
        // 350° → 10° turns 20° through 360°, and ends on 10° exactly.
        {"RotateLocal shortest",
         [](Tweens& s, Transform& t) {
             // Half-way the angle reads 360, not 0, so it is not wrapped while turning; at the end
             // it reads 10, not 370. The two Z cases below go by the plain numbers: 350 to 250
             // passes 300, and the full turn from 350 to 0 passes 175 instead of going the 10°
             // short way.
             return s.RotateLocal(t, {0, 0, 10}, 1);
         },
         euler,
         {0, 0, 360},
         {0, 0, 10}},
        {"RotateLocalZ backwards",
         [](Tweens& s, Transform& t) { return s.RotateLocalZ(t, 250, 1); },
         euler,
         {0, 0, 300},
         {0, 0, 250}},
        {"RotateLocalZ full turn",
         [](Tweens& s, Transform& t) { return s.RotateLocalZ(t, 0, 1).SetFullTurn(); },
         euler,
         {0, 0, 175},
         {0, 0, 0}},
        {"Scale uniform",
         [](Tweens& s, Transform& t) { return s.Scale(t, 3.0f, 1); },
         scale,
         {2, 2, 2},
         {3, 3, 3}},
        {"Scale xy",
         [](Tweens& s, Transform& t) {
             // z keeps its 1 here, whereas the single-number form above scales all three axes.
             return s.Scale(t, Vec2{3, 5}, 1);
         },
         scale,
         {2, 3, 1},
         {3, 5, 1}},
        {"ScaleY",
         [](Tweens& s, Transform& t) { return s.ScaleY(t, 3, 1); },
         scale,
         {1, 2, 1},
         {1, 3, 1}},
        // One hop of 4 peaks half-way; two hops touch down half-way.
        {"JumpLocal one hop",
         [](Tweens& s, Transform& t) {
             // The hop is added to the straight path: y goes from 2 to 2, so the peak half-way is
             // 2 + 4 = 6.
             return s.JumpLocal(t, Vec2{5, 2}, 4, 1, 1);
         },
         local,
         {3, 6, 3},
         {5, 2, 3}},
        {"JumpLocal two hops",
         [](Tweens& s, Transform& t) {
             // Half-way the first hop has just landed, so y is back at 2, while the depth follows
             // a straight line from 3 to 0 and stands at 1.5.
             return s.JumpLocal(t, Vec3{5, 2, 0}, 4, 2, 1);
         },
         local,
         {3, 2, 1.5f},
         {5, 2, 0}},
    };
    for (const Case& c : cases) {
        // A new world per case, since otherwise a case would start from where the one before left
        // A.
        test::TestWorld fresh{R"({"objects": [{"name": "P", "position": [10, 0], "scale": [2, 2, 1],
            "children": [{"name": "A", "position": [1, 2, 3], "rotation": 350}]}]})"};
        Transform& t = fresh.Obj("P/A").transform();
        int completed = 0;
        // Linear is set explicitly because the default ease, out-quad, would be at 0.75 rather
        // than 0.5 by half time.
        c.start(*fresh->GetService<Tweens>(), t).SetEase(Ease::Linear).OnComplete([&] {
            ++completed;
        });
        // Quarter seconds are exact in binary, so four frames add up to exactly 1 s and the end
        // falls on the fourth frame, where the callback must have run once.
        fresh.Frames(2, 0.25f);
        ExpectNear(c.read(t), c.half, std::string(c.name) + " half-way");
        EXPECT_EQ(completed, 0) << c.name;
        fresh.Frames(2, 0.25f);
        ExpectNear(c.read(t), c.end, std::string(c.name) + " at the end");
        EXPECT_EQ(completed, 1) << c.name;
    }
}

TEST_F(TweensTest, LoopKindsShapeEachPass) {
    // An in-quad curve tells a mirrored return (ping-pong) from a forward one (to-and-fro).
    struct Case {
        LoopType loop;
        int passes;
        // Each sample lies a quarter into its pass, where in-quad gives 0.25² = 0.0625. A
        // ping-pong return runs the curve backwards, 0.75² = 0.5625; a to-and-fro return eases
        // forward from 1, 1 - 0.0625 = 0.9375; an incremental pass adds the ones before it, 1.0625
        // and then 2.0625.
        float at[3];  // at 0.25 s, 1.25 s, 2.25 s
        // Three passes are over by then, so this is the resting value: 3 for incremental, 0 for
        // two ping-pong passes, which end where they began. The endless one (-1 passes) is instead
        // in its fourth pass, a return, hence 0.5625 and no completion.
        float final;  // at 3.25 s
        int completions;
    };
    const Case cases[] = {
        {LoopType::None, 1, {0.0625f, 1, 1}, 1, 1},
        {LoopType::Loop, 3, {0.0625f, 0.0625f, 0.0625f}, 1, 1},
        {LoopType::PingPong, 3, {0.0625f, 0.5625f, 0.0625f}, 1, 1},
        {LoopType::ToAndFro, 3, {0.0625f, 0.9375f, 0.0625f}, 1, 1},
        {LoopType::Incremental, 3, {0.0625f, 1.0625f, 2.0625f}, 3, 1},
        {LoopType::PingPong, 2, {0.0625f, 0.5625f, 0}, 0, 1},
        {LoopType::PingPong, -1, {0.0625f, 0.5625f, 0.0625f}, 0.5625f, 0},
    };
    for (const Case& c : cases) {
        test::TestWorld fresh;
        GameObject& o = fresh->CreateObject("O");
        float v = 0;
        int completions = 0;
        fresh->GetService<Tweens>()
            ->Float(
                o, [&] { return v; }, [&](float x) { v = x; }, 1, 1)
            .SetEase(Ease::InQuad)
            .SetLoops(c.passes, c.loop)
            .OnComplete([&] { ++completions; });
        std::string what =
            std::string(EnumTraits<LoopType>::members[static_cast<int>(c.loop)].name) + " × " +
            std::to_string(c.passes);
        // One frame to the sample and three to finish the second keep every sample at the same
        // point of its pass.
        for (int i = 0; i < 3; ++i) {
            fresh.Frames(1, 0.25f);
            EXPECT_NEAR(v, c.at[i], 1e-5f) << what << " pass " << i;
            fresh.Frames(3, 0.25f);
        }
        fresh.Frames(1, 0.25f);
        EXPECT_NEAR(v, c.final, 1e-5f) << what;
        // Two more seconds would show a finished tween completing again, or the endless one
        // completing at all.
        fresh.Frames(8, 0.25f);
        EXPECT_EQ(completions, c.completions) << what;
    }
}

// Out-quad at half time is 1 - (1 - 0.5)² = 0.75; linear would give 0.5 and in-quad 0.25.
TEST_F(TweensTest, DefaultEaseIsOutQuad) {
    Value(1, 1);
    w.Frames(2, 0.25f);
    EXPECT_NEAR(value, 0.75f, 1e-6f);
}

// A is moved by hand while its tween waits. Were the start value read when the tween was made, it
// would run from 1 and stand at 3 half-way; read after the delay, it runs from 3 and stands at 4.
TEST_F(TweensTest, StartValueIsTakenAfterTheDelayAndFromRunsBackToIt) {
    std::vector<std::string> calls;
    tweens.MoveLocalX(a, 5, 1)
        .SetDelay(1)
        .SetEase(Ease::Linear)
        .OnStart([&] { calls.push_back("start x=" + std::to_string(int(a.localPosition().x))); })
        .OnComplete([&] { calls.push_back("complete"); });
    tweens.Scale(b, 3.0f, 1).From().SetEase(Ease::Linear);
    w.Frames(2, 0.25f);
    a.SetLocalPosition(Vec3{3, 2, 3});  // moved during the delay
    EXPECT_TRUE(calls.empty());
    w.Frames(2, 0.25f);  // 1 s: the delay is over
    // The start callback runs on the frame that ends the delay, with no movement yet. ASSERT stops
    // the test here if the list is wrong, so `calls.back()` below cannot read an empty one.
    ASSERT_EQ(calls, std::vector<std::string>{"start x=3"});
    EXPECT_FLOAT_EQ(a.localPosition().x, 3);
    w.Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(a.localPosition().x, 4);
    w.Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(a.localPosition().x, 5);
    EXPECT_EQ(calls.back(), "complete");
    // "From": B jumped to scale 3 when it started and came back to 1 over the second.
    EXPECT_EQ(b.localScale(), Vec3(1, 1, 1));
}

// B goes to x = 8 at once and runs back to 0, so a quarter of the way it stands at 8 × 0.75 = 6.
TEST_F(TweensTest, FromFormJumpsToTheEndValueFirst) {
    tweens.MoveLocal(b, Vec2{8, 0}, 1).From().SetEase(Ease::Linear);
    w.Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(b.localPosition().x, 6);
}

TEST_F(TweensTest, KilledMidwayKeepsItsValueAndNeverCallsBack) {
    int calls = 0;
    Value(1, 1).SetEase(Ease::Linear).OnComplete([&] { ++calls; });
    tweens.MoveLocalX(a, 9, 1).SetEase(Ease::Linear).OnComplete([&] { ++calls; });
    tweens.MoveLocalX(b, 9, 1).SetEase(Ease::Linear);
    w.Frames(2, 0.25f);
    // Each kill counts one: the game object and its transform are separate targets, so this call
    // leaves A's move for the next.
    EXPECT_EQ(tweens.Kill(a.gameObject()), 1);  // the float, owned by A's object
    EXPECT_EQ(tweens.Kill(a), 1);               // A's own move
    EXPECT_FALSE(tweens.IsTweening(a));
    // Two further seconds are longer than any tween here had left, so one that had survived its
    // kill would have reached its end and called back.
    w.Frames(8, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FLOAT_EQ(a.localPosition().x, 5);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(b.localPosition().x, 9);  // another target's tween ran on
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// A waiting tween counts as active but not as started. The first 60 frames of 1/60 s cover half of
// the 2 s delay; the 240 after the kill reach well past the 3 s at which it would have ended.
TEST_F(TweensTest, DelayedTweenKilledBeforeItsDelayNeverStarts) {
    int calls = 0;
    TweenHandle h =
        tweens.Scale(a, 0.0f, 1).SetDelay(2).OnStart([&] { ++calls; }).OnComplete([&] { ++calls; });
    w.Frames(60);
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsStarted());
    tweens.Kill(a);
    EXPECT_FALSE(h.IsActive());
    w.Frames(240);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(a.localScale(), Vec3(1, 1, 1));
}

TEST_F(TweensTest, ChainOfThreeLandsAtTheRightTimes) {
    // Grows in three steps, each started by the one before: full size 10 s after the start.
    double done = -1;
    // The links run from 1 to 2 s, 4 to 6 s and 8 to 10 s; each takes its start scale from where
    // the one before left off.
    Transform& plant = b;
    plant.SetLocalScale({0, 0, 0});
    tweens.Scale(plant, 0.1f, 1).SetDelay(1).SetEase(Ease::Linear).OnComplete([&] {
        tweens.Scale(plant, 0.5f, 2).SetDelay(2).SetEase(Ease::Linear).OnComplete([&] {
            tweens.Scale(plant, 1.0f, 2).SetDelay(2).SetEase(Ease::Linear).OnComplete([&] {
                done = w->time().time();
            });
        });
    });
    // Frames of 0.3 s never fall on the joints; each link still starts at its exact time.
    struct Probe {
        float time, scale;
    };
    // At 5.1 s the second link is 1.1 s into its 2 s: 0.1 + 0.4 × 0.55 = 0.32. The first link's
    // end at 2 s is noticed on the frame at 2.1 s; if the 0.1 s left over were dropped, the scale
    // would be 0.30.
    const Probe probes[] = {
        {1.5f, 0.05f}, {3.0f, 0.1f}, {5.1f, 0.32f}, {7.5f, 0.5f}, {9.0f, 0.75f}};
    for (const Probe& p : probes) {
        // Runs just the time still missing up to the probe, because the probe times count from the
        // start of the world.
        w->RunFor(p.time - static_cast<float>(w->time().time()), 0.3f);
        EXPECT_NEAR(plant.localScale().x, p.scale, 1e-3f) << "at " << w->time().time();
    }
    // `done` still holds its -1, so the last callback has not run by 9 s.
    EXPECT_LT(done, 0);
    w->RunFor(1.2f, 0.3f);
    EXPECT_NEAR(done, 10.2, 1e-3);  // the first frame at or after 10 s
    EXPECT_FLOAT_EQ(plant.localScale().x, 1);
}

// Each link takes 30 frames. Had a new link to wait for the next frame before it began, the two
// joints would push the end past frame 90.
TEST_F(TweensTest, ChainCompletesOnTheFrameOfItsEnd) {
    int frameDone = 0;
    Value(1, 0.5f).OnComplete([&] {
        Value(2, 0.5f).OnComplete([&] {
            Value(3, 0.5f).OnComplete(
                [&] { frameDone = static_cast<int>(w->time().frameCount()); });
        });
    });
    w.Frames(100);
    EXPECT_EQ(frameDone, 90);  // 1.5 s of 1/60 s frames
    EXPECT_FLOAT_EQ(value, 3);
}

// Covers both ways a tween can hang on the object: through its transform and as the owner of a
// float. Both must go without a callback or a logged error.
TEST_F(TweensTest, DestroyedTargetStopsQuietly) {
    int calls = 0;
    tweens.MoveLocalX(a, 9, 1).OnComplete([&] { ++calls; });
    Value(1, 1).OnComplete([&] { ++calls; });
    w.Frames(10);
    w->Destroy(a.gameObject());
    w.Frames(120);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    EXPECT_EQ(w.Errors(), 0);
}

TEST_F(TweensTest, SwingTurnsBackAndForthAtItsSpeedForever) {
    a.SetLocalRotationZ(5);
    tweens.SwingLocalZ(a, -5, 45);  // 10° each way at 45°/s
    // Each bound starts at the opposite end, so the swing itself has to reach both -5 and 5.
    float lowest = 5, highest = -5;
    for (int i = 0; i < 600; ++i) {
        w.Frames(1);
        lowest = std::min(lowest, a.localRotationZ());
        highest = std::max(highest, a.localRotationZ());
    }
    // One frame turns 45 / 60 = 0.75°, so a sampled extreme can miss the true one by nearly that
    // much; 0.8 allows for it.
    EXPECT_NEAR(lowest, -5, 0.8f);
    EXPECT_NEAR(highest, 5, 0.8f);
    // One way takes 10 / 45 s. After 46 of them, about 10.22 s, the angle is back at its starting
    // 5; the 600 frames already run are taken off.
    w->RunFor(10.0f / 45 * 46 - static_cast<float>(w->time().time()));  // an even number of swings
    EXPECT_NEAR(a.localRotationZ(), 5, 0.8f);
    EXPECT_TRUE(tweens.IsTweening(a));
}

TEST_F(TweensTest, ImageAlphaAndFillAmount) {
    auto* img = a.gameObject().AddComponent<Image>();
    ASSERT_NE(img, nullptr);
    img->fillAmount = 0.5f;
    tweens.Fade(*img, 0, 1).SetEase(Ease::Linear);
    // The fill starts from the 0.5 set above and lasts twice as long as the fade: after 0.5 s it
    // is a quarter of the way, 0.5 + 0.5 × 0.25 = 0.625.
    tweens.Fill(*img, 1, 2).SetEase(Ease::Linear);
    w.Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(img->color.a, 0.5f);
    EXPECT_FLOAT_EQ(img->fillAmount, 0.625f);
    // Both tweens belong to the image component, so one kill stops the two.
    EXPECT_EQ(tweens.Kill(*img), 2);
    w.Frames(8, 0.25f);
    EXPECT_FLOAT_EQ(img->fillAmount, 0.625f);
}

TEST_F(TweensTest, TweenStartedInsideACallbackOfAKilledTargetIsItsOwn) {
    // Killing from a complete callback and starting a new tween on the same target.
    Value(1, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        // The kill must come before the new tween, which has the same owner and would be stopped
        // with the rest. At 0.75 s the new one is half-way from 1 to 0; had it been killed,
        // `value` would have stayed at 1.
        tweens.Kill(a.gameObject());
        Value(0, 0.5f).SetEase(Ease::Linear);
    });
    w.Frames(45);  // 0.75 s
    EXPECT_NEAR(value, 0.5f, 1e-4f);
}

// Settling runs the tweens that end along one timeline, as waiting would: a callback that stops
// another tween finds it where it stood then, a chain made by callbacks runs to its end, and
// endless loops and tweens that last across visits stay where they are.
TEST_F(TweensTest, SettlingRunsTheTweensThatEndInTheOrderOfTime) {
    float drained = 1;
    // The handle is kept so that the callback below can stop this one tween alone, although
    // `value`'s tween has the same owner.
    auto drain = tweens.Float(
        a.gameObject(), [&] { return drained; }, [&](float v) { drained = v; }, 0.0f, 4.0f);
    drain.SetEase(Ease::Linear);
    bool chainEnded = false;
    // Stops the drain after 1 s of waiting, and starts a chain of two moves.
    Value(1, 1).SetEase(Ease::Linear).OnComplete([&] {
        // At 1 s the drain is a quarter through its 4 s, so 0.75 is left. Running each tween to
        // its end in turn, rather than along a shared timeline, could have emptied it to 0 first.
        drain.Kill();
        tweens.MoveLocal(b, Vec2{3, 0}, 2).SetDelay(1).OnComplete([&] {
            tweens.MoveLocal(b, Vec2{3, 5}, 1).OnComplete([&] { chainEnded = true; });
        });
    });
    // This turn has no end to run to, and the scale below is marked to last across visits;
    // settling must return in spite of the first and leave the second at its start value.
    tweens.RotateLocalZ(a, 90, 1).SetLoops(-1, LoopType::PingPong);
    tweens.ScaleX(a, 3, 1).LastsAcrossVisits();

    // The filter accepts every owner, so what is left standing is left because of the tween's own
    // kind.
    EXPECT_GT(tweens.Settle([](const Entity&) { return true; }), 0);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_NEAR(drained, 0.75f, 1e-4f) << "stopped where waiting would have stopped it";
    EXPECT_TRUE(chainEnded);
    ExpectNear(b.localPosition(), {3, 5, 0}, "the chain's end");
    EXPECT_FLOAT_EQ(a.localScale().x, 1) << "a tween that lasts across visits waits on";
    EXPECT_TRUE(tweens.IsTweening(a)) << "the endless turn and the regrowth go on";
}

TEST_F(TweensTest, SettlingLeavesTheTweensOfOwnersLeftOutAlone) {
    tweens.MoveLocal(a, Vec2{7, 7}, 1);
    tweens.MoveLocal(b, Vec2{4, 4}, 1);
    const GameObject* keepGoing = &a.gameObject();
    // The filter is given A's game object even for a tween of A's transform, which is why
    // comparing with that address leaves A out. The count of 1 is B's move; no frame has run, so A
    // still stands at its start.
    EXPECT_EQ(tweens.Settle([&](const Entity& owner) { return &owner != keepGoing; }), 1);
    ExpectNear(b.localPosition(), {4, 4, 0}, "settled");
    ExpectNear(a.localPosition(), {1, 2, 3}, "left alone");
    EXPECT_TRUE(tweens.IsTweening(a));
}
