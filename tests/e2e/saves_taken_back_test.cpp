// The game never writes a save it would refuse: every place of the build list is mashed by a
// seeded toddler and collected at random moments (right after a drop, with an item still held,
// and settled as on leaving); each document, read back from its text into a freshly built copy of
// the place, is taken whole, with nothing dropped and no error line.

#include <gtest/gtest.h>

#include <filesystem>

#include "BuildList.h"
#include "ToddlerHands.h"
#include "engine/save/PlaceSave.h"
#include "engine/save/PlaceSettler.h"
#include "game/PlaceKeeping.h"

using namespace clover;
using namespace clover::test;

namespace {

constexpr int kRounds = kSanitized ? 4 : 10;

using SceneSeed = std::tuple<std::string, uint32_t>;

class SavesTakenBack : public testing::TestWithParam<SceneSeed> {};

// A document collected from the place, put into a fresh copy of it.
void ExpectTaken(const std::string& scene, const Json& doc, const std::string& when) {
    SCOPED_TRACE(when);
    TestWorld fresh;
    fresh->log().SetTraceOn(false);
    ASSERT_TRUE(fresh->LoadSceneNow(scene).ok);
    PlaceSave save(PlaceKeeping::Policy(fresh.world()));
    save.Begin(fresh.world());
    PlaceSave::ApplyReport r = save.Apply(fresh.world(), Json::parse(doc.dump(1)));
    EXPECT_TRUE(r.ok) << r.error << "\n" << doc.dump(1);
    EXPECT_EQ(r.dropped, 0) << doc.dump(1);
    fresh.Frames(2);
    EXPECT_EQ(fresh.Errors(), 0);
}

}  // namespace

TEST_P(SavesTakenBack, WhateverAPlaceWritesItTakesBack) {
    const auto& [scene, seed] = GetParam();
    ASSERT_TRUE(
        std::filesystem::exists(std::string(CLOVER_ASSETS_DIR) + "/scenes/" + scene + ".json"))
        << "the places table names " << scene << ", which has no scene file";
    TestWorld w;
    w->log().SetTraceOn(false);
    Playground p(w, scene);
    ASSERT_TRUE(p.loaded());
    if (!PlaceKeeping::IsPlace(w.world())) GTEST_SKIP() << scene << " keeps nothing";
    PlaceSave save(PlaceKeeping::Policy(w.world()));
    save.Begin(w.world());
    Ref<GameObject> built = w->roots().back()->gameObject().ref();
    Json last;
    Toddler t(seed);
    for (int round = 0; round < kRounds; ++round) {
        Mash(w, p, t, t.Uniform(2, 12));
        if (!built) {
            // A control took the toddler away and the place was built again.
            save.Begin(w.world());
            built = w->roots().back()->gameObject().ref();
            last = Json();
        }
        const bool holding = t.Pick(2) == 0;
        if (holding) {
            const Vec2 at = p.SomeItem(t);
            p.pointer().Press(at);
            w.Frames(2);
            p.pointer().Move(at + Vec2{t.Uniform(-2, 2), t.Uniform(-1, 1)});
            w.Frames(3);
        }
        last = save.Collect(w.world(), last);
        ExpectTaken(scene, last,
                    fmt::format("{} seed {} round {}{}", scene, seed, round,
                                holding ? ", an item held" : ""));
        if (holding) {
            p.pointer().Release();
            w.Frames(1);
        }
        if (::testing::Test::HasFailure()) return;
    }
    // Left as a child leaves: the place settled, then collected.
    PlaceSettler::Settle(w.world());
    ExpectTaken(scene, save.Collect(w.world(), last), "settled on leaving");
}

INSTANTIATE_TEST_SUITE_P(BuildList, SavesTakenBack,
                         testing::Combine(testing::ValuesIn(BuildList()),
                                          testing::Values(1u, 2u, 3u)),
                         [](const testing::TestParamInfo<SceneSeed>& info) {
                             return std::get<0>(info.param) + "_seed" +
                                    std::to_string(std::get<1>(info.param));
                         });
