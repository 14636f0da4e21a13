// A window draws only frames in which something drawn changed: a still scene is drawn once, and
// every kind of change draws exactly one more picture.

#include <gtest/gtest.h>

#include <functional>

#include "TestWorld.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawWatch.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace clover;
using namespace clover::test;

namespace {

const char* kScene = R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Room", "children": [
            {"name": "Apple", "position": [10, 0], "components": [{"type": "Image", "sprite": "Apple"}]},
            {"name": "Pear", "position": [30, 0], "components": [{"type": "Image", "sprite": "Apple"}]}]},
        {"name": "Label", "components": [{"type": "Text", "text": "hello"}]},
        {"name": "Hidden", "active": false, "components": [{"type": "Image", "sprite": "Apple"}]},
        {"name": "Sparks", "components": [{"type": "ParticleSystem", "playOnAwake": false,
            "looping": false, "rateOverTime": 0, "burstCount": 3, "startLifetime": 0.05}]}]}]})";

// Frames as a window would run them; how many of them drew.
int DrawnFrames(TestWorld& w, DrawWatch& watch, int frames, int width = 1920, int height = 1080) {
    int drawn = 0;
    for (int i = 0; i < frames; ++i) {
        w.Frames(1);
        drawn += watch.Changed(w.world(), width, height);
    }
    return drawn;
}

}  // namespace

TEST(DrawWatch, AStillSceneDrawsOnceAndEveryChangeDrawsOnceMore) {
    TestWorld w(kScene);
    DrawWatch watch;
    EXPECT_EQ(DrawnFrames(w, watch, 10), 1) << "the first frame draws, the still ones do not";

    auto image = [&](const char* path) { return w.Obj(path).GetComponent<Image>(); };
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a transform moved",
         [&] {
             w.Obj("Canvas/Room/Apple").transform().SetLocalPosition(Vec3{11, 0, 0});
         }},
        {"an ancestor turned", [&] { w.Obj("Canvas/Room").transform().SetLocalRotationZ(5); }},
        {"a rectangle resized",
         [&] {
             w.Obj("Canvas/Room/Apple").transform().SetSizeDelta({90, 90});
         }},
        {"the draw order changed",
         [&] { w.Obj("Canvas/Room/Apple").transform().SetAsLastSibling(); }},
        {"a new parent",
         [&] { w.Obj("Canvas/Room/Pear").transform().SetParent(&w.Obj("Canvas").transform()); }},
        {"a sprite", [&] { image("Canvas/Room/Apple")->sprite = SpriteRef("AppleCut"); }},
        {"a colour",
         [&] {
             image("Canvas/Room/Apple")->color = Color{1, 0, 0, 1};
         }},
        {"an alpha", [&] { image("Canvas/Room/Apple")->color.a = 0.5f; }},
        {"a fill", [&] { image("Canvas/Room/Apple")->fillAmount = 0.25f; }},
        {"an image hidden", [&] { image("Canvas/Room/Apple")->SetEnabled(false); }},
        {"a text", [&] { w.Obj("Canvas/Label").GetComponent<Text>()->text = "hi"; }},
        {"an object shown", [&] { w.Obj("Canvas/Hidden").SetActive(true); }},
        {"the camera moved",
         [&] {
             w.Obj("Main Camera").transform().SetLocalPosition(Vec3{1, 0, -10});
         }},
        {"the camera zoomed",
         [&] { w.Obj("Main Camera").GetComponent<Camera>()->orthographicSize = 6; }},
    };
    for (const Case& k : cases) {
        k.change();
        EXPECT_EQ(DrawnFrames(w, watch, 5), 1) << k.what;
    }

    // What draws nothing changes unseen: a hidden picture moving, an empty helper turning.
    w.Obj("Canvas/Room/Apple").transform().SetLocalPosition(Vec3{40, 0, 0});
    w.Obj("Canvas/Room/Apple").GetComponent<Image>()->color.r = 0.5f;
    EXPECT_EQ(DrawnFrames(w, watch, 5), 0) << "a hidden picture";

    // The window resized, or exposed.
    EXPECT_EQ(DrawnFrames(w, watch, 3, 1024, 768), 1) << "resized";
    watch.Invalidate();
    EXPECT_EQ(DrawnFrames(w, watch, 3, 1024, 768), 1) << "exposed";
}

TEST(DrawWatch, RunningTweensAndLiveParticlesDrawEveryFrameThenStop) {
    TestWorld w(kScene);
    DrawWatch watch;
    DrawnFrames(w, watch, 2);

    // A half-second move at 60 frames a second: every frame of it draws, then nothing.
    w->GetService<Tweens>()->Move(w.Obj("Canvas/Room/Apple").transform(), Vec2{200, 0}, 0.5f);
    EXPECT_GE(DrawnFrames(w, watch, 40), 29);
    EXPECT_EQ(DrawnFrames(w, watch, 10), 0) << "the tween is over";

    // Three sparks living 0.05 s: drawn while they live, once more when they are gone.
    w.Obj("Canvas/Sparks").GetComponent<ParticleSystem>()->Play();
    const int drawn = DrawnFrames(w, watch, 20);
    EXPECT_GE(drawn, 3);
    EXPECT_LE(drawn, 6);
    EXPECT_EQ(DrawnFrames(w, watch, 10), 0) << "the sparks are gone";
}
