/*
 * Calls the farm yard controller's click handlers directly and checks what they change in the
 * scene: the lamp, the crow scarer's dance and the fitted tractor part. A second test makes no
 * clicks and only lets time pass, to see the controller sort a free item into the draw order. Both
 * build their yard from JSON text, and the first adds the controls and the settings that point to
 * them.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/ui/Image.h"
#include "locations/farm/FarmScene.h"
#include "locations/farm/FarmingView.h"

using namespace clover;
using namespace clover::test;

namespace {
// The lamp's glow (off), the switch's off look, the crow scarer with its looping dance and three
// tractor parts, the plough showing.
const std::string kControls =
    R"({"name": "Glow", "components": [{"type": "Image", "enabled": false}]},
    {"name": "SwitchOff", "components": [{"type": "Image"}]},
    {"name": "Crow", "components": [{"type": "Animation", "clip": "CrowScarer", "playAutomatically": false}],
     "children": [{"name": "Arms"}, {"name": "Crow"}]},
    {"name": "Plough"}, {"name": "Trailer", "active": false}, {"name": "Sprayer", "active": false})";
// These settings are appended inside the controller's JSON object, so they carry no braces or
// leading comma. The order of tracterParts gives the click index: 0 Plough, 1 Trailer, 2 Sprayer.
const std::string kYard =
    R"("lightGlow": "Canvas/Glow", "switchImage": "Canvas/SwitchOff", "crowScearer": "Canvas/Crow",
    "tracterParts": ["Canvas/Plough", "Canvas/Trailer", "Canvas/Sprayer"])";
}  // namespace

TEST(FarmingView, TheLampTheCrowScarerAndTheTractorPartsSwitch) {
    ItemFixture f(FarmScene("", kControls, kYard));
    FarmingView& yard = *f.Obj("Manager").GetComponent<FarmingView>();
    Image& glow = *f.Obj("Canvas/Glow").GetComponent<Image>();
    Image& off = *f.Obj("Canvas/SwitchOff").GetComponent<Image>();
    yard.LightSwitchClicked();
    EXPECT_TRUE(glow.enabled());
    // The off look is hidden through its alpha, while the glow is switched by its enabled flag.
    EXPECT_EQ(off.color.a, 0) << "the on look shows";
    EXPECT_EQ(Requests(f, "Play", "Switch"), 1);
    yard.LightSwitchClicked();
    EXPECT_FALSE(glow.enabled());
    EXPECT_EQ(off.color.a, 1);

    Animation& crow = *f.Obj("Canvas/Crow").GetComponent<Animation>();
    Transform& bird = f.Obj("Canvas/Crow/Crow").transform();
    yard.CrowScearerClicked();
    f.w.Seconds(0.9f);  // the crow is up in the air, the arms swing
    EXPECT_TRUE(crow.IsPlaying());
    EXPECT_GT(bird.localPosition().y, 300);
    yard.CrowScearerClicked();
    EXPECT_FALSE(crow.IsPlaying());
    // Stopping must also restore the pose, so a few frames run before it is read. The scene text
    // gives the bird no position, so 60 and 200 are not simply its starting values.
    f.w.Frames(2);
    EXPECT_EQ(bird.localPosition().x, 60) << "the crow is back on the hat, not left in the air";
    EXPECT_EQ(bird.localPosition().y, 200);
    EXPECT_EQ(f.Obj("Canvas/Crow/Arms").transform().localEulerAngles().z, 0);

    // The plough shows at first, so index 1 comes first to force a change. Index 7 is outside the
    // list of three and hides them all: its empty name matches no part.
    struct Case {
        int index;
        const char* shown;
    } cases[] = {{1, "Trailer"}, {2, "Sprayer"}, {0, "Plough"}, {7, ""}};
    for (const Case& c : cases) {
        yard.TracterPartsClicked(c.index);
        for (const char* part : {"Plough", "Trailer", "Sprayer"})
            EXPECT_EQ(f.Obj(std::string("Canvas/") + part).activeSelf(),
                      std::string(part) == c.shown)
                << "index " << c.index << " " << part;
    }
    EXPECT_GE(Requests(f, "Play", "Clicked"), 1);
}

TEST(FarmingView, HalfASecondInTheSecondFreeItemIsSortedIntoTheDrawOrder) {
    // The second item stands highest: once sorted it is drawn behind the others, first.
    ItemFixture f(FarmScene(FarmItem("Ball", -300, -250) + "," + FarmItem("Cup", 0, -210) + "," +
                            FarmItem("Pot", 300, -300)));
    // Checked on both sides of the half second: nothing has moved at 0.3 s, and the order has
    // changed by 0.6 s.
    f.w.Seconds(0.3f);
    EXPECT_EQ(f.ChildNames("Canvas/Items"), "Ball,Cup,Pot");
    f.w.Seconds(0.3f);
    // Cup at -210 is higher than Ball at -250 and Pot at -300. Those two were already in order, so
    // moving Cup alone gives this result.
    EXPECT_EQ(f.ChildNames("Canvas/Items"), "Cup,Ball,Pot");
    EXPECT_EQ(f.drag().recenetDropObject.Get(), &f.Obj("Canvas/Items/Cup"));
}
