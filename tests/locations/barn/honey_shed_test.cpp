/*
 * Drives a honey shed through its two taps in a small scene built from JSON text. One tap sends
 * three bees to their flowers and back, which raises the level bar; the other drains that level
 * into a jar in the holder. Each test builds a fresh world, taps, steps the simulated clock, then
 * reads fill amounts, sprites, particles and sound requests. The request counts add up over a
 * world's life, so an expected count includes the taps made earlier in the same test.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Image.h"
#include "items/ShelfColliderController.h"
#include "locations/barn/HoneyShedController.h"

using namespace clover;
using namespace clover::test;

namespace {

// A shed with three bees and their flowers, the level bar, the tap's honey and a jar holder.
// `jar`: the holder's child, or "" for an empty holder.
std::string Shed(float level, const std::string& jar) {
    // Flowers stand at x 200, 400 and 600. Bees and flowers are both children of Garden, so their
    // local positions can be compared directly.
    std::string flowers, bees, list, spots;
    for (int i = 0; i < 3; ++i) {
        std::string n = std::to_string(i);
        flowers += std::string(i ? "," : "") + R"({"name": "Flower)" + n + R"(", "position": [)" +
                   std::to_string(200 * (i + 1)) +
                   R"(, 100], "components": [{"type": "Image", "sprite": "Apple"}],
            "children": [{"name": "Burst", "components": [{"type": "ParticleSystem", "playOnAwake": false, "looping": false}]}]})";
        bees += std::string(i ? "," : "") + R"({"name": "Bee)" + n + R"(", "active": false})";
        list += std::string(i ? "," : "") + "\"Canvas/Garden/Bee" + n + "\"";
        spots += std::string(i ? "," : "") + "\"Canvas/Garden/Flower" + n + "\"";
    }
    // The bursts and the honey do not play on awake, so a later IsPlaying shows that the shed
    // started them. An empty `jar` still leaves valid JSON: the holder gets an empty list of
    // children.
    return R"({"objects": [
      {"name": "AudioManager", "prefab": "SoundService"},
      {"name": "Canvas", "scale": 0.01, "components": [{"type": "Canvas"}], "children": [
        {"name": "Bar", "components": [{"type": "Image", "imageType": "Filled", "fillAmount": )" +
           std::to_string(level) + R"(}]},
        {"name": "Honey", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
        {"name": "Holder", "components": [{"type": "ShelfColliderController"}, {"type": "BoxCollider2D"}], "children": [)" +
           jar + R"(]},
        {"name": "Garden", "children": [)" +
           flowers + "," + bees + R"(]},
        {"name": "Shed", "components": [{"type": "HoneyShedController", "honeyFillbar": "Canvas/Bar",
          "bees": [)" +
           list + R"(], "referacnePos": [)" + spots + R"(], "honeyParticles": "Canvas/Honey",
          "honeyJar": "Canvas/Holder", "flowerSprite": "Apple", "fruiteSprite": "Banana"}]}]}]})";
}

// HoneyIn is the item's first child; the drain test reaches it by index because the item's name
// differs between cases.
std::string Jar(const std::string& name, float honey) {
    return R"({"name": ")" + name +
           R"(", "children": [{"name": "HoneyIn", "components": [{"type": "Image", "imageType": "Filled", "fillAmount": )" +
           std::to_string(honey) + "}]}]}";
}

// One frame runs before a test touches the scene, so the times in the tests count from the tap,
// not from loading.
struct ShedFixture {
    explicit ShedFixture(float level = 0, const std::string& jar = "") : w(Shed(level, jar)) {
        w.Frames(1);
    }
    TestWorld w;
    HoneyShedController& shed() {
        return *w.Obj("Canvas/Shed").GetComponent<HoneyShedController>();
    }
    float Level() { return w.Obj("Canvas/Bar").GetComponent<Image>()->fillAmount; }
    GameObject& Bee(int i) { return w.Obj("Canvas/Garden/Bee" + std::to_string(i)); }
    Image& Flower(int i) {
        return *w.Obj("Canvas/Garden/Flower" + std::to_string(i)).GetComponent<Image>();
    }
    int Requests(const char* kind, const char* name) {
        return w->GetService<AudioSystem>()->CountRequests(kind, name);
    }
};

}  // namespace

TEST(HoneyShed, BeesFlyOutOneByOneAndEachBringsATenthHome) {
    ShedFixture f;
    f.shed().ShedClicked();
    EXPECT_TRUE(f.shed().beeCollection);
    EXPECT_EQ(f.Requests("Play", "Bee"), 1);
    f.w.Seconds(0.05f);
    // All three bees show from the start, although bee 2 does not leave until 1 s.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(f.Bee(i).activeSelf()) << i;
    // Bee 2 leaves at 1 s and lands at 2 s: halfway at 1.5 s.
    f.w.Seconds(1.45f);
    // Its flower is at x 600, so halfway is 300. At 600 units a second the slack of 10 allows for
    // a sixtieth of a second of flight.
    EXPECT_NEAR(f.Bee(2).transform().localPosition().x, 300, 10);
    // Tapping during the flight only clicks.
    f.shed().ShedClicked();
    // The flight still holds beeCollection true, so this tap adds a second click sound but no
    // second bee sound.
    EXPECT_EQ(f.Requests("Play", "Bee"), 1);
    EXPECT_EQ(f.Requests("Play", "Clicked"), 2);
    // Bee 0 is home at 7 s, bee 2 at 9 s.
    f.w.Seconds(5.6f);  // 7.1 s
    EXPECT_FALSE(f.Bee(0).activeSelf());
    EXPECT_TRUE(f.Bee(1).activeSelf());
    // Honey is paid on the return home, not at the flower: one bee is back, so the level is one
    // tenth.
    EXPECT_NEAR(f.Level(), 0.1f, 1e-4);
    EXPECT_EQ(f.Flower(0).sprite.name, "Banana");
    EXPECT_TRUE(f.w.Obj("Canvas/Garden/Flower0/Burst").GetComponent<ParticleSystem>()->IsPlaying());
    // One bee home does not end the flight; the flag drops once the last one is in.
    EXPECT_TRUE(f.shed().beeCollection);
    f.w.Seconds(2.0f);  // 9.1 s
    EXPECT_NEAR(f.Level(), 0.3f, 1e-4);
    EXPECT_FALSE(f.shed().beeCollection);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f.Flower(i).sprite.name, "Banana") << i;
    // The next flight turns the fruit back into flowers.
    f.shed().ShedClicked();
    EXPECT_EQ(f.Requests("Play", "Bee"), 2);
    f.w.Seconds(9.1f);
    // The same three flowers swap back from fruit, and three more tenths take the level from 0.3
    // to 0.6.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f.Flower(i).sprite.name, "Apple") << i;
    EXPECT_NEAR(f.Level(), 0.6f, 1e-4);
}

TEST(HoneyShed, TheLevelStopsAtFull) {
    ShedFixture f(0.95f);
    f.shed().ShedClicked();
    // Bee 0's tenth would make 1.05, so the level is already capped here; the two bees still out
    // must not push it further.
    f.w.Seconds(7.1f);
    EXPECT_FLOAT_EQ(f.Level(), 1.0f);
    f.w.Seconds(2.0f);
    EXPECT_FLOAT_EQ(f.Level(), 1.0f);
}

TEST(HoneyShed, TheTapDrainsTheLevelIntoTheJar) {
    // A jar ends at the level held when the tap was opened, not at a sum: a jar at 1 with a level
    // of 0.3 ends at 0.3. Pot has the same HoneyIn child as Jar, so only its name keeps it from
    // being filled.
    struct Case {
        const char* what;
        float level;
        std::string jar;
        float jarAfter;  // -1: no jar to look at
    } cases[] = {
        {"an empty jar fills to the level", 0.4f, Jar("Jar", 0), 0.4f},
        {"a fuller jar comes down to the level", 0.3f, Jar("Jar", 1), 0.3f},
        {"another item in the holder is left alone", 0.4f, Jar("Pot", 0), 0.0f},
        {"no jar: the honey only runs", 0.4f, "", -1},
    };
    for (const Case& c : cases) {
        // A fresh world for each case starts the sound counts at zero, so one Play and one Stop
        // are expected every time.
        ShedFixture f(c.level, c.jar);
        f.shed().ShedTapClicked();
        EXPECT_TRUE(f.w.Obj("Canvas/Honey").GetComponent<ParticleSystem>()->IsPlaying()) << c.what;
        EXPECT_EQ(f.Requests("Play", "Water"), 1) << c.what;
        // Ten seconds per full level.
        f.w.Seconds(c.level * 10 - 0.2f);
        // For a level of 0.4 this looks at 3.8 s and the next check at 4.1 s, on either side of
        // the 4 s drain.
        EXPECT_GT(f.Level(), 0.0f) << c.what;
        f.w.Seconds(0.3f);
        // Compared exactly: the drain must end on zero, with no remainder or negative value left
        // by the frame steps.
        EXPECT_EQ(f.Level(), 0.0f) << c.what;
        EXPECT_FALSE(f.w.Obj("Canvas/Honey").GetComponent<ParticleSystem>()->IsPlaying()) << c.what;
        EXPECT_EQ(f.Requests("Stop", "Water"), 1) << c.what;
        if (c.jarAfter >= 0) {
            GameObject& holder = f.w.Obj("Canvas/Holder");
            EXPECT_NEAR(holder.transform()
                            .GetChild(0)
                            ->GetChild(0)
                            ->gameObject()
                            .GetComponent<Image>()
                            ->fillAmount,
                        c.jarAfter, 1e-4)
                << c.what;
        }
    }
}

TEST(HoneyShed, AnEmptyShedsTapDoesNothing) {
    // The jar starts half full because a drain towards a level of 0 would show as a change in it.
    ShedFixture f(0, Jar("Jar", 0.5f));
    f.shed().ShedTapClicked();
    f.w.Seconds(1);
    EXPECT_EQ(f.Requests("Play", "Water"), 0);
    EXPECT_FALSE(f.w.Obj("Canvas/Honey").GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_FLOAT_EQ(f.w.Obj("Canvas/Holder/Jar/HoneyIn").GetComponent<Image>()->fillAmount, 0.5f);
}

// Tapped again while the honey runs, the tap changes nothing: the jar fills steadily to the level
// it was tapped at, and the stream and its sound last until the level is empty.
TEST(HoneyShed, ASecondTapWhileTheHoneyRunsChangesNothing) {
    ShedFixture f(0.6f, Jar("Jar", 0));
    Image& jar = *f.w.Obj("Canvas/Holder/Jar/HoneyIn").GetComponent<Image>();
    ParticleSystem& stream = *f.w.Obj("Canvas/Honey").GetComponent<ParticleSystem>();
    f.shed().ShedTapClicked();
    // By now the level is down to about 0.4, so a tap that started over would aim the jar at 0.4
    // instead of 0.6.
    f.w.Seconds(2.0f);
    f.shed().ShedTapClicked();
    EXPECT_EQ(f.Requests("Play", "Water"), 1);
    float jarWas = jar.fillAmount, levelWas = f.Level();
    for (int i = 0; i < 40; ++i) {  // to 6 s, the end of the first tap's drain
        f.w.Seconds(0.1f);
        EXPECT_GE(jar.fillAmount, jarWas - 1e-5f) << "the jar's honey never drops";
        EXPECT_LE(f.Level(), levelWas + 1e-5f) << "the level never rises";
        // The level may reach zero within the last step, when the stream and its sound are allowed
        // to stop.
        if (f.Level() > 0) {
            EXPECT_TRUE(stream.IsPlaying()) << "honey runs while the level drains";
            EXPECT_EQ(f.Requests("Stop", "Water"), 0);
        }
        jarWas = jar.fillAmount;
        levelWas = f.Level();
    }
    // A little past 6 s, so that frame rounding cannot leave the drain unfinished.
    f.w.Seconds(0.2f);
    EXPECT_EQ(f.Level(), 0.0f);
    EXPECT_NEAR(jar.fillAmount, 0.6f, 1e-4);
    EXPECT_FALSE(stream.IsPlaying());
    EXPECT_EQ(f.Requests("Stop", "Water"), 1);
}
