// The sprite animation, the blinking lamps and the switched lights where a child meets them: the
// bus stop's traffic light and the shop's lift lamps and fairy lights.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/ui/Image.h"

using namespace clover;
using namespace clover::test;

namespace {

// Loads a named scene into a test world, swaps its input for a scripted pointer and lets tests
// step time by frames or seconds. Each test then watches a component's sprite, enabled flag or
// local position, and the tap tests hold the pointer down for one frame before letting go.
// Requests to the audio service and the world's error count are checked at the end, so what is
// heard and what is logged count as well as what is seen.
struct Place {
    explicit Place(const std::string& scene) {
        w->log().SetTraceOn(false);
        EXPECT_TRUE(w->LoadSceneNow(scene).ok);
        pointer = &w->GetService<Input>()->UseSource<ScriptedPointer>();
        w.Frames(2);
    }
    TestWorld w;
    // Set in the constructor from the Input service of w, and used here without being owned.
    ScriptedPointer* pointer = nullptr;
    Image& ImageAt(const std::string& path) { return *w.Obj(path).GetComponent<Image>(); }
};

const std::string kShop = "Canvas/Scroll View/Content/";

}  // namespace

TEST(TownWidgets, TheTrafficLightGoesGreenAmberRedAndRoundAgain) {
    Place p("busstop");
    Image& light = p.ImageAt("Canvas/TrafficLight");
    std::vector<std::string> seen;
    // Samples 30 times, 0.25 s apart, so 7.5 s in all. A name is recorded only when it differs
    // from the last one, so the exact list checks the order and also that amber has not come round
    // a second time by then.
    for (int i = 0; i < 30; ++i) {
        if (seen.empty() || seen.back() != light.sprite.name) seen.push_back(light.sprite.name);
        p.w.Seconds(0.25f);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"TrafficLightGreen", "TrafficLightAmber",
                                              "TrafficLightRed", "TrafficLightGreen"}));
    EXPECT_EQ(p.w.Errors(), 0);
}

TEST(TownWidgets, TheShopsLiftLampsBlinkInTurnAndItsFairyLightsSwitchAtATap) {
    Place p("shop");
    Image& left = p.ImageAt(kShop + "LiftLamps/LampLeft/Lit");
    Image& right = p.ImageAt(kShop + "LiftLamps/LampRight/Lit");
    for (int i = 0; i < 4; ++i) {
        const bool wasLeft = left.enabled();
        EXPECT_NE(left.enabled(), right.enabled()) << "one lamp at a time";
        // Long enough for one swap but not two: a second swap within 0.6 s would bring the old
        // state back and fail the next check.
        p.w.Seconds(0.6f);
        EXPECT_NE(left.enabled(), wasLeft) << "they take turns";
    }
    Image& bulbs = p.ImageAt(kShop + "FairyLights/Lit");
    const Vec2 at = p.w.Obj(kShop + "FairyLights").transform().position().xy();
    // The first tap must light the bulbs and the second put them out, which also requires that
    // they start unlit.
    for (bool lit : {true, false}) {
        p.pointer->Press(at);
        // Press and release each get a frame of their own, so the input service sees the button
        // down before it sees it come up.
        p.w.Frames(1);
        p.pointer->Release(at);
        p.w.Frames(1);
        EXPECT_EQ(bulbs.enabled(), lit);
    }
    EXPECT_GE(p.w->GetService<AudioSystem>()->CountRequests("Play", "Switch"), 1);
    EXPECT_EQ(p.w.Errors(), 0);
}

TEST(TownWidgets, TheShopsDoorBellRingsAndBouncesAtATap) {
    Place p("shop");
    Transform& bell = p.w.Obj(kShop + "DoorBell/Body").transform();
    // Taken before the tap, as the height that both later checks measure from.
    const float rest = bell.localPosition().y;
    const Vec2 at = p.w.Obj(kShop + "DoorBell").transform().position().xy();
    p.pointer->Press(at);
    p.w.Frames(1);
    p.pointer->Release(at);
    p.w.Seconds(0.15f);
    EXPECT_EQ(p.w->GetService<AudioSystem>()->CountRequests("Play", "DoorBell"), 1);
    EXPECT_GT(bell.localPosition().y, rest + 1) << "it bounces";
    p.w.Seconds(1);
    EXPECT_NEAR(bell.localPosition().y, rest, 1e-3) << "and hangs still again";
    EXPECT_EQ(p.w.Errors(), 0);
}
