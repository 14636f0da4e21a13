/*
 * Exercises HomeInterior in a small scene assembled from JSON text, with two stoves, two pans and
 * one of each other appliance. Most tests call the click methods directly. The piano is tapped
 * through the pointer because its button being switched off is part of the behaviour, and the pans
 * are dragged. Results are read from particle systems, image alpha, rotations and the audio
 * service, usually after a frame or a short wait that lets fades and sounds catch up. The object
 * names in the scene text and the paths given to HomeInterior have to agree, as the two are tied
 * together only by these strings.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Image.h"
#include "items/ItemScene.h"
#include "locations/home/HomeInterior.h"
#include "widgets/MyButton.h"

using namespace clover;
using namespace clover::test;

namespace {
// With playOnAwake off, an effect seen playing was started by the code under test and not by
// loading the scene.
const std::string kFx = R"({"type": "ParticleSystem", "playOnAwake": false})";

// The index becomes part of the object's name, so Stove(1, 300) yields Canvas/Stove1, the name
// that the lists in kHome use. The flame starts at alpha 0, which is how an unlit stove looks.
std::string Stove(int i, float x) {
    const std::string n = std::to_string(i);
    return R"({"name": "Stove)" + n + R"(", "position": [)" + std::to_string(x) +
           R"(, 0], "children": [
        {"name": "Flame", "components": [{"type": "Image", "color": [1, 1, 1, 0]}]},
        {"name": "Knob", "position": [0, -100]},
        {"name": "Smoke", "components": [)" +
           kFx + R"(]},
        {"name": "PanPoint", "layer": 2, "position": [0, 80], "components": [{"type": "CookingHandler"},
            {"type": "BoxCollider2D", "size": [220, 120], "isTrigger": true}]}]})";
}

// A pan whose first child is its food, hidden until it cooks.
std::string Pan(const std::string& name, float x) {
    // The food starts at alpha 0, so cooking can be read from that one value. Its place as first
    // child matters and should be kept if children are added.
    return R"({"name": ")" + name + R"(", "layer": 9, "position": [)" + std::to_string(x) +
           R"(, -300], "size": [160, 120], "components": [{"type": "Image"}, {"type": "Body2D", "gravityScale": 0},
           {"type": "BoxCollider2D", "size": [160, 120], "isTrigger": true}, {"type": "GroundDetect", "canCookOnStove": true}],
           "children": [{"name": "Food", "components": [{"type": "Image", "color": [1, 1, 1, 0]}]}]})";
}

// A stove's number is its position in stoveFire, stoveBtn, panPoints and stoveSmoke alike, so the
// four lists must keep the same order: StoveClicked(1) uses the second entry of each. The text is
// a run of sibling objects without enclosing brackets, ready to be joined to the stoves with
// commas. The piano's button finds its handler by the string PianaoBtnClicked, so renaming that
// method means changing it here too.
const std::string kHome = R"({"name": "Home", "components": [{"type": "HomeInterior",
    "exuastFan": "Canvas/Fan", "clockBigNiddle": "Canvas/Clock/Big", "clockSmallNiddle": "Canvas/Clock/Small",
    "lcd": "Canvas/Tv", "fireParent": "Canvas/Fire", "pianaoBtn": "Canvas/Piano",
    "stoveFire": ["Canvas/Stove0/Flame", "Canvas/Stove1/Flame"], "stoveBtn": ["Canvas/Stove0/Knob", "Canvas/Stove1/Knob"],
    "panPoints": ["Canvas/Stove0/PanPoint", "Canvas/Stove1/PanPoint"], "stoveSmoke": ["Canvas/Stove0/Smoke", "Canvas/Stove1/Smoke"],
    "pianaoParticle": "Canvas/Piano/Notes", "tapWater": "Canvas/Tap", "bathTapWater": "Canvas/BathTap"}]},
    {"name": "Fan"},
    {"name": "Clock", "children": [{"name": "Big"}, {"name": "Small"}]},
    {"name": "Tv", "children": [{"name": "Picture", "components": [{"type": "Image", "enabled": false}]},
                                {"name": "Glow", "components": [{"type": "Image", "enabled": false}]}]},
    {"name": "Fire", "children": [{"name": "Flames", "components": [)" +
                          kFx + R"(]}, {"name": "Sparks", "components": [)" + kFx + R"(]}]},
    {"name": "Piano", "position": [600, 300], "components": [{"type": "BoxCollider2D", "size": [200, 200], "isTrigger": true},
        {"type": "MyButton", "targetObject": "Canvas/Home", "methodName": "PianaoBtnClicked"}],
        "children": [{"name": "Notes", "components": [)" +
                          kFx + R"(]}]},
    {"name": "Tap", "components": [)" +
                          kFx + R"(]},
    {"name": "BathTap", "components": [)" +
                          kFx + R"(]})";

// Stove 0 stands at -300 and stove 1 at 300, with the pans starting further out at -600 and 600,
// so neither pan begins over a stove.
struct HomeFixture : ItemFixture {
    HomeFixture()
        : ItemFixture(ItemScene(Pan("Pan", -600) + "," + Pan("Pot", 600),
                                kHome + "," + Stove(0, -300) + "," + Stove(1, 300))) {}
    HomeInterior& home() { return *Obj("Canvas/Home").GetComponent<HomeInterior>(); }
    ParticleSystem& Fx(const std::string& path) {
        return *Obj(path).GetComponent<ParticleSystem>();
    }
    Image& Img(const std::string& path) { return *Obj(path).GetComponent<Image>(); }
    // Counts the requests made so far, so the number does not fall when a sound ends. Use it to
    // tell whether something was started again.
    int Count(const char* kind, const char* sound) {
        return w->GetService<AudioSystem>()->CountRequests(kind, sound);
    }
    // Asks the audio backend what is playing at this moment, which a request count cannot tell.
    bool Sounding(const std::string& sound) {
        auto playing = w->GetService<AudioSystem>()->backend().Playing();
        return std::find(playing.begin(), playing.end(), sound) != playing.end();
    }
};
}  // namespace

TEST(HomeInterior, EachApplianceSwitchesOnAndOffWithItsSound) {
    HomeFixture f;
    HomeInterior& h = f.home();
    struct Case {
        const char* name;
        void (HomeInterior::*click)();
        const char* sound;
        std::function<bool()> on;
    };
    // Each row holds the method to click, its sound and a way to read the on state. The same click
    // is sent twice, so every appliance is off again when its row ends, and the fan and clock
    // checks further down start from rest.
    const Case cases[] = {
        {"fan", &HomeInterior::ExuastFanClicked, "ExahustFan", [&] { return h.startExuast; }},
        {"clock", &HomeInterior::ClockBtnClicked, "Clock", [&] { return h.clockWorking; }},
        {"fire", &HomeInterior::ActivateFire, "FireBurining",
         [&] {
             return f.Fx("Canvas/Fire/Flames").IsPlaying() &&
                    f.Fx("Canvas/Fire/Sparks").IsPlaying();
         }},
        {"tap", &HomeInterior::TapButtonClicked, "Water",
         [&] { return f.Fx("Canvas/Tap").IsPlaying(); }},
    };
    for (const Case& c : cases) {
        (h.*c.click)();
        // The sound is looked up only after a frame has passed since the click.
        f.w.Frames(1);
        EXPECT_TRUE(c.on()) << c.name << " on";
        EXPECT_TRUE(f.Sounding(c.sound)) << c.name;
        (h.*c.click)();
        f.w.Frames(1);
        EXPECT_FALSE(c.on()) << c.name << " off";
        EXPECT_FALSE(f.Sounding(c.sound)) << c.name;
    }

    // Fan and clock hands turn clockwise while on, at per-second speeds.
    h.ExuastFanClicked();
    h.ClockBtnClicked();
    f.w.Seconds(1.0f);
    // Negative angles are clockwise and are not wrapped, so the fan reads -240 and not 120. Each
    // tolerance is about 3 to 4 percent of the turn, such as 8 of 240, which leaves room for a
    // frame more or less.
    EXPECT_NEAR(f.Obj("Canvas/Fan").transform().localRotationZ(), -240, 8);
    EXPECT_NEAR(f.Obj("Canvas/Clock/Big").transform().localRotationZ(), -180, 6);
    EXPECT_NEAR(f.Obj("Canvas/Clock/Small").transform().localRotationZ(), -15, 0.6f);

    // The television shows its pictures and says "TV" both ways.
    h.LcdBtnClicked();
    EXPECT_TRUE(f.Img("Canvas/Tv/Picture").enabled() && f.Img("Canvas/Tv/Glow").enabled());
    f.w.Seconds(3);  // the jingle is over
    h.LcdBtnClicked();
    EXPECT_FALSE(f.Img("Canvas/Tv/Picture").enabled() || f.Img("Canvas/Tv/Glow").enabled());
    EXPECT_EQ(f.Count("Play", "TV"), 2);
}

TEST(HomeInterior, BothTapsShareTheirSound) {
    HomeFixture f;
    HomeInterior& h = f.home();
    h.TapButtonClicked();
    h.BathTapButtonClicked();
    f.w.Frames(1);
    EXPECT_EQ(f.Count("Play", "Water"), 1) << "not restarted by the second tap";
    // The taps keep no count of how many are running: closing the kitchen tap stops the shared
    // sound while the bath water still flows.
    h.TapButtonClicked();
    f.w.Frames(1);
    EXPECT_TRUE(f.Fx("Canvas/BathTap").IsPlaying());
    EXPECT_FALSE(f.Sounding("Water")) << "turning one tap off silences both";
}

TEST(HomeInterior, ThePianoPlaysFiveSecondsAndTakesNoTapMeanwhile) {
    HomeFixture f;
    Vec2 piano = f.WorldOf("Canvas/Piano");
    // Press and release each get a frame of their own, so the input is seen as two separate
    // events.
    auto tap = [&] {
        f.pointer->Press(piano);
        f.w.Frames(1);
        f.pointer->Release(piano);
        f.w.Frames(1);
    };
    tap();
    EXPECT_TRUE(f.Fx("Canvas/Piano/Notes").IsPlaying());
    // The disabled button is what keeps further taps out while the notes play.
    EXPECT_FALSE(f.Obj("Canvas/Piano").GetComponent<MyButton>()->enabled());
    f.w.Seconds(2);
    tap();
    EXPECT_EQ(f.Count("Play", "Piano"), 1);
    // The stop is a delayed call looked up by method name, and it is still pending after the
    // ignored tap.
    EXPECT_TRUE(f.w->invoker().IsInvoking(f.home(), "StopPianao"));
    // With the 2 s above this passes the 5 s mark counted from the first tap. Had the second tap
    // restarted the time, the piano would still be playing here.
    f.w.Seconds(3.1f);
    EXPECT_FALSE(f.Fx("Canvas/Piano/Notes").IsPlaying());
    EXPECT_FALSE(f.Sounding("Piano"));
    tap();
    EXPECT_EQ(f.Count("Play", "Piano"), 2) << "the control works again";
}

TEST(HomeInterior, AStoveLightsTurnsItsKnobSmokesAndASecondClickInTheFadeTurnsItOff) {
    HomeFixture f;
    HomeInterior& h = f.home();
    h.StoveClicked(1);
    f.w.Seconds(0.4f);
    EXPECT_FLOAT_EQ(f.Img("Canvas/Stove1/Flame").color.a, 1);
    EXPECT_NEAR(f.Obj("Canvas/Stove1/Knob").transform().localRotationZ(), -90, 1e-3);
    EXPECT_TRUE(f.Fx("Canvas/Stove1/Smoke").IsPlaying());
    EXPECT_FLOAT_EQ(f.Img("Canvas/Stove0/Flame").color.a, 0) << "the other stove stays off";
    EXPECT_EQ(f.Count("Play", "StoveKnob"), 1);

    // The stove was lit, so this click turns it off and the next sequence starts from a dark flame
    // and an unturned knob.
    h.StoveClicked(1);
    f.w.Seconds(0.4f);
    h.StoveClicked(1);  // on again, and at once off during its fade-in
    // Two frames are far less than the 0.4 s allowed for a fade, so the next click arrives while
    // the flame is still coming up. The stove must go by its switched state and not by how bright
    // the flame is.
    f.w.Frames(2);
    h.StoveClicked(1);
    f.w.Seconds(0.4f);
    EXPECT_FLOAT_EQ(f.Img("Canvas/Stove1/Flame").color.a, 0);
    EXPECT_NEAR(f.Obj("Canvas/Stove1/Knob").transform().localRotationZ(), 0, 1e-3);
    EXPECT_FALSE(f.Fx("Canvas/Stove1/Smoke").IsPlaying());

    h.StoveClicked(5);
    // Only stoves 0 and 1 exist. The bad index is logged and the test carries on, and a total of
    // exactly 1 also shows that the clicks before it logged nothing.
    EXPECT_EQ(f.w.Errors(), 1) << "a stove that is not there is a data fault";
}

TEST(HomeInterior, APanGoesOntoAFreeStoveAndCooksWhenItIsLit) {
    HomeFixture f;
    HomeInterior& h = f.home();
    // Taken before the drag and used after it: the image stays the same object when the pan moves
    // under the stove, although its path changes.
    Image& panFood = f.Img("Canvas/Items/Pan/Food");
    // Unlit stove: the pan stands on it, its food hidden until the stove is lit.
    f.Drag("Canvas/Items/Pan", f.WorldOf("Canvas/Stove0/PanPoint") + Vec2{0.3f, 0.4f});
    f.w.Seconds(0.6f);
    ASSERT_NE(f.w->Find("Canvas/Stove0/PanPoint/Pan"), nullptr);
    Transform& pan = f.Obj("Canvas/Stove0/PanPoint/Pan").transform();
    // The pan was let go 0.3 to the side and 0.4 above the point, so a local position of zero
    // shows that it was drawn to the centre.
    EXPECT_NEAR(pan.localPosition().x, 0, 1e-3);
    EXPECT_NEAR(pan.localPosition().y, 0, 1e-3);
    EXPECT_FLOAT_EQ(panFood.color.a, 0);
    h.StoveClicked(0);
    f.w.Seconds(1.1f);
    EXPECT_FLOAT_EQ(panFood.color.a, 1);
    h.StoveClicked(0);
    f.w.Seconds(0.5f);
    EXPECT_FLOAT_EQ(panFood.color.a, 1) << "cooked food stays";

    // Lit stove: the pot's food shows once it stands there.
    h.StoveClicked(1);
    // The flame is fully up before the pot arrives, which makes this the reverse of the case
    // above, where the pan came first and the fire second.
    f.w.Seconds(0.4f);
    f.Drag("Canvas/Items/Pot", f.WorldOf("Canvas/Stove1/PanPoint"));
    // One wait covers both the pot settling on the stove and its food fading in.
    f.w.Seconds(1.6f);
    ASSERT_NE(f.w->Find("Canvas/Stove1/PanPoint/Pot"), nullptr);
    EXPECT_FLOAT_EQ(f.Img("Canvas/Stove1/PanPoint/Pot/Food").color.a, 1);
}

TEST(HomeInterior, ABusyStoveRefusesASecondPanAndItFallsToTheFloor) {
    HomeFixture f;
    f.Drag("Canvas/Items/Pan", f.WorldOf("Canvas/Stove0/PanPoint"));
    f.w.Seconds(0.6f);
    f.Drag("Canvas/Items/Pot", f.WorldOf("Canvas/Stove0/PanPoint"));
    f.w.Seconds(2.0f);
    // The single child is the first pan; a pot that had been accepted would make it two.
    EXPECT_EQ(f.Obj("Canvas/Stove0/PanPoint").transform().childCount(), 1);
    ASSERT_NE(f.w->Find("Canvas/Items/Pot"), nullptr);
    EXPECT_TRUE(f.Ground("Canvas/Items/Pot").isGrounded);
    // The pot was let go at the height of the pan point, above the middle of the scene, so a y
    // below -2 shows that it really fell and did not stay hanging there.
    EXPECT_LT(f.WorldOf("Canvas/Items/Pot").y, -2.0f) << "down in the ground band";
}
