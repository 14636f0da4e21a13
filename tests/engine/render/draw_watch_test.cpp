// A window draws only frames in which something drawn changed: a still scene is drawn once, every
// kind of change draws exactly one more picture, what changes off screen draws nothing, and a small
// change draws only the box it touched.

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

// Nothing here moves by itself: the particle system waits for Play and emits only its burst of
// three, so a frame that draws must come from a change a test made.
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
        // Changed is asked once after each frame, and its true counts as 1. The watch belongs to
        // the caller and remembers the last picture between calls, so a later call counts only
        // what is new since the earlier one.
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
    // The cases run in this order on one scene and build on each other. Apple must go last while
    // Pear is still its sibling; if Pear left Room first, Apple would be the only child and the
    // order would not change. The sprite, colour, alpha and fill changes must come before Apple is
    // hidden, since afterwards they would draw nothing.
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
        // Five frames for one change check two things: that the change is noticed, and that the
        // frames after it are still again.
        EXPECT_EQ(DrawnFrames(w, watch, 5), 1) << k.what;
    }

    // What draws nothing changes unseen: a hidden picture moving, an empty helper turning.
    w.Obj("Canvas/Room/Apple").transform().SetLocalPosition(Vec3{40, 0, 0});
    // Apple's Image has been disabled since the "an image hidden" case, so neither its move nor
    // its new colour can show.
    w.Obj("Canvas/Room/Apple").GetComponent<Image>()->color.r = 0.5f;
    EXPECT_EQ(DrawnFrames(w, watch, 5), 0) << "a hidden picture";

    // The window resized, or exposed.
    EXPECT_EQ(DrawnFrames(w, watch, 3, 1024, 768), 1) << "resized";
    // The size stays at 1024 by 768 and the scene is untouched, so the one draw that follows can
    // come only from this call.
    watch.Invalidate();
    EXPECT_EQ(DrawnFrames(w, watch, 3, 1024, 768), 1) << "exposed";
}

TEST(DrawWatch, RunningTweensAndLiveParticlesDrawEveryFrameThenStop) {
    TestWorld w(kScene);
    DrawWatch watch;
    // Uses up the first draw, so that the counts below hold only what the test itself causes.
    DrawnFrames(w, watch, 2);

    // A half-second move at 60 frames a second: every frame of it draws, then nothing.
    w->GetService<Tweens>()->Move(w.Obj("Canvas/Room/Apple").transform(), Vec2{3, 0}, 0.5f);
    // Half a second is 30 frames; asking for 29 leaves one frame of slack at the ends. Running 40
    // gives the tween time to finish before the next check expects stillness.
    EXPECT_GE(DrawnFrames(w, watch, 40), 29);
    EXPECT_EQ(DrawnFrames(w, watch, 10), 0) << "the tween is over";

    // Three sparks living 0.05 s: drawn while they live, once more when they are gone.
    w.Obj("Canvas/Sparks").GetComponent<ParticleSystem>()->Play();
    const int drawn = DrawnFrames(w, watch, 20);
    // 0.05 s is 3 frames at 60 a second. The upper bound leaves room for the start and for the
    // closing frame that clears the sparks, yet still fails if drawing goes on through all 20
    // frames.
    EXPECT_GE(drawn, 3);
    EXPECT_LE(drawn, 6);
    EXPECT_EQ(DrawnFrames(w, watch, 10), 0) << "the sparks are gone";
}

TEST(DrawWatch, WhatChangesOffScreenDrawsNothing) {
    TestWorld w(kScene);
    DrawWatch watch;
    DrawnFrames(w, watch, 2);
    Transform& apple = w.Obj("Canvas/Room/Apple").transform();

    // With 100 pixels to a unit the 1920 pixel view reaches 9.6 units to each side, so x = 30 and
    // x = 31 are both well outside it.
    apple.SetPosition(Vec3{30, 0, 0});  // a room away: the picture loses the apple once
    EXPECT_EQ(DrawnFrames(w, watch, 3), 1);
    apple.SetPosition(Vec3{31, 0, 0});
    w.Obj("Canvas/Room/Apple").GetComponent<Image>()->color = Color{0, 1, 0, 1};
    EXPECT_EQ(DrawnFrames(w, watch, 3), 0) << "moved and recoloured off screen";

    // Sparks flying in the other room.
    w.Obj("Canvas/Sparks").transform().SetPosition(Vec3{-40, 0, 0});
    // Moving the emitter is only setup, so its count is ignored; these frames settle the watch
    // before the sparks start.
    DrawnFrames(w, watch, 2);
    w.Obj("Canvas/Sparks").GetComponent<ParticleSystem>()->Play();
    EXPECT_EQ(DrawnFrames(w, watch, 20), 0) << "live particles off screen";

    apple.SetPosition(Vec3{0, 0, 0});  // back in view
    // The colour set while Apple was out of view first shows here, together with its return, and
    // both make a single draw.
    EXPECT_EQ(DrawnFrames(w, watch, 3), 1);
}

TEST(DrawWatch, ASmallChangeDrawsOnlyTheBoxItTouched) {
    TestWorld w(kScene);
    DrawWatch watch;
    DrawnFrames(w, watch, 2);
    Transform& apple = w.Obj("Canvas/Room/Apple").transform();
    // Half the view height is 5.4 units, so 1080 / 10.8 gives 100 pixels to a unit.
    const float ppu = 1080 / (2 * 5.4f);
    // World y grows upwards and pixel y downwards, hence the minus: the point (1, 0.5) lands at
    // pixel (1060, 490) with the camera at the origin.
    auto onScreen = [&](Vec3 p) { return Vec2{960 + p.x * ppu, 540 - p.y * ppu}; };

    // Taken before the move, as a copy, because the old place has to be checked after the
    // transform has changed.
    const Vec3 from = apple.position();
    const Vec3 to = from + Vec3{1, 0.5f, 0};
    apple.SetPosition(to);
    w.Frames(1);
    // Look reports the damage and also takes the present picture as the new base, so it is called
    // once for each change and the result kept; a second call finds nothing, as the end of this
    // part checks.
    DrawWatch::Damage d = watch.Look(w.world(), 1920, 1080);
    ASSERT_TRUE(d.any);
    EXPECT_FALSE(d.whole);
    for (Vec3 p : {from, to}) {  // the old place and the new are both drawn again
        const Vec2 px = onScreen(p);
        const DrawWatch::PixelBox box = d.bounds();
        EXPECT_LT(box.x0, px.x);
        EXPECT_GT(box.x1, px.x);
        EXPECT_LT(box.y0, px.y);
        EXPECT_GT(box.y1, px.y);
    }
    // The move is only 100 pixels across and 50 up, so the damage must stay under a tenth of the
    // picture, 207360 pixels. This catches a report that covers both places simply by being huge.
    EXPECT_LT(d.area(), 1920 * 1080 / 10);
    EXPECT_FALSE(watch.Look(w.world(), 1920, 1080).any) << "and then nothing";

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // These changes can't be held to one object's box. A new background, for instance, shows
    // wherever no picture covers it.
    const Case wholes[] = {
        {"the draw order changed", [&] { apple.SetAsLastSibling(); }},
        {"invalidated", [&] { watch.Invalidate(); }},
        {"a new background",
         [&] {
             w.Obj("Main Camera").GetComponent<Camera>()->backgroundColor = Color{1, 1, 1, 1};
         }},
    };
    for (const Case& k : wholes) {
        k.change();
        w.Frames(1);
        // Each Look also clears the damage of its case, so a whole redraw reported here belongs to
        // this change and not to the one before.
        EXPECT_TRUE(watch.Look(w.world(), 1920, 1080).whole) << k.what;
    }
}
