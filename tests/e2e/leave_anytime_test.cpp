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
#include "PlaceVisit.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SimulatedAudio.h"
#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Button.h"
#include "game/PlaceKeeping.h"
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
constexpr int kDrops = kSanitized ? 2 : 4;
constexpr float kFall = 2;

std::vector<uint32_t> Seeds() {
    if (kSanitized) return {1};
    return {1, 2};
}

// Kept fields that are clocks: they run on while the child stays, so they differ by how long the
// child stayed, not by when the child left.
bool IsClock(const std::string& type, const std::string& field) {
    return type == "HenEggsController" &&
           (field == "remainingTimeForEgg" || field == "startTimmerForEgg");
}

class Paths : public DumpContext {
  public:
    explicit Paths(const World& w) : w_(w) {}
    std::string PathOf(const GameObject* o) const override { return o ? w_.PathOf(o) : ""; }

  private:
    const World& w_;
};

bool InPlace(const GameObject& o) {
    const Transform* t = &o.transform();
    while (t->parent()) t = t->parent();
    return !t->gameObject().persistent();
}

// What the place shows that must not depend on when the child left: "path|what" → value.
using Picture = std::map<std::string, Json>;

Picture Take(World& w) {
    Picture p;
    Paths paths(w);
    std::map<std::string, int> seen;
    // An item and what it holds are named by the item's name, and where it is is one entry of
    // its own: an item that landed elsewhere is one difference, not one for each of its fields.
    std::function<void(GameObject&, std::string)> walk = [&](GameObject& o, std::string path) {
        if (DragAndDropBrimlo::IsItem(o)) {
            path = "item " + o.name();
            const Transform* parent = o.transform().parent();
            p[path + "|where"] = parent ? w.PathOf(&parent->gameObject()) : "";
        }
        // Copies of one template side by side are told apart by their rank.
        if (int n = seen[path]++; n > 0) path += "~" + std::to_string(n);
        const bool live = o.activeInHierarchy();
        const auto& comps = o.components();
        std::map<std::string, int> ranks;
        for (const auto& c : comps) {
            const std::string& type = c->type().name;
            std::string key = path + "|" + type;
            if (int n = ranks[type]++; n > 0) key += "[" + std::to_string(n) + "]";
            if (dynamic_cast<const Collider2D*>(c.get())) p[key + ".on"] = live && c->enabled();
            if (const auto* b = dynamic_cast<const Button*>(c.get()))
                p[key + ".on"] = live && b->enabled() && b->interactable;
            if (dynamic_cast<const MyButton*>(c.get())) p[key + ".on"] = live && c->enabled();
            for (const FieldInfo& f : c->type().fields)
                if (f.kept && !IsClock(type, f.name)) p[key + "." + f.name] = f.write(*c, paths);
        }
        for (Transform* child : o.transform().children())
            walk(child->gameObject(), path + "/" + child->gameObject().name());
    };
    for (Transform* r : std::vector<Transform*>(w.roots()))
        if (InPlace(r->gameObject())) walk(r->gameObject(), r->gameObject().name());
    if (auto* audio = w.GetService<AudioSystem>())
        if (auto* sim = dynamic_cast<SimulatedAudio*>(&audio->backend())) {
            std::vector<std::string> loops = sim->Looping();
            std::sort(loops.begin(), loops.end());
            p["loops sounding"] = loops;
        }
    return p;
}

// "path|what: stayed X, left early Y" for each difference.
std::vector<std::string> Differences(const Picture& stayed, const Picture& early) {
    std::vector<std::string> out;
    std::set<std::string> keys;
    for (const auto& [k, v] : stayed) keys.insert(k);
    for (const auto& [k, v] : early) keys.insert(k);
    for (const std::string& k : keys) {
        auto a = stayed.find(k), b = early.find(k);
        const Json va = a == stayed.end() ? Json("(none)") : a->second;
        const Json vb = b == early.end() ? Json("(none)") : b->second;
        if (va == vb) continue;
        if (va.is_number() && vb.is_number() &&
            std::abs(va.get<double>() - vb.get<double>()) < 1e-3)
            continue;
        out.push_back(k + ": stayed " + va.dump() + ", left early " + vb.dump());
    }
    return out;
}

std::string Lines(const std::vector<std::string>& v) {
    std::string s;
    for (size_t i = 0; i < v.size() && i < 12; ++i) s += "\n  " + v[i];
    if (v.size() > 12) s += "\n  … and " + std::to_string(v.size() - 12) + " more";
    return s;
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
    // by how long the child stays, whenever the child leaves.
    for (Collider2D* c : w.FindObjectsOfType<Collider2D>())
        if (c->enabled() && InPlace(c->gameObject()) &&
            !c->gameObject().GetComponentInParent<MoveLeftRight>() &&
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
    if (!std::filesystem::exists(std::string(CLOVER_ASSETS_DIR) + "/scenes/" + scene + ".json"))
        GTEST_SKIP() << scene << " is not built yet";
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
            const auto back = Differences(stayed, Take(early.world()));
            EXPECT_TRUE(back.empty()) << "back from the bus stop" << Lines(back);
            early.Restart();
            const auto restarted = Differences(stayed, Take(early.world()));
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
