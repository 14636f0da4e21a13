/*
 * Plays sprite animations and blinking images in small scenes and checks what is showing as time
 * passes. Helper functions write the scene's objects as JSON, WidgetFixture puts them under a
 * canvas and runs the first frame, and the tests then advance the world's clock and read the Image
 * components. Readings are mostly taken away from the moments of a switch, so small differences in
 * frame timing do not change the result. Later tests drive the components directly to stop,
 * restart or end a run, and read the log for configuration errors.
 */
#include <gtest/gtest.h>

#include "WidgetScene.h"
#include "engine/ui/Image.h"
#include "widgets/BlinkingEffect.h"
#include "widgets/CustumSpriteAnimation.h"

using namespace clover;
using namespace clover::test;

namespace {
// Frames are named after their index: "0", "1", … (names only; nothing is drawn in these tests).
std::string Animated(const std::string& mode, int frames, bool play, float speed = 0.5f) {
    // `mode` is used directly as the name of a JSON field set to true; an empty one sets no mode.
    // Each frame after the first brings its own leading comma, so 0 to 4 frames all give a valid
    // list.
    return R"({"name": "A", "components": [{"type": "Image", "sprite": "Apple"},
        {"type": "CustumSpriteAnimation", "spriteAnimation": [)" +
           std::string(frames >= 1 ? "\"Cup\"" : "") + (frames >= 2 ? ", \"Ball\"" : "") +
           (frames >= 3 ? ", \"Book\"" : "") + (frames >= 4 ? ", \"Cake\"" : "") + "]" +
           (mode.empty() ? "" : ", \"" + mode + "\": true") + R"(, "playAnimation": )" +
           (play ? "true" : "false") + R"(, "spriteSwitchSpeed": )" + std::to_string(speed) + "}]}";
}
// Same order as the list built in Animated, so a position here is the frame's number.
const char* kFrameNames[] = {"Cup", "Ball", "Book", "Cake"};

// The frame shown at each step of `step` seconds, sampled in the middle of the step.
std::string Timeline(WidgetFixture& f, int steps, float step = 0.5f) {
    Image& img = *f.Obj("Canvas/A").GetComponent<Image>();
    std::string out;
    // Moves to the middle of the first step: with 0.5 s steps the readings fall at about 0.25,
    // 0.75 and 1.25 s, well away from the switches.
    f.w.Seconds(step / 2);
    for (int i = 0; i < steps; ++i) {
        std::string name = img.sprite.name;
        int idx = -1;
        for (int k = 0; k < 4; ++k)
            if (name == kFrameNames[k]) idx = k;
        // A sprite that is not one of the four frames, such as the initial "Apple", shows up as
        // "-".
        out += (idx < 0 ? std::string("-") : std::to_string(idx));
        f.w.Seconds(step);
    }
    return out;
}
}  // namespace

TEST(CustumSpriteAnimation, EachModeShowsItsFramesInTime) {
    struct Case {
        std::string mode;
        int frames;
        std::string expected;
    };
    // One digit per half second. Four frames in pingPong go 0 1 2, then 3 3 3, then 2, and start
    // again at 0: a cycle of seven steps. Two frames give 0 1 1, a cycle of three.
    const Case cases[] = {
        {"", 3, "0122222"},  // once: the last frame stays
        {"playSingleTime", 2, "0111"},
        {"loop", 3, "0120120"},
        {"pingPong", 4,
         "012333201233"},  // the far end for three steps, frame 1 skipped on the way back
        {"pingPong", 2, "011011"},
        {"pingPong", 1, "0000"},
    };
    for (const Case& c : cases) {
        WidgetFixture f(Animated(c.mode, c.frames, true));
        EXPECT_EQ(Timeline(f, static_cast<int>(c.expected.size())), c.expected)
            << (c.mode.empty() ? "no mode" : c.mode) << " with " << c.frames << " frames";
    }
}

TEST(CustumSpriteAnimation, StoppedAndRestartedAndNotPlayingAtStart) {
    WidgetFixture f(Animated("loop", 4, false));
    Image& img = *f.Obj("Canvas/A").GetComponent<Image>();
    auto& anim = *f.Obj("Canvas/A").GetComponent<CustumSpriteAnimation>();
    f.w.Seconds(1);
    EXPECT_EQ(img.sprite.name, "Apple") << "nothing shown while playAnimation is false";

    anim.AnimationStatus(true);
    // At 0.5 s per frame, 1.25 s falls within the third frame (1.0 to 1.5 s), "Book".
    f.w.Seconds(1.25f);
    EXPECT_EQ(img.sprite.name, "Book");
    anim.StopCoroutine_Custum();
    f.w.Seconds(2);
    EXPECT_EQ(img.sprite.name, "Book") << "stopped where it was";
    // Stopping ends the run but leaves the flag as it was.
    EXPECT_TRUE(anim.playAnimation);

    anim.AnimationStatus(true);
    // No time passes between the call and this check, so the first frame must be set within the
    // call itself.
    EXPECT_EQ(img.sprite.name, "Cup") << "a restart begins at frame 0";
    f.w.Seconds(0.25f);
    anim.AnimationStatus(true);  // twice in a row: still only one run
    // The second run is now 0.75 s old and shows its second frame. A first run still going would
    // be 1.0 s old and due to switch to "Book".
    f.w.Seconds(0.75f);
    EXPECT_EQ(img.sprite.name, "Ball");
    anim.AnimationStatus(false);
    f.w.Seconds(2);
    EXPECT_EQ(img.sprite.name, "Ball");
}

TEST(CustumSpriteAnimation, TwoModesAreRefusedAndAnEmptyListPlaysNothingWithAnErrorLine) {
    // A asks to play but has no frames; B has a frame but does not ask to play. Both set two
    // modes, so the mode check is seen on its own in B and together with the empty list in A.
    WidgetFixture f(R"({"name": "A", "components": [{"type": "Image", "sprite": "Apple"},
        {"type": "CustumSpriteAnimation", "loop": true, "pingPong": true, "playAnimation": true, "spriteSwitchSpeed": 0.1}]},
        {"name": "B", "components": [{"type": "Image", "sprite": "Apple"},
        {"type": "CustumSpriteAnimation", "spriteAnimation": ["Cup"], "loop": true, "pingPong": true}]})");
    f.w.Seconds(1);
    EXPECT_TRUE(f.w.Logged("Only One type Canbe Activated"));
    auto& b = *f.Obj("Canvas/B").GetComponent<CustumSpriteAnimation>();
    // Refusing means clearing all the mode flags, not choosing one of them.
    EXPECT_FALSE(b.loop || b.pingPong || b.playSingleTime);
    EXPECT_EQ(f.Obj("Canvas/A").GetComponent<Image>()->sprite.name, "Apple");
    EXPECT_TRUE(f.w.Logged("CustumSpriteAnimation on \"A\" has no frames to play"));
    EXPECT_EQ(f.w.Errors(), 3) << "the two modes of each, and A's empty list";
}

namespace {
// The Second object exists in either case; `withSecond` decides whether the effect refers to it,
// and `second` whether its image starts enabled.
std::string Blink(bool withSecond, bool second = true) {
    return std::string(R"({"name": "First", "components": [{"type": "Image"}]},
        {"name": "Second", "components": [{"type": "Image", "enabled": )") +
           (second ? "true" : "false") + R"(}]},
        {"name": "Blink", "components": [{"type": "BlinkingEffect", "first": "Canvas/First")" +
           (withSecond ? R"(, "second": "Canvas/Second")" : "") + R"(, "speed": 0.5}]})";
}
}  // namespace

TEST(BlinkingEffect, OneImageBlinksAPairTakesTurnsAndStoppingHidesBoth) {
    WidgetFixture solo(Blink(false));
    Image& a = *solo.Obj("Canvas/First").GetComponent<Image>();
    std::string seen;
    for (int i = 0; i < 4; ++i) {
        // Read before time advances. The fixture has already run a frame, so the first reading
        // comes after the effect's first step.
        seen += a.enabled() ? 'x' : '.';
        solo.w.Seconds(0.5f);
    }
    EXPECT_EQ(seen, ".x.x") << "hidden at the first step, shown the next";

    WidgetFixture pair(Blink(true, true));
    Image& p1 = *pair.Obj("Canvas/First").GetComponent<Image>();
    Image& p2 = *pair.Obj("Canvas/Second").GetComponent<Image>();
    auto& blink = *pair.Obj("Canvas/Blink").GetComponent<BlinkingEffect>();
    for (int i = 0; i < 5; ++i) {
        // Both images start enabled, so toggling each one would keep them equal. The first step
        // has to set them to opposite states.
        EXPECT_NE(p1.enabled(), p2.enabled()) << "exactly one shows, step " << i;
        pair.w.Seconds(0.5f);
    }
    blink._playEffect = false;
    // Slightly longer than one 0.5 s step, so that a step falls due after the flag is cleared.
    pair.w.Seconds(0.6f);
    EXPECT_FALSE(p1.enabled());
    EXPECT_FALSE(p2.enabled());
    // The pending call is looked up by method name; none may be left, or the effect would keep
    // running after it was stopped.
    EXPECT_FALSE(pair.w->invoker().IsInvoking(blink, "PlayEffect")) << "the chain ended";
}
