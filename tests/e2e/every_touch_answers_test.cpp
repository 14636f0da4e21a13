// A child taps everything first: every picture of a place, tapped at its middle, answers with a
// sound or with motion. Each tap is played in a world of its own beside one left untouched, from
// the same start; the tap answers when the touched world asks for a sound the other does not, or
// when anything drawn moves, turns, grows, changes its look or comes and goes within a second.
// Shadows are the ground's shade, not things. One row a place; a row names the pictures that are
// only the room itself (its walls and sky).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/ui/Image.h"

using namespace clover;
using namespace clover::test;

namespace {

struct TouchPlace {
    std::string scene;
    friend void PrintTo(const TouchPlace& p, std::ostream* os) { *os << p.scene; }
    // Paths of the pictures that are the room itself, where a tap meets nothing.
    std::vector<std::string> backdrop;
};

constexpr int kSettle = 30;  // frames before the tap
constexpr int kAnswer = 60;  // frames the answer may take
const char* const kContent = "Canvas/Scroll View/Content";
const float kWhereItOpens = std::nanf("");

void Walk(Transform& t, const std::string& path,
          const std::function<void(GameObject&, const std::string&)>& f) {
    f(t.gameObject(), path);
    for (Transform* c : t.children()) Walk(*c, path + "/" + c->gameObject().name(), f);
}

// What is drawn, object by object: where, how turned and scaled, and how it looks.
using Look = std::map<std::string, std::string>;

Look LookOf(World& w) {
    Look look;
    for (Transform* root : std::vector<Transform*>(w.roots()))
        Walk(*root, root->gameObject().name(), [&](GameObject& o, const std::string& path) {
            if (!o.activeInHierarchy()) return;
            const Transform& t = o.transform();
            const Vec3 p = t.position(), s = t.lossyScale();
            std::string v = fmt::format("{:.3f} {:.3f} {:.1f} {:.3f} {:.3f}", p.x, p.y,
                                        t.localEulerAngles().z, s.x, s.y);
            if (const Image* i = o.GetComponent<Image>())
                v += fmt::format(" {} {} {:.2f} {:.2f}", i->sprite.name, i->isActiveAndEnabled(),
                                 i->color.a, i->fillAmount);
            look[path] += v;
        });
    return look;
}

int SoundsAsked(World& w) {
    int n = 0;
    for (const AudioRequest& r : w.GetService<AudioSystem>()->requests())
        if (r.kind != "Stop") ++n;
    return n;
}

struct Picture {
    std::string path;
    Vec2 middle;
    float contentX;  // where the scrolling room stands while it is tapped
};

// Opens the place at 16:9 with its scrolling room (if any) at `contentX`, settled.
// (NaN: where it opens).
std::unique_ptr<TestWorld> Open(const std::string& scene, float contentX) {
    auto w = std::make_unique<TestWorld>();
    (*w)->log().SetTraceOn(false);
    (*w)->GetService<Input>()->SetScreenSize({1920, 1080});
    EXPECT_TRUE((*w)->LoadSceneNow(scene).ok) << scene;
    w->Frames(1);
    if (!std::isnan(contentX))
        if (GameObject* content = (*w)->Find(kContent)) {
            Vec3 p = content->transform().localPosition();
            content->transform().SetLocalPosition({contentX, p.y, p.z});
        }
    w->Frames(kSettle);
    return w;
}

// Every picture in sight once its room is scrolled there, but the backdrop.
std::vector<Picture> Pictures(const TouchPlace& place) {
    std::vector<Picture> out;
    auto w = Open(place.scene, kWhereItOpens);
    GameObject* content = (*w)->Find(kContent);
    // Rooms of one screen each: the content's x that puts each in sight.
    std::vector<float> rooms = {content ? content->transform().localPosition().x : 0.0f};
    if (content) {
        const float width = content->transform().sizeDelta().x;
        rooms.clear();
        for (float x = (width - 1920) / 2; x >= -(width - 1920) / 2 - 1; x -= 1920)
            rooms.push_back(x);
    }
    for (float room : rooms) {
        auto seen = Open(place.scene, content ? room : kWhereItOpens);
        for (Transform* root : std::vector<Transform*>((*seen)->roots()))
            Walk(*root, root->gameObject().name(), [&](GameObject& o, const std::string& path) {
                const Image* image = o.GetComponent<Image>();
                if (!o.activeInHierarchy() || o.tag() == "Shadow" || !image ||
                    !image->isActiveAndEnabled() || image->color.a < 0.05f)
                    return;
                for (const std::string& b : place.backdrop)
                    if (path == b) return;
                Vec2 middle{};
                for (Vec2 c : image->WorldCorners()) middle = middle + c * 0.25f;
                if (std::abs(middle.x) > 9.5f || std::abs(middle.y) > 5.3f) return;  // off screen
                for (const Picture& p : out)
                    if (p.path == path) return;  // tapped in an earlier room already
                out.push_back({path, middle, room});
            });
    }
    return out;
}

class EveryTouchAnswers : public ::testing::TestWithParam<TouchPlace> {};

TEST_P(EveryTouchAnswers, EveryPictureTappedAnswersWithASoundOrMotion) {
    const TouchPlace& place = GetParam();
    const std::vector<Picture> pictures = Pictures(place);
    ASSERT_FALSE(pictures.empty());
    const bool scrolls = (*Open(place.scene, kWhereItOpens))->Find(kContent) != nullptr;
    // By room: the untouched place, frame by frame.
    struct Calm {
        std::vector<Look> looks;
        std::vector<int> sounds;
    };
    std::map<float, Calm> untouched;
    for (const Picture& p : pictures) {
        const float room = scrolls ? p.contentX : kWhereItOpens;
        Calm& calm = untouched[p.contentX];
        if (calm.looks.empty()) {
            auto w = Open(place.scene, room);
            (*w)->GetService<Input>()->UseSource<ScriptedPointer>();
            const int before = SoundsAsked(w->world());
            for (int f = 0; f < kAnswer; ++f) {
                w->Frames(1);
                calm.looks.push_back(LookOf(w->world()));
                calm.sounds.push_back(SoundsAsked(w->world()) - before);
            }
        }
        auto w = Open(place.scene, room);
        auto& pointer = (*w)->GetService<Input>()->UseSource<ScriptedPointer>();
        const int before = SoundsAsked(w->world());
        pointer.Press(p.middle);
        bool answered = false;
        for (int f = 0; f < kAnswer && !answered; ++f) {
            w->Frames(1);
            if (f == 1) pointer.Release();
            if ((*w)->sceneName() != place.scene)
                answered = true;  // a control took the child on
            else if (SoundsAsked(w->world()) - before > calm.sounds[f])
                answered = true;
            else if (LookOf(w->world()) != calm.looks[f])
                answered = true;
        }
        EXPECT_TRUE(answered) << place.scene << ": " << p.path << " at (" << p.middle.x << ", "
                              << p.middle.y << ") answers nothing";
    }
}

// clang-format off
const std::vector<TouchPlace> kPlaces = {
    {"barn", {"Canvas/Scroll View/Content/Wall1", "Canvas/Scroll View/Content/Wall2",
              "Canvas/Scroll View/Content/Wall3"}},
    {"honeyshed", {"Canvas/Background"}},
    {"menu", {"Canvas/Background"}},
    {"busstop", {"Canvas/Background"}},
    // The house's plank shelves, the fridge's shelves and the sofa are where things and children
    // are put: a tap area over them would take what is dropped there (and the sofa's would lie over
    // the lamp). The kids' bed is cut by the screen's edge as the house opens on narrow screens.
    {"house", {"Canvas/Scroll View/Content/Bedroom", "Canvas/Scroll View/Content/LivingRoom",
               "Canvas/Scroll View/Content/Kitchen", "Canvas/Scroll View/Content/Bathroom",
               "Canvas/Scroll View/Content/Shelf", "Canvas/Scroll View/Content/BathShelf",
               "Canvas/Scroll View/Content/Fridge/FridgeShelf1", "Canvas/Scroll View/Content/Fridge/FridgeShelf2",
               "Canvas/Scroll View/Content/Sofa", "Canvas/Scroll View/Content/Sofa/Front",
               "Canvas/Scroll View/Content/BedKid", "Canvas/Scroll View/Content/BedKid/Blanket"}},
    // The loft and the lift's lamps stand up under the travel buttons, and the workbench is cut by
    // the screen's edge on some shapes: as controls they would break those buttons and that view.
    {"shop", {"Canvas/Scroll View/Content/Wall", "Canvas/Scroll View/Content/CartRide/Loft",
              "Canvas/Scroll View/Content/LiftLamps/LampLeft", "Canvas/Scroll View/Content/LiftLamps/LampRight",
              "Canvas/Scroll View/Content/LiftLamps/LampRight/Lit", "Canvas/Scroll View/Content/Workbench"}},
    // The yard's beds answer the seeds and water put in them, and the parts board its three
    // buttons; as controls themselves they would lie in the tractor's way and move the opening view.
    {"farmyard", {"Canvas/Scroll View/Content/Background", "Canvas/Scroll View/Content/PartsBoard",
                  "Canvas/Scroll View/Content/PlantBed1", "Canvas/Scroll View/Content/PlantBed1/Plant",
                  "Canvas/Scroll View/Content/PlantBed2", "Canvas/Scroll View/Content/PlantBed2/Plant",
                  "Canvas/Scroll View/Content/PlantBed3", "Canvas/Scroll View/Content/PlantBed3/Plant",
                  "Canvas/Scroll View/Content/PlantBed4", "Canvas/Scroll View/Content/PlantBed4/Plant"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Places, EveryTouchAnswers, ::testing::ValuesIn(kPlaces),
                         [](const ::testing::TestParamInfo<TouchPlace>& info) {
                             return info.param.scene;
                         });

}  // namespace
