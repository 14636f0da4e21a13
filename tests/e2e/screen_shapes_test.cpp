// Every scene of the game at every screen shape from 4:3 to 21:9: each button, panels opened too,
// lies wholly on the screen and clear of the top banner's band.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "TestWorld.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenLayout.h"
#include "widgets/MyButton.h"

using namespace clover;
using namespace clover::test;

namespace {

void Walk(Transform& t, const std::function<void(GameObject&)>& f) {
    f(t.gameObject());
    for (Transform* c : t.children()) Walk(*c, f);
}

std::vector<std::string> Scenes() {
    Project p = TestProject();
    std::vector<std::string> out{p.startScene};
    for (const std::string& s : p.buildList)
        if (std::filesystem::exists(AssetsDir() + "/scenes/" + s + ".json")) out.push_back(s);
    return out;
}

}  // namespace

TEST(ScreenShapes, EveryButtonOfEverySceneLiesOnScreenBelowTheBanner) {
    const Vec2 shapes[] = {{1024, 768}, {1920, 1080}, {2340, 1080}, {2560, 1080}};
    for (const std::string& scene : Scenes()) {
        for (Vec2 shape : shapes) {
            TestWorld w;
            w->log().SetTraceOn(false);
            w->GetService<Input>()->SetScreenSize(shape);
            ASSERT_TRUE(w->LoadSceneNow(scene).ok) << scene;
            w.Frames(2);
            // Open every closed panel (anything hidden that holds a button) to check its buttons
            // too.
            std::vector<GameObject*> hidden;
            for (Transform* root : w->roots())
                Walk(*root, [&](GameObject& o) {
                    if (!o.activeSelf()) hidden.push_back(&o);
                });
            for (GameObject* o : hidden) o->SetActive(true);
            w.Frames(1);
            const UiRect safe = w->GetService<ScreenLayout>()->SafeArea();
            const float slack = 0.01f;  // world units: one canvas unit
            int buttons = 0;
            for (Transform* root : w->roots())
                Walk(*root, [&](GameObject& o) {
                    if (!o.activeInHierarchy() || !o.GetComponent<Button>()) return;
                    const Image* image = o.GetComponent<Image>();
                    if (!image) return;
                    ++buttons;
                    for (Vec2 c : image->WorldCorners()) {
                        EXPECT_GE(c.x, safe.min.x - slack)
                            << scene << " " << w->PathOf(&o) << " at " << shape.x << "x" << shape.y;
                        EXPECT_LE(c.x, safe.max.x + slack)
                            << scene << " " << w->PathOf(&o) << " at " << shape.x << "x" << shape.y;
                        EXPECT_GE(c.y, safe.min.y - slack)
                            << scene << " " << w->PathOf(&o) << " at " << shape.x << "x" << shape.y;
                        EXPECT_LE(c.y, safe.max.y + slack)
                            << scene << " " << w->PathOf(&o) << " at " << shape.x << "x" << shape.y;
                    }
                });
            if (scene != "splash" && scene != "loading") {
                EXPECT_GT(buttons, 0) << scene;
            }
        }
    }
}

// The way in at every shape: its background reaches every edge of the screen and its farm lies
// wholly on the screen.
TEST(ScreenShapes, TheSplashMenuAndLoadingScreenFillTheScreenAndKeepTheirFarmWhole) {
    const Vec2 shapes[] = {{1024, 768}, {1920, 1080}, {2340, 1080}, {2560, 1080}};
    for (const char* scene : {"splash", "menu", "loading"}) {
        for (Vec2 shape : shapes) {
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(static_cast<int>(shape.x)));
            TestWorld w;
            w->log().SetTraceOn(false);
            w->GetService<Input>()->SetScreenSize(shape);
            ASSERT_TRUE(w->LoadSceneNow(scene).ok);
            w.Frames(2);
            const UiRect screen = w->GetService<ScreenLayout>()->Screen();
            const std::array<Vec2, 4> bg =
                w.Obj("Canvas/Background").GetComponent<Image>()->WorldCorners();
            EXPECT_LE(bg[0].x, screen.min.x + 0.01f);
            EXPECT_LE(bg[0].y, screen.min.y + 0.01f);
            EXPECT_GE(bg[2].x, screen.max.x - 0.01f);
            EXPECT_GE(bg[2].y, screen.max.y - 0.01f);
            // The farm's own rectangle (the reference screen's width at its scale) fits: a farm
            // group standing on the bottom edge, or the whole canvas shrinking around the middle.
            const bool group = w->Find("Canvas/Farm") != nullptr;
            const Transform& farm = w.Obj(group ? "Canvas/Farm" : "Canvas").transform();
            const float halfWidth = farm.lossyScale().x * farm.sizeDelta().x / 2;
            EXPECT_LE(farm.position().x + halfWidth, screen.max.x + 0.01f);
            EXPECT_GE(farm.position().x - halfWidth, screen.min.x - 0.01f);
            if (group) {
                EXPECT_NEAR(farm.position().y, screen.min.y, 0.01f) << "on the bottom edge";
            }
        }
    }
}

// What a place shows as it opens, at every shape: no control (a button or a tappable picture) is
// cut by the screen's edge (a scrolling place shows some wholly and the rest wholly off), and none
// lies under the travel buttons. One row per scene of the build list; a row names the controls it
// lets off, each for its reason, and may name the items and stations a child needs to start
// playing: those lie wholly on the screen at every shape, clear of the travel buttons, and the
// tappable pictures that may be in sight or not lie wholly in or wholly off.
struct OpeningView {
    std::string scene;
    friend void PrintTo(const OpeningView& v, std::ostream* os) { *os << v.scene; }
    // Names of controls that may be cut by the edge or pass under the travel buttons.
    std::vector<std::string> drifting = {};
    // Paths of the items and stations in sight from the start (every object of that path counts),
    // measured by every picture they draw.
    std::vector<std::string> starting = {};
    // Paths of tappable pictures whose collider holder draws no picture of its own.
    std::vector<std::string> wholeOrAway = {};
};

namespace {

// The rectangle of each picture drawn by `o` and what it holds.
void Drawn(World& w, GameObject& o, std::vector<std::pair<std::string, UiRect>>& out) {
    Walk(o.transform(), [&](GameObject& g) {
        const Image* image = g.GetComponent<Image>();
        if (!g.activeInHierarchy() || !image || !image->isActiveAndEnabled()) return;
        const std::array<Vec2, 4> c = image->WorldCorners();
        UiRect r{c[0], c[0]};
        for (Vec2 p : c) {
            r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
            r.max = {std::max(r.max.x, p.x), std::max(r.max.y, p.y)};
        }
        out.push_back({w.PathOf(&g), r});
    });
}

}  // namespace

class ScreenShapesOpening : public ::testing::TestWithParam<OpeningView> {};

TEST_P(ScreenShapesOpening, ControlsLieWholeOnScreenAndClearOfTheTravelButtons) {
    const OpeningView& row = GetParam();
    // 4:3, 16:9, 19.5:9, 21:9, the 3:2 and 16:10 tablets, and every 8 canvas units of width from
    // 4:3 (1440) to 21:9 (2560) between them.
    std::vector<Vec2> shapes = {{1024, 768}, {1920, 1080}, {2340, 1080}, {2560, 1080}};
    shapes.push_back({1620, 1080});
    shapes.push_back({1728, 1080});
    for (int width = 1448; width < 2560; width += 8) shapes.push_back({float(width), 1080});
    for (Vec2 shape : shapes) {
        TestWorld w;
        w->log().SetTraceOn(false);
        w->GetService<Input>()->SetScreenSize(shape);
        ASSERT_TRUE(w->LoadSceneNow(row.scene).ok) << row.scene;
        w.Frames(2);
        const UiRect screen = w->GetService<ScreenLayout>()->SafeArea();
        struct Control {
            std::string path;
            UiRect rect;
        };
        std::vector<Control> controls, travel;
        for (Transform* root : w->roots())
            Walk(*root, [&](GameObject& o) {
                if (!o.activeInHierarchy() ||
                    !(o.GetComponent<Button>() || o.GetComponent<MyButton>()))
                    return;
                const Image* image = o.GetComponent<Image>();
                if (!image || !image->isActiveAndEnabled()) return;
                UiRect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
                for (Vec2 c : image->WorldCorners()) {
                    r.min = {std::min(r.min.x, c.x), std::min(r.min.y, c.y)};
                    r.max = {std::max(r.max.x, c.x), std::max(r.max.y, c.y)};
                }
                const bool isTravel = o.name() == "HomeButton" || o.name() == "BusStopButton";
                (isTravel ? travel : controls).push_back({w->PathOf(&o), r});
            });
        const float slack = 0.01f;
        auto overlaps = [&](const UiRect& a, const UiRect& b) {
            return a.min.x < b.max.x - slack && b.min.x < a.max.x - slack &&
                   a.min.y < b.max.y - slack && b.min.y < a.max.y - slack;
        };
        auto letOff = [&](const std::string& path) {
            for (const std::string& name : row.drifting)
                if (path.find(name) != std::string::npos) return true;
            return false;
        };
        const std::string at = fmt::format(" at {}x{}", shape.x, shape.y);
        auto inside = [&](const UiRect& r) {
            return r.min.x >= screen.min.x - slack && r.max.x <= screen.max.x + slack &&
                   r.min.y >= screen.min.y - slack && r.max.y <= screen.max.y + slack;
        };
        auto drawnAt = [&](const std::string& path) {
            std::vector<std::pair<std::string, UiRect>> out;
            for (Transform* root : w->roots())
                Walk(*root, [&](GameObject& o) {
                    if (o.activeInHierarchy() && w->PathOf(&o) == path)
                        Drawn(*w.operator->(), o, out);
                });
            EXPECT_FALSE(out.empty()) << row.scene << " draws nothing at " << path;
            return out;
        };
        for (const std::string& path : row.starting)
            for (const auto& [p, r] : drawnAt(path)) {
                EXPECT_TRUE(inside(r)) << row.scene << " " << p << " is not wholly in sight" << at;
                for (const Control& t : travel)
                    EXPECT_FALSE(overlaps(r, t.rect))
                        << row.scene << " " << p << " lies under " << t.path << at;
            }
        for (const std::string& path : row.wholeOrAway)
            for (const auto& [p, r] : drawnAt(path))
                EXPECT_TRUE(inside(r) || !overlaps(r, screen))
                    << row.scene << " " << p << " is cut by the screen's edge" << at;
        for (const Control& c : controls) {
            if (letOff(c.path)) continue;
            const bool inside =
                c.rect.min.x >= screen.min.x - slack && c.rect.max.x <= screen.max.x + slack &&
                c.rect.min.y >= screen.min.y - slack && c.rect.max.y <= screen.max.y + slack;
            EXPECT_TRUE(inside || !overlaps(c.rect, screen))
                << row.scene << " " << c.path << " is cut by the screen's edge" << at;
            for (const Control& t : travel)
                EXPECT_FALSE(overlaps(c.rect, t.rect))
                    << row.scene << " " << c.path << " lies under " << t.path << at;
        }
    }
}

std::vector<std::string> BarnStarting() {
    std::vector<std::string> out;
    for (const char* name : {"Bin", "Mouse", "Cow", "ShowerWheel", "MilkPress", "PressButton",
                             "Items/Bucket", "Items/EmptyBottleForMilk", "Items/Apple"})
        out.push_back(std::string("Canvas/Scroll View/Content/") + name);
    return out;
}

std::vector<std::string> HoneyShedStarting() {
    std::vector<std::string> out;
    for (const char* name :
         {"Sun", "HoneyBar", "Hive", "Tap", "JarStand", "JarHolder", "JarShelf", "Garden", "Pond",
          "Crab", "Scale", "WeighingMachine", "WeighButton", "Items"})
        out.push_back(std::string("Canvas/") + name);
    return out;
}

std::vector<std::string> FarmYardStarting() {
    std::vector<std::string> out;
    for (const char* name : {"Crate", "Well", "TapHead", "CanHook", "Lamp", "LampSwitch", "Mole",
                             "Items/Bucket", "Items/SeedBagTomato"})
        out.push_back(std::string("Canvas/Scroll View/Content/") + name);
    return out;
}

const std::vector<OpeningView>& OpeningViews() {
    // The bus stop's cars drive to and fro across the whole screen from the start, so its edges
    // cut them as they come and go; a tap on the part in sight still honks.
    // The barn's shower hangs from a pipe that runs up to the ceiling, under the banner; a tap on
    // its head turns it on.
    // One row a line.
    // clang-format off
    static const std::vector<OpeningView> rows = {
        {"splash", {}},
        {"menu", {}, {"Canvas/PlayBtn", "Canvas/Farm/Cow", "Canvas/Farm/Sheep", "Canvas/Farm/Pig"}},
        {"loading", {}},
        {"busstop", {"Canvas/Cars/"}, {"Canvas/Carousel", "Canvas/CallBusBtn", "Canvas/BusSign"}},
        {"farmyard", {}, FarmYardStarting()},
        {"barn", {"Content/Shower"}, BarnStarting(), {"Canvas/Scroll View/Content/Sheep"}},
        {"honeyshed", {}, HoneyShedStarting()},
        {"house", {}},
        {"shop", {}},
    };
    // clang-format on
    return rows;
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, ScreenShapesOpening, ::testing::ValuesIn(OpeningViews()),
                         [](const ::testing::TestParamInfo<OpeningView>& info) {
                             return info.param.scene;
                         });

// A scene added to the build list gets its row above.
TEST(ScreenShapes, EverySceneOfTheBuildListHasAnOpeningViewRow) {
    for (const std::string& scene : Scenes()) {
        const bool found = std::any_of(OpeningViews().begin(), OpeningViews().end(),
                                       [&](const OpeningView& r) { return r.scene == scene; });
        EXPECT_TRUE(found) << scene;
    }
}
