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
#include "ToddlerHands.h"
#include "engine/audio/AudioSystem.h"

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
    ASSERT_TRUE(
        std::filesystem::exists(std::string(CLOVER_ASSETS_DIR) + "/scenes/" + scene + ".json"))
        << "the places table names " << scene << ", which has no scene file";
    TestWorld w;
    w->log().SetTraceOn(false);
    Playground p(w, scene, OptionsFor(scene));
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
