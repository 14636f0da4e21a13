#pragma once
// A seeded toddler's hands on a scene, for whole-game tests: taps anywhere, one-frame taps on
// items, slides, drags of items onto other items and spots, long holds and pauses.
//
//   TestWorld w;
//   Playground p(w, "house");
//   Toddler t(seed);
//   Mash(w, p, t, 60);   // a minute of it; the scene is loaded again if a control left it

#include <optional>
#include <random>
#include <string>

#include "ItemInvariant.h"
#include "TestWorld.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/render/Camera.h"
#include "shell/LoadScene.h"

namespace clover::test {

struct Toddler {
    std::mt19937 rng;
    explicit Toddler(uint32_t seed) : rng(seed) {}
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
};

// The scene under the toddler's hands; loaded again whenever a control takes it elsewhere (the
// travel buttons are switched off, but the bus or the menu's play button may still leave).
class Playground {
  public:
    Playground(TestWorld& w, std::string scene, ItemInvariant::Options options = {})
        : w_(w), scene_(std::move(scene)), options_(std::move(options)) {
        Load();
    }

    bool Left() const { return w_->sceneName() != scene_; }
    void Load() {
        loaded_ = w_->LoadSceneNow(scene_).ok;
        pointer_ = &w_->GetService<Input>()->UseSource<ScriptedPointer>();
        for (LoadScene* travel : w_->FindObjectsOfType<LoadScene>())
            travel->gameObject().SetActive(false);
        invariant_.emplace(w_.world(), options_);
    }
    bool loaded() const { return loaded_; }
    ScriptedPointer& pointer() { return *pointer_; }
    // Taken when the scene was (last) loaded.
    const ItemInvariant& invariant() const { return *invariant_; }

    // Where the toddler's finger may go: the camera's view at the reference shape.
    Vec2 Anywhere(Toddler& t) const {
        const Camera* cam = Camera::Main(w_.world());
        const Vec2 c = cam ? cam->transform().position().xy() : Vec2{};
        const float h = cam ? cam->orthographicSize : 5.4f;
        return c + Vec2{t.Uniform(-h * 16 / 9, h * 16 / 9), t.Uniform(-h, h)};
    }
    // The place of a random item (or anywhere when there is none).
    Vec2 SomeItem(Toddler& t) const {
        auto items = w_->FindObjectsOfType<GroundDetect>();
        if (items.empty()) return Anywhere(t);
        return items[t.Pick(static_cast<int>(items.size()))]->transform().position().xy();
    }

  private:
    TestWorld& w_;
    std::string scene_;
    ItemInvariant::Options options_;
    bool loaded_ = false;
    ScriptedPointer* pointer_ = nullptr;
    std::optional<ItemInvariant> invariant_;
};

inline void Frames(TestWorld& w, Playground& p, int n) {
    for (int i = 0; i < n && !p.Left(); ++i) w.Frames(1);
}

inline void Slide(TestWorld& w, Playground& p, Vec2 from, Vec2 to, int steps) {
    p.pointer().Press(from);
    for (int i = 1; i <= steps && !p.Left(); ++i) {
        p.pointer().Move(Lerp(from, to, static_cast<float>(i) / steps));
        w.Frames(1);
    }
    p.pointer().Release(to);
}

inline void Mash(TestWorld& w, Playground& p, Toddler& t, float seconds) {
    const double end = w->time().time() + seconds;
    while (w->time().time() < end) {
        if (p.Left()) {
            p.pointer().Release();
            p.Load();
        }
        switch (t.Pick(7)) {
            case 0: {  // tap anywhere
                Vec2 at = p.Anywhere(t);
                p.pointer().Press(at);
                w.Frames(1 + t.Pick(3));
                p.pointer().Release(at);
                Frames(w, p, 1 + t.Pick(20));
                break;
            }
            case 1: {  // a press and release in consecutive frames on an item
                Vec2 at = p.SomeItem(t);
                p.pointer().Press(at);
                w.Frames(1);
                p.pointer().Release(at);
                Frames(w, p, 1 + t.Pick(30));
                break;
            }
            case 2:  // slide anywhere
                Slide(w, p, p.Anywhere(t), p.Anywhere(t), 2 + t.Pick(30));
                Frames(w, p, 1 + t.Pick(90));
                break;
            case 3:  // an item onto another item (stacking, spots, holders, mouths)
            case 4:
                Slide(w, p, p.SomeItem(t),
                      p.SomeItem(t) + Vec2{t.Uniform(-0.3f, 0.3f), t.Uniform(0, 0.6f)},
                      2 + t.Pick(40));
                Frames(w, p, t.Pick(2) ? 1 + t.Pick(10) : 30 + t.Pick(120));
                break;
            case 5: {  // hold still for a while
                Vec2 at = p.Anywhere(t);
                p.pointer().Press(at);
                Frames(w, p, 1 + t.Pick(60));
                p.pointer().Release(at);
                w.Frames(1);
                break;
            }
            default:  // wait and watch
                Frames(w, p, 1 + t.Pick(120));
                break;
        }
    }
    p.pointer().Release();
    w.Frames(1);
    if (p.Left()) p.Load();
}

}  // namespace clover::test
