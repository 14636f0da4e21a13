// A seeded "toddler" mashes every scene of the build list for a few simulated minutes with taps,
// one-frame taps on items, slides, drags of items onto other items and spots, long holds and
// pauses; after a few seconds of rest the scene must hold together (ItemInvariant.h). Scenes are
// taken from assets/project.json and tested once their file exists, so new places join as they
// are built. Under the sanitizers the run is shorter and uses one seed.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <random>

#include "BuildList.h"
#include "ItemInvariant.h"
#include "TestWorld.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "shell/LoadScene.h"

using namespace clover;
using namespace clover::test;

namespace {

constexpr float kMashSeconds = kSanitized ? 60 : 120;
constexpr float kRestSeconds = 5;

// Items a scene uses up by design, by their path as loaded: the shop's bricks become tools, the
// farm yard's logs are split into halves.
ItemInvariant::Options OptionsFor(const std::string& scene) {
    ItemInvariant::Options o;
    if (scene == "shop")
        for (const char* spot : {"BrickSpot1", "BrickSpot2"})
            o.mayLeave.push_back(std::string("Canvas/Scroll View/Content/") + spot + "/Brick");
    if (scene == "farmyard")
        for (const char* log : {"ChoppingSpot/Log", "Items/LogB", "Items/LogC"})
            o.mayLeave.push_back(std::string("Canvas/Scroll View/Content/") + log);
    return o;
}

std::vector<uint32_t> Seeds() {
    if (kSanitized) return {1, 2};
    return {1, 2, 3};
}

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
    Playground(TestWorld& w, std::string scene) : w_(w), scene_(std::move(scene)) { Load(); }

    bool Left() const { return w_->sceneName() != scene_; }
    void Load() {
        loaded_ = w_->LoadSceneNow(scene_).ok;
        pointer_ = &w_->GetService<Input>()->UseSource<ScriptedPointer>();
        for (LoadScene* travel : w_->FindObjectsOfType<LoadScene>())
            travel->gameObject().SetActive(false);
        invariant_.emplace(w_.world(), OptionsFor(scene_));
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
    bool loaded_ = false;
    ScriptedPointer* pointer_ = nullptr;
    std::optional<ItemInvariant> invariant_;
};

void Frames(TestWorld& w, Playground& p, int n) {
    for (int i = 0; i < n && !p.Left(); ++i) w.Frames(1);
}

void Slide(TestWorld& w, Playground& p, Vec2 from, Vec2 to, int steps) {
    p.pointer().Press(from);
    for (int i = 1; i <= steps && !p.Left(); ++i) {
        p.pointer().Move(Lerp(from, to, static_cast<float>(i) / steps));
        w.Frames(1);
    }
    p.pointer().Release(to);
}

void Mash(TestWorld& w, Playground& p, Toddler& t, float seconds) {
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

std::string Lines(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& l : v) s += "\n  " + l;
    return s;
}

using SceneSeed = std::tuple<std::string, uint32_t>;

class Toddlers : public testing::TestWithParam<SceneSeed> {};

}  // namespace

TEST_P(Toddlers, MashingLosesNothingAndLogsNoError) {
    const auto& [scene, seed] = GetParam();
    if (!std::filesystem::exists(std::string(CLOVER_ASSETS_DIR) + "/scenes/" + scene + ".json"))
        GTEST_SKIP() << scene << " is not built yet";
    TestWorld w;
    w->log().SetTraceOn(false);
    Playground p(w, scene);
    ASSERT_TRUE(p.loaded());
    // The scene as loaded, left alone, already holds together.
    w.Seconds(kRestSeconds);
    const auto atRest = p.invariant().Check();
    EXPECT_EQ(atRest, std::vector<std::string>{}) << scene << " left alone" << Lines(atRest);

    Toddler t(seed);
    Mash(w, p, t, kMashSeconds);
    w.Seconds(kRestSeconds);
    // The toddler did play: items were dropped all over the scene.
    if (p.invariant().itemCount() > 0) {
        EXPECT_GT(w->GetService<AudioSystem>()->CountRequests("Play", "ItemDrop"), 5) << scene;
    }
    const auto faults = p.invariant().Check();
    EXPECT_EQ(faults, std::vector<std::string>{}) << scene << " seed " << seed << Lines(faults);
}

INSTANTIATE_TEST_SUITE_P(BuildList, Toddlers,
                         testing::Combine(testing::ValuesIn(BuildList()),
                                          testing::ValuesIn(Seeds())),
                         [](const testing::TestParamInfo<SceneSeed>& info) {
                             return std::get<0>(info.param) + "_seed" +
                                    std::to_string(std::get<1>(info.param));
                         });

// The scene data of every built scene: each draggable can be picked with a child's finger (at
// least 120 x 120 reference pixels). Colliders the pointer reaches that are not items are named:
// the pick-up looks through them, and controls that answer a click (a tap, a hive) need theirs,
// but a spot left there by mistake shows up here.
TEST(SceneItems, EveryDraggableHasAFingerSizedPickAreaAndStrayCollidersAreNamed) {
    for (const std::string& scene : BuildList()) {
        if (!std::filesystem::exists(std::string(CLOVER_ASSETS_DIR) + "/scenes/" + scene + ".json"))
            continue;
        TestWorld w;
        w->log().SetTraceOn(false);
        ASSERT_TRUE(w->LoadSceneNow(scene).ok) << scene;
        w.Frames(2);
        for (const std::string& s : PickableNonItems(w.world()))
            std::cout << "[ REPORT   ] " << scene << ": the pointer reaches " << s << "\n";
        const auto small = SmallPickAreas(w.world());
        EXPECT_EQ(small, std::vector<std::string>{})
            << scene << ": pick areas under 120 px" << Lines(small);
    }
}
