// Leaving at any moment equals staying until things settle, in every place of the build list: for
// every control of the place and a seeded sample of items dropped onto spots and other items, the
// child acts, leaves for the bus stop 0.2 s to 3 s later and comes back; the place must show what
// it shows to a child who stayed until things settled and then rode away and back (every collider
// and button on, every kept field the same, the same loops sounding), and the same again after the
// game was closed and started with the same saves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "BuildList.h"
#include "PlacePicture.h"
#include "PlaceVisit.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SimulatedAudio.h"
#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Button.h"
#include "game/PlaceKeeping.h"
#include "items/BinColliderHandler.h"
#include "items/DragAndDropBrimlo.h"
#include "items/GroundDetect.h"
#include "locations/town/MoveLeftRight.h"
#include "shell/LoadScene.h"
#include "widgets/MyButton.h"

using namespace clover;
using namespace clover::test;

namespace {

// Long enough for every action of every place to end (the longest, watering a bed and the plant
// growing after it, takes about 10 s; what is still under way then is settled on leaving).
constexpr float kStay = 6;
constexpr float kMoments[] = {0.2f, 0.5f, 1.0f, 2.0f, 3.0f};
constexpr int kDrops = kSanitized ? 3 : 6;
constexpr float kFall = 2;
// Seconds after coming back before the place is looked at: what the end of an action let go (a
// bag back from a bed) falls to the ground.
constexpr float kBack = 2;

std::vector<uint32_t> Seeds() {
    if (kSanitized) return {1};
    return {1, 2, 3};
}

// One thing a child does in the place, by the paths of the objects as the place is entered.
struct Act {
    std::string what;  // for messages
    std::string item, onto;
    Vec2 lift{};  // let go this far above the middle of `onto`
    // An item let go in the air falls by physics, which leaving does not settle: the moments of
    // a drop count from when the item has come to rest (kept where it rests, or taken by a spot
    // whose work under way is then settled), at most kFall seconds after letting go.
    void Rest(PlaceVisit& v) const {
        if (onto.empty()) return;
        // Still for a few frames in a row: an item is still for its first frame after the drop.
        for (int i = 0, still = 0; i < kFall * 60 && still < 5; ++i) {
            bool moving = false;
            for (Body2D* b : v.world().FindObjectsOfType<Body2D>()) {
                const Vec2 s = b->velocity();
                if (b->simulated() && b->GetComponent<GroundDetect>() &&
                    std::hypot(s.x, s.y) > 0.05f)
                    moving = true;
            }
            still = moving ? 0 : still + 1;
            v.Frames(1);
        }
    }
    void Do(PlaceVisit& v) const {
        if (onto.empty()) {
            v.Tap(item);
        } else {
            v.Drag(v.PointOf(item), v.PointOf(onto) + lift);
        }
    }
};

// The controls: buttons and tappable objects that are not items and do not leave the place.
std::vector<Act> Controls(World& w) {
    std::vector<Act> out;
    std::set<const GameObject*> seen;
    auto add = [&](const GameObject& o) {
        if (!seen.insert(&o).second || o.GetComponentInParent<LoadScene>()) return;
        out.push_back({"tap " + w.PathOf(&o), w.PathOf(&o), "", {}});
    };
    for (Button* b : w.FindObjectsOfType<Button>())
        if (b->enabled() && b->interactable && InPlace(b->gameObject())) add(b->gameObject());
    for (MyButton* b : w.FindObjectsOfType<MyButton>())
        if (b->enabled() && InPlace(b->gameObject())) add(b->gameObject());
    for (Collider2D* c : w.FindObjectsOfType<Collider2D>()) {
        const GameObject& o = c->gameObject();
        if (c->enabled() && o.layer() != Physics2D::kIgnoreRaycastLayer &&
            !DragAndDropBrimlo::IsNeverPicked(o) && !DragAndDropBrimlo::IsItem(o) && InPlace(o))
            add(o);
    }
    return out;
}

// Items dropped onto spots (triggers that are not items) and onto other items.
std::vector<Act> Drops(World& w, std::mt19937& rng, int count) {
    std::vector<const GameObject*> items, targets;
    for (GroundDetect* g : w.FindObjectsOfType<GroundDetect>())
        if (DragAndDropBrimlo::IsItem(g->gameObject()) && InPlace(g->gameObject()))
            items.push_back(&g->gameObject());
    // Not onto what drives to and fro by itself (the tractor): what it carries meets other things
    // by how long the child stays, whenever the child leaves. Nor into a bin: the item comes home
    // from it later, and there the stayer's still counts as the latest drop, which whatever
    // stands at its home may take (the barn's packing machine packs the teddy); the one settled
    // home on leaving is not met by anything.
    for (Collider2D* c : w.FindObjectsOfType<Collider2D>())
        if (c->enabled() && InPlace(c->gameObject()) &&
            !c->gameObject().GetComponentInParent<MoveLeftRight>() &&
            !c->gameObject().GetComponent<BinColliderHandler>() &&
            (c->isTrigger() || DragAndDropBrimlo::IsItem(c->gameObject())))
            targets.push_back(&c->gameObject());
    std::vector<Act> out;
    if (items.empty() || targets.empty()) return out;
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    for (int i = 0; i < count; ++i) {
        const GameObject* item = items[pick(items.size())];
        const GameObject* onto = targets[pick(targets.size())];
        if (item == onto) continue;
        out.push_back({"drop " + w.PathOf(item) + " onto " + w.PathOf(onto), w.PathOf(item),
                       w.PathOf(onto), Vec2{0, 0.3f}});
    }
    return out;
}

using SceneSeed = std::tuple<std::string, uint32_t>;
class LeaveAnytime : public testing::TestWithParam<SceneSeed> {};

}  // namespace

TEST_P(LeaveAnytime, LeavingAtAnyMomentEqualsStayingUntilThingsSettle) {
    const auto& [scene, seed] = GetParam();
    ASSERT_TRUE(
        std::filesystem::exists(std::string(CLOVER_ASSETS_DIR) + "/scenes/" + scene + ".json"))
        << "the places table names " << scene << ", which has no scene file";
    std::vector<Act> acts;
    {
        PlaceVisit look(scene);
        if (!PlaceKeeping::IsPlace(look.world())) GTEST_SKIP() << scene << " keeps nothing";
        std::mt19937 rng(seed);
        acts = Controls(look.world());
        for (Act& a : Drops(look.world(), rng, kDrops)) acts.push_back(std::move(a));
    }
    std::mt19937 rng(seed * 7919u);
    for (const Act& act : acts) {
        SCOPED_TRACE(act.what);
        PlaceVisit stay(scene);
        stay.Frames(10);
        act.Do(stay);
        act.Rest(stay);
        stay.Wait(kStay);
        stay.LeaveAndComeBack();
        stay.Wait(kBack);
        const Picture stayed = Take(stay.world());
        // Two moments of the five for each act, by the seed.
        std::vector<float> moments(std::begin(kMoments), std::end(kMoments));
        std::shuffle(moments.begin(), moments.end(), rng);
        for (size_t m = 0; m < 2; ++m) {
            SCOPED_TRACE("left " + std::to_string(moments[m]) + " s after");
            PlaceVisit early(scene);
            early.Frames(10);
            act.Do(early);
            act.Rest(early);
            early.Wait(moments[m]);
            early.LeaveAndComeBack();
            // As long in the place in all as the child who stayed: the place's own clocks (a
            // hen's, a belt's) agree.
            early.Wait(kStay - moments[m] + kBack);
            const Picture back = Take(early.world());
            const auto differences = Differences(stayed, back);
            EXPECT_TRUE(differences.empty()) << "back from the bus stop" << Lines(differences);
            early.Restart();
            const auto restarted = Differences(back, Take(early.world()));
            EXPECT_TRUE(restarted.empty()) << "after a restart" << Lines(restarted);
            EXPECT_EQ(early.test().Errors(), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BuildList, LeaveAnytime,
                         testing::Combine(testing::ValuesIn(BuildList()),
                                          testing::ValuesIn(Seeds())),
                         [](const testing::TestParamInfo<SceneSeed>& info) {
                             return std::get<0>(info.param) + "_seed" +
                                    std::to_string(std::get<1>(info.param));
                         });
