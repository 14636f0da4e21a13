// The real house scene: what its data must hold and what each of its controls does when tapped.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "e2e/ItemInvariant.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/ui/Image.h"
#include "items/DragAndDropBrimlo.h"
#include "items/GroundDetect.h"
#include "locations/home/HomeInterior.h"
#include "widgets/MyButton.h"

using namespace clover;
using namespace clover::test;

namespace {
// Ends in a slash so that a control's name can be appended directly, as in kHome + "Lamp". Objects
// outside the scrolled content, such as the character panel, need their full path instead.
const std::string kHome = "Canvas/Scroll View/Content/";

struct House {
    House() {
        w->log().SetTraceOn(false);
        EXPECT_TRUE(w->LoadSceneNow("house").ok);
        pointer = &w->GetService<Input>()->UseSource<ScriptedPointer>();
        w.Frames(2);
    }
    TestWorld w;
    ScriptedPointer* pointer = nullptr;

    void Tap(const std::string& path) {
        Vec2 at = w.Obj(kHome + path).transform().position().xy();
        pointer->Press(at);
        w.Frames(1);
        pointer->Release(at);
        w.Frames(1);
    }
    // Presses on `item`, glides it to `to` (world units) and lets go.
    void Drag(GameObject& item, Vec2 to) {
        w.Glide(*pointer, item.transform().position().xy(), to);
        pointer->Release(to);
        w.Frames(1);
    }
    int Played(const std::string& sound) {
        return w->GetService<AudioSystem>()->CountRequests("Play", sound);
    }
};
}  // namespace

TEST(HouseScene, EveryDraggableIsFingerSizedAndOnlyItemsCanBePicked) {
    House h;
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // names of the offending objects.
    EXPECT_EQ(SmallPickAreas(h.w.world()), std::vector<std::string>{});
    EXPECT_EQ(PickableNonItems(h.w.world()), std::vector<std::string>{})
        << "controls and spots are tagged never-picked or on the skipped layer";
    for (MyButton* b : h.w->FindObjectsOfType<MyButton>()) {
        const std::string path = h.w->PathOf(&b->gameObject());
        const Collider2D* c = b->GetComponent<Collider2D>();
        ASSERT_NE(c, nullptr) << path << " cannot be tapped without a collider";
        // The collider box is in world units and the limit is in reference pixels, hence the
        // conversion. The smaller side decides, so a long thin control fails, and 119.5 leaves
        // half a pixel for rounding below 120.
        const Vec2 size = BoxOf(*c).Size() * ReferencePixelsPerWorldUnit(h.w.world());
        EXPECT_GE(std::min(size.x, size.y), 119.5f) << path;
        ASSERT_TRUE(b->targetObject) << path;
        // A button names its method as text, which the compiler cannot check. Each component on
        // the target is asked for an operation of that name, and one taker is enough.
        int takers = 0;
        for (const auto& comp : b->targetObject->components())
            takers += comp->type().FindOperation(b->methodName) != nullptr;
        EXPECT_GT(takers, 0) << path << ": nothing takes " << b->methodName;
    }
}

TEST(HouseScene, FreeItemsStartInDrawOrderAndBedsAreUnscaled) {
    House h;
    // Neighbours are compared, which is enough to order the whole list from highest to lowest.
    // Equal heights pass, and so does a list with fewer than two items.
    const Transform& items = h.w.Obj(kHome + "Items").transform();
    for (int i = 1; i < items.childCount(); ++i)
        EXPECT_GE(items.GetChild(i - 1)->localPosition().y, items.GetChild(i)->localPosition().y)
            << items.GetChild(i)->gameObject().name() << " is drawn over something lower than it";
    // The walk goes from the spot up to the root. With 1 at each level and 0.01 at the canvas,
    // whatever lies in a bed keeps the size it has elsewhere on the canvas.
    for (const char* bed : {"Bed", "BedKid"})
        for (const Transform* t = &h.w.Obj(kHome + bed + "/BedSpot").transform(); t;
             t = t->parent())
            EXPECT_FLOAT_EQ(t->localScale().x, t->gameObject().name() == "Canvas" ? 0.01f : 1.0f)
                << bed << ": " << t->gameObject().name();
}

// Every control a child can tap answers with its sound and a pulse; the bathroom's behind its door.
TEST(HouseScene, EveryControlAnswersATapWithItsSound) {
    House h;
    struct Case {
        const char* control;
        const char* sound;
    };
    const Case cases[] = {
        {"Clock", "Clock"},
        {"Lamp", "Switch"},
        {"Television", "TV"},
        {"Piano", "Piano"},
        {"Fireplace", "FireBurining"},
        {"FridgeDoorOpen", "FridgeClose"},
        {"KitchenTap", "Water"},
        {"Stove/Knob0", "StoveKnob"},
        {"Aquarium/Fish0/Body", "FishZip"},
        {"BathroomSink", "Splash"},
        {"BathMirror", "SunChime"},
        {"CurtainCat", "Meow"},
        {"ExhaustFan", "ExahustFan"},
        {"BathroomDoorClosed", "BathroomDoorOpen"},
        {"Shower", "Shower"},
        {"Duck", "Duck"},
    };
    for (const Case& c : cases) {
        const int before = h.Played(c.sound);
        Transform& t = h.w.Obj(kHome + c.control).transform();
        h.Tap(c.control);
        EXPECT_GT(h.Played(c.sound), before) << c.control;
        // A control the tap hid (a door picture) or rested (the piano, whose notes fly) does not
        // pulse.
        if (const MyButton* b = t.gameObject().GetComponent<MyButton>();
            b && b->isActiveAndEnabled()) {
            EXPECT_FLOAT_EQ(t.localScale().x, 1.1f) << c.control << " pulses";
        }
        h.w.Seconds(3);
        EXPECT_FLOAT_EQ(t.localScale().x, 1.0f) << c.control;
    }
    // What the taps switched on.
    HomeInterior& home = *h.w->FindObjectOfType<HomeInterior>();
    EXPECT_TRUE(home.clockWorking);
    EXPECT_TRUE(home.startExuast);
    EXPECT_TRUE(home.IsStoveOn(0));
    EXPECT_TRUE(h.w.Obj(kHome + "Television/Screen/Lit").GetComponent<Image>()->enabled());
    EXPECT_TRUE(h.w.Obj(kHome + "LampGlow").GetComponent<Image>()->enabled());
    EXPECT_TRUE(h.w.Obj(kHome + "FridgeDoorClosed").activeSelf());
    EXPECT_TRUE(h.w.Obj(kHome + "BathroomDoorOpen").activeSelf());
    EXPECT_FLOAT_EQ(h.w.Obj(kHome + "Stove/PanPoint0/Pan/Food").GetComponent<Image>()->color.a, 1)
        << "the pan on the lit stove cooks";
    // The bath tap shares the kitchen tap's sound: turning it on while that runs starts nothing
    // new.
    const int water = h.Played("Water");
    h.Tap("BathTap");
    EXPECT_TRUE(h.w.Obj(kHome + "BathTap/Water").GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_EQ(h.Played("Water"), water);
    EXPECT_EQ(h.w.Errors(), 0);
}

TEST(HouseScene, TheCharacterPanelLeavesTheTravelButtonsAndTheIconClear) {
    House h;
    // Corners 0 and 2 lie diagonally opposite, so the two of them span the image's box.
    auto rect = [&](const std::string& path) {
        auto c = h.w.Obj(path).GetComponent<Image>()->WorldCorners();
        return WorldBox{c[0], c[2]};
    };
    const WorldBox panel = rect("Canvas/CharacterPanel");
    for (const char* b : {"Canvas/HomeButton", "Canvas/BusStopButton", "Canvas/CharacterIcon"})
        EXPECT_FALSE(panel.Touches(rect(b), 0)) << b;
}

// A finger that taps a door is the door's until it lifts: held there while the door swings, it
// does not pick up what the swing showed or hid behind it. Lifted and pressed again, it does.
TEST(HouseScene, AFingerHeldOnTheFridgeDoorPicksUpNothingBehindIt) {
    House h;
    DragAndDropBrimlo& drag = *h.w->FindObjectOfType<DragAndDropBrimlo>();
    GameObject& cheese = h.w.Obj(kHome + "Fridge/FridgeSpot2L/Cheese");
    const Vec2 at = cheese.transform().position().xy();
    for (const char* door : {"FridgeDoorOpen", "FridgeDoorClosed"}) {
        SCOPED_TRACE(door);
        // Shut first (the door's own press), then open again with the finger on the cheese.
        const Vec2 press = std::string(door) == "FridgeDoorOpen"
                               ? h.w.Obj(kHome + door).transform().position().xy()
                               : at;
        h.pointer->Press(press);
        h.w.Frames(6);
        EXPECT_FALSE(drag.draggedObject) << "nothing follows the finger";
        h.pointer->Release(press);
        h.w.Frames(2);
    }
    EXPECT_TRUE(h.w.Obj(kHome + "FridgeDoorOpen").activeSelf());
    EXPECT_EQ(cheese.transform().parent()->gameObject().name(), "FridgeSpot2L");
    h.pointer->Press(at);
    h.w.Frames(2);
    EXPECT_EQ(drag.draggedObject.Get(), &cheese) << "a new press on the cheese takes it";
    h.pointer->Release(at);
    h.w.Frames(1);
}

// The pan goes onto the burner it is put on, to and fro: the one it is nearest when it overlaps
// both (its handle reaches over the other burner).
TEST(HouseScene, ThePanMovesFromBurnerToBurnerBothWays) {
    House h;
    GameObject& pan = h.w.Obj(kHome + "Stove/PanPoint0/Pan");
    for (const char* to : {"PanPoint1", "PanPoint0", "PanPoint1", "PanPoint0"}) {
        SCOPED_TRACE(to);
        GameObject& burner = h.w.Obj(kHome + "Stove/" + to);
        h.Drag(pan, burner.transform().position().xy());
        h.w.Seconds(1.0f);
        EXPECT_EQ(pan.transform().parent(), &burner.transform());
    }
}

// In the bathroom the towel hangs on its hook and the toothbrush lies on the shelf under it: the
// two never cover each other, and the toothbrush stays lying there.
TEST(HouseScene, TheToothbrushLiesOnItsShelfClearOfTheTowel) {
    House h;
    GameObject& brush = h.w.Obj(kHome + "Items/Toothbrush");
    const WorldBox towel = BoxOf(*h.w.Obj(kHome + "Items/Towel").GetComponent<Collider2D>());
    EXPECT_FALSE(BoxOf(*brush.GetComponent<Collider2D>()).Touches(towel, 0));
    const Vec2 start = brush.transform().position().xy();
    h.w.Seconds(2);
    EXPECT_NEAR((brush.transform().position().xy() - start).Length(), 0, 0.05f);
}

// A girl put on the sofa sits in its cushions: the seat's front, drawn after her, hides her lap,
// the hem of her dress and her legs, so she never seems to stand on the seat.
TEST(HouseScene, AGirlOnTheSofaSitsInItsCushions) {
    House h;
    Vec2 icon = h.w.Obj("Canvas/CharacterIcon").transform().position().xy();
    h.pointer->Press(icon);
    h.w.Frames(1);
    h.pointer->Release(icon);
    h.w.Seconds(0.5f);
    GameObject& girl = h.w.Obj("Canvas/CharacterPanel/Girl1");
    const Transform& seat = h.w.Obj(kHome + "Sofa/SeatLeft").transform();
    h.Drag(girl, seat.position().xy());
    h.w.Seconds(1.0f);
    ASSERT_EQ(girl.transform().parent(), &seat);
    const Transform& front = h.w.Obj(kHome + "Sofa/Front").transform();
    EXPECT_GT(front.GetSiblingIndex(), seat.GetSiblingIndex()) << "drawn over the sitter";
    const auto body =
        h.w.Obj(kHome + "Sofa/SeatLeft/Girl1/Body").GetComponent<Image>()->WorldCorners();
    const auto cover = front.gameObject().GetComponent<Image>()->WorldCorners();
    const float hem = std::min(body[0].y, body[2].y);
    const float coverTop = cover[0].y + (cover[2].y - cover[0].y) * (370 - 212) / 370.0f;
    EXPECT_LT(hem, coverTop) << "the hem is behind the cushions' front";
    const float feet = h.w.Obj(kHome + "Sofa/SeatLeft/Girl1/LegLeft/KneeLeft/LowerLegLeft")
                           .GetComponent<Image>()
                           ->WorldCorners()[0]
                           .y;
    EXPECT_GT(feet, cover[0].y + (cover[2].y - cover[0].y) * (370 - 314) / 370.0f)
        << "her feet do not hang out under the sofa";
}

// Grapes dropped into the burning fire hop out onto the floor beside the fireplace; with the fire
// out, the hearth is floor like any other.
TEST(HouseScene, WhatIsDroppedInTheBurningFireHopsOutBesideIt) {
    for (bool burning : {true, false}) {
        SCOPED_TRACE(burning ? "burning" : "out");
        House h;
        if (burning) h.Tap("Fireplace");
        GameObject& grapes = h.w.Obj(kHome + "Fridge/FridgeSpot2R/Grapes");
        const Transform& hearth = h.w.Obj(kHome + "Fireplace/Hearth").transform();
        h.Drag(grapes, hearth.position().xy() + Vec2{0.3f, 0.5f});
        h.w.Seconds(2.5f);
        const Vec2 at = hearth.InverseTransformPoint(grapes.transform().position().xy());
        const bool inFire = std::abs(at.x) < hearth.sizeDelta().x / 2;
        EXPECT_EQ(inFire, !burning);
        EXPECT_TRUE(grapes.GetComponent<GroundDetect>()->isGrounded);
        EXPECT_NEAR(at.y, 0, hearth.sizeDelta().y / 2) << "on the floor";
        EXPECT_EQ(h.w.Errors(), 0);
    }
}
