/*
 * Drives a test world frame by frame and checks the clock, delayed calls by name and coroutine
 * routines against the frame in which their log lines appear. Probe components write those lines,
 * and FrameLog steps the world and tags each line with its frame number. The expected numbers
 * follow from adding up the frame times until a delay has passed.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "TestWorld.h"

using namespace clover;
using namespace clover::test;

namespace {
const char* kOne =
    R"({"objects": [{"name": "P", "components": [{"type": "Probe", "label": "p"}]}]})";

Probe& ProbeOf(TestWorld& w) {
    return *w.Obj("P").GetComponent<Probe>();
}

// Frame numbers (from 1) in which `line` was logged, assuming Frame lines interleave.
struct FrameLog {
    std::vector<std::pair<int, std::string>> seen;
    // Clears the captured log before each frame, so a line counts only for the frame that wrote it
    // and anything logged before the run is lost. Numbering restarts at 1 on each call, so use a
    // new FrameLog for a second run.
    void Run(TestWorld& w, int frames, float dt = 0.1f) {
        for (int f = 1; f <= frames; ++f) {
            w.world().log().ClearCaptured();
            w->Frame(dt);
            for (auto& l : w.world().log().Captured()) seen.emplace_back(f, l.text);
        }
    }
    std::vector<int> FramesOf(const std::string& line) const {
        std::vector<int> out;
        for (auto& [f, l] : seen)
            if (l == line) out.push_back(f);
        return out;
    }
};
}  // namespace

TEST(Time, FrameTimeIsCappedAndScaled) {
    TestWorld w;
    w->Frame(2.0f);
    // The 2 s frame is cut to 1/3 s. The cap also holds for real time, which is why the sum below
    // is 1/3 + 0.1 and not 2.1.
    EXPECT_FLOAT_EQ(w->time().deltaTime(), 1.0f / 3.0f);
    w->time().SetTimeScale(0.5f);
    w->Frame(0.1f);
    EXPECT_FLOAT_EQ(w->time().deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(w->time().unscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(w->time().realtimeSinceStartup(), 1.0 / 3.0 + 0.1, 1e-6);
}

TEST(Invoke, DueOrderCancelAndSelfRescheduling) {
    TestWorld w(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "a"}]},
                                {"name": "B", "components": [{"type": "Probe", "label": "b"}]}]})",
                RegisterProbe);
    Probe& a = *w.Obj("A").GetComponent<Probe>();
    Probe& b = *w.Obj("B").GetComponent<Probe>();
    // Both fall due in the same frame: the earlier due time runs first.
    a.Invoke("Ping", 0.25f);
    b.Invoke("Ping", 0.15f);
    b.Invoke("Say", 0.1f);  // an operation with an argument cannot be invoked: nothing runs
    a.Invoke("Again", 0.0f);
    EXPECT_TRUE(a.IsInvoking("Ping"));
    FrameLog log;
    // The first frame ends at 0.3 s, past both 0.15 and 0.25. Since a's Ping was scheduled first,
    // b coming first proves the order is by due time and not by call.
    log.Run(w, 3, 0.3f);
    std::vector<std::string> order;
    for (auto& [f, l] : log.seen)
        if (f == 1 && l.ends_with(":Ping")) order.push_back(l);
    EXPECT_EQ(order, (std::vector<std::string>{"b:Ping", "a:Ping"}));
    EXPECT_FALSE(a.IsInvoking("Ping"));
    // Again re-schedules itself 0.1 s later, twice: one call per frame of 0.3 s.
    EXPECT_EQ(log.FramesOf("a:Again"), (std::vector<int>{1, 2, 3}));

    b.Invoke("Ping", 0.5f);
    b.CancelInvoke("Ping");
    EXPECT_FALSE(b.IsInvoking("Ping"));
    FrameLog after;
    // Three frames cover 0.9 s, well past the cancelled due time of 0.5 s.
    after.Run(w, 3, 0.3f);
    EXPECT_TRUE(after.FramesOf("b:Ping").empty());
}

TEST(Invoke, UnknownOperationIsAnErrorLineAndDestroyedTargetsAreSkipped) {
    TestWorld w(kOne, RegisterProbe);
    ProbeOf(w).Invoke("NoSuchThing", 0.1f);
    EXPECT_EQ(w.Errors(), 1);
    ProbeOf(w).Invoke("Ping", 0.1f);
    // The Ping is still pending here; the frames that follow must drop it without an error or a
    // call.
    w->Destroy(w.Obj("P"));
    w.Frames(20);
    EXPECT_FALSE(w.Logged("p:Ping"));
}

namespace {
// The coroutine keeps only a reference to the probe, so the probe must outlive each resume.
Routine WaitThenNote(Probe& p, bool real, float seconds) {
    p.Note("begin");
    if (real) {
        co_await WaitRealSeconds{seconds};
    } else {
        co_await WaitSeconds{seconds};
    }
    p.Note("waited");
    co_await NextFrame{};
    p.Note("next");
    co_await EndOfFrame{};
    p.Note("end");
}
}  // namespace

TEST(Routines, ScaledAndRealWaitsUnderTimeScaleZero) {
    for (bool real : {false, true}) {
        TestWorld w(kOne, RegisterProbe);
        w->time().SetTimeScale(0);
        ProbeOf(w).StartRoutine(WaitThenNote(ProbeOf(w), real, 0.25f));
        EXPECT_TRUE(w.Logged("p:begin")) << "runs at once up to its first wait";
        FrameLog log;
        // The real wait of 0.25 s is over once 0.1 + 0.1 + 0.1 s have passed, in frame 3.
        // NextFrame then resumes in frame 4, and EndOfFrame later in that same frame.
        log.Run(w, 6, 0.1f);
        if (real) {
            EXPECT_EQ(log.FramesOf("p:waited"), std::vector<int>{3});
            EXPECT_EQ(log.FramesOf("p:next"), std::vector<int>{4});
            EXPECT_EQ(log.FramesOf("p:end"), std::vector<int>{4});
        } else {
            EXPECT_TRUE(log.FramesOf("p:waited").empty()) << "scaled time stands still";
        }
    }
}

TEST(Routines, StopOnDestroyDeactivateAndByHandle) {
    TestWorld w(kOne, RegisterProbe);
    Probe& p = ProbeOf(w);
    RoutineHandle h = p.StartRoutine(WaitThenNote(p, false, 0.1f));
    EXPECT_TRUE(w->routines().IsRunning(h));
    p.StopRoutine(h);
    EXPECT_FALSE(w->routines().IsRunning(h));

    p.StartRoutine(WaitThenNote(p, false, 0.1f));
    w.Obj("P").SetActive(false);
    // Switching the object on again must not revive the routine that deactivation stopped.
    w.Obj("P").SetActive(true);
    w.Frames(20);
    EXPECT_FALSE(w.Logged("p:waited")) << "deactivation stops routines";

    p.StartRoutine(WaitThenNote(p, false, 0.1f));
    w->Destroy(w.Obj("P"));
    w.Frames(20);
    EXPECT_FALSE(w.Logged("p:waited"));
    // Stopped routines must be removed as well as kept from running.
    EXPECT_EQ(w->routines().Count(), 0u);
}
