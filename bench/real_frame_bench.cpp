// The game's real frame in every scene of the build list, as the program plays it headless: the
// place saver on (its once-a-second collect falls into the measured frames), the scripted pointer,
// trace off. Each scene has its frame left alone ("still"); a place also has a child's finger
// dragging one of its free items round in circles ("drag") and, when it scrolls, the finger
// pulling the view to and fro ("scroll"); the menu, the loading screen and the bus stop have the
// finger held and moving over an empty spot ("pointer"). A bench whose finger cannot find what it
// needs (no item picked, the view did not move) stops with an error, so a broken one shows.
//
// Target: each place's busiest of these within 1.5x of its still frame.

#include <benchmark/benchmark.h>

#include "RealGame.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "e2e/BuildList.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiPointer.h"
#include "items/DragAndDropBrimlo.h"
#include "items/GroundDetect.h"

using namespace clover;

namespace {

constexpr float kDt = 1.0f / 60;
// The loading screen opens the next scene after 4 s: it is opened again before that.
constexpr int kLoadingFrames = 200;

enum class Finger { Still, Drag, Scroll, Pointer };

// A point where a press touches neither a button nor a collider.
bool Empty(World& w, Vec2 p) {
    if (auto* ui = w.GetService<UiPointer>())
        if (Image* hit = ui->HitTest(p); hit && UiPointer::ButtonOf(*hit)) return false;
    auto* physics = w.GetService<Physics2D>();
    return !physics || !physics->OverlapPoint(p);
}

std::vector<Vec2> Candidates() {
    std::vector<Vec2> out;
    for (float y : {4.6f, 4.0f, 3.4f, 2.8f, 2.2f, 1.6f, 1.0f, 0.4f, -0.2f, -0.8f, -1.4f})
        for (float x : {0.0f, -2.0f, 2.0f, -4.0f, 4.0f, -6.0f, 6.0f}) out.push_back({x, y});
    return out;
}

// The finger's offset from where it went down, `frame` frames later.
Vec2 Circle(int frame) {
    float a = static_cast<float>(frame) * 2 * 3.14159265f / 120;
    return {1.5f * std::cos(a) - 1.5f, 1.5f * std::sin(a)};
}
Vec2 ToAndFro(int frame) {
    float a = static_cast<float>(frame) * 2 * 3.14159265f / 120;
    return {2.5f * std::sin(a), 0};
}

std::optional<Vec2> PressOnItem(bench::RealGame& g) {
    World& w = *g.world;
    auto* drag = w.FindObjectOfType<DragAndDropBrimlo>();
    if (!drag || !drag->ItemParent) return std::nullopt;
    for (Transform* t : drag->ItemParent->transform().children()) {
        if (!t->gameObject().activeInHierarchy() || !DragAndDropBrimlo::IsItem(t->gameObject()))
            continue;
        Vec3 at = t->position();
        Vec2 p{at.x, at.y};
        g.pointer->Press(p);
        w.Frame(kDt);
        if (drag->draggedObject) return p;
        g.pointer->Release(p);
        w.Frame(kDt);
    }
    return std::nullopt;
}

std::optional<Vec2> PressOnScroll(bench::RealGame& g) {
    World& w = *g.world;
    auto* scroll = w.FindObjectOfType<ScrollRect>();
    if (!scroll || !scroll->content) return std::nullopt;
    Transform& content = scroll->content->transform();
    for (Vec2 p : Candidates()) {
        if (!Empty(w, p)) continue;
        const Vec3 before = content.localPosition();
        g.pointer->Press(p);
        bool moved = false;
        for (int i = 1; i <= 20; ++i) {
            g.pointer->Move(p + ToAndFro(i));
            w.Frame(kDt);
            moved = moved || content.localPosition().x != before.x;
        }
        if (moved) return p;
        g.pointer->Release(p);
        w.Frame(kDt);
    }
    return std::nullopt;
}

std::optional<Vec2> PressOnEmpty(bench::RealGame& g) {
    for (Vec2 p : Candidates())
        if (Empty(*g.world, p)) {
            g.pointer->Press(p);
            g.world->Frame(kDt);
            return p;
        }
    return std::nullopt;
}

void RealFrame(benchmark::State& state, const std::string& scene, Finger finger) {
    bench::RealGame g = bench::OpenRealGame(scene);
    if (!g.world || !g.pointer) {
        state.SkipWithError("the scene did not open");
        return;
    }
    World& w = *g.world;
    // Past the opening: the first sprites, the first collect, the anchors laid out.
    for (int i = 0; i < 90; ++i) w.Frame(kDt);
    std::optional<Vec2> at;
    if (finger == Finger::Drag) at = PressOnItem(g);
    if (finger == Finger::Scroll) at = PressOnScroll(g);
    if (finger == Finger::Pointer) at = PressOnEmpty(g);
    if (finger != Finger::Still && !at) {
        state.SkipWithError("the finger found nothing to do");
        return;
    }
    const bool reopen = scene == "loading";
    int frame = 0, sinceOpen = 0;
    double worst = 0;
    for (auto _ : state) {
        if (reopen && ++sinceOpen == kLoadingFrames) {
            state.PauseTiming();
            sinceOpen = 0;
            if (!GameSetup::OpenScene(w, scene).ok) state.SkipWithError("reopening failed");
            state.ResumeTiming();
        }
        ++frame;
        if (finger == Finger::Drag) g.pointer->Move(*at + Circle(frame));
        if (finger == Finger::Scroll) g.pointer->Move(*at + ToAndFro(frame + 20));
        const auto start = std::chrono::steady_clock::now();
        w.Frame(kDt);
        worst = std::max(
            worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // The slowest single frame (the collect's spike lands here), in microseconds.
    state.counters["worst_us"] = worst * 1e6;
    if (w.sceneName() != scene) state.SkipWithError("the scene changed under the finger");
}

const bool registered = [] {
    for (const std::string& scene : test::BuildList()) {
        std::ifstream in(std::string(CLOVER_ASSETS_DIR) + "/scenes/" + scene + ".json");
        if (!in) continue;
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        // The scene's own data says whether there are items to drag and a view to scroll.
        const bool items = text.find("\"DragAndDropBrimlo\"") != std::string::npos;
        const bool scrolls = text.find("\"ScrollRect\"") != std::string::npos;
        std::vector<std::pair<std::string, Finger>> kinds = {{"still", Finger::Still}};
        if (items) {
            kinds.push_back({"drag", Finger::Drag});
            if (scrolls) kinds.push_back({"scroll", Finger::Scroll});
        } else {
            kinds.push_back({"pointer", Finger::Pointer});
        }
        for (const auto& [name, finger] : kinds)
            benchmark::RegisterBenchmark(
                ("BM_RealFrame/" + scene + "/" + name).c_str(),
                [scene, finger = finger](benchmark::State& s) { RealFrame(s, scene, finger); })
                ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
