/*
 * Clicks widgets that swap sprites, switch lights or open doors, and checks both the resulting
 * pictures and the sounds started. Each test loads a small scene from JSON, calls the click
 * handler directly and reads the state back from the Image components or the active flags. Time is
 * advanced between some clicks on purpose: sounds are counted by the number of starts, and a sound
 * still running can keep a new one from starting.
 */
#include <gtest/gtest.h>

#include "WidgetScene.h"
#include "engine/ui/Image.h"
#include "widgets/ChangeSpriteOnClick.h"
#include "widgets/DoorHandler.h"
#include "widgets/EnableDisableSpriteOnClick.h"
#include "widgets/SwitchSpriteOnClick.h"

using namespace clover;
using namespace clover::test;

TEST(ChangeSpriteOnClick, CyclesFromTheSecondSpriteAndOnlyADuckQuacks) {
    // Duck starts on the first entry of its own list, so the first click has to move on to "Ball".
    // Ducky has a single entry, which tests the wrap back onto itself.
    WidgetFixture f(R"({"name": "Duck", "components": [{"type": "Image", "sprite": "Cup"},
          {"type": "ChangeSpriteOnClick", "myImage": "Canvas/Duck", "mySprites": ["Cup", "Ball", "Book"]}]},
        {"name": "Ducky", "components": [{"type": "Image", "sprite": "Cup"},
          {"type": "ChangeSpriteOnClick", "myImage": "Canvas/Ducky", "mySprites": ["Apple"]}]})");
    auto& duck = *f.Obj("Canvas/Duck").GetComponent<ChangeSpriteOnClick>();
    Image& img = *f.Obj("Canvas/Duck").GetComponent<Image>();
    std::string seen;
    for (int i = 0; i < 4; ++i) {
        duck.BtnClicked();
        seen += img.sprite.name + " ";
    }
    EXPECT_EQ(seen, "Ball Book Cup Ball ");
    EXPECT_EQ(f.Sounds("Play", "Duck"), 1) << "a quack already sounding is not started again";
    // The fourth click ended on "Ball", so that is the sprite whose width is expected.
    EXPECT_EQ(f.Obj("Canvas/Duck").transform().sizeDelta().x, f.w->assets().SpriteSize("Ball")->x)
        << "takes the sprite's own size";

    // The pause gives the earlier quack time to end. The unchanged count below then comes from the
    // name "Ducky" and not from a sound still playing.
    f.w.Seconds(3);
    auto& one = *f.Obj("Canvas/Ducky").GetComponent<ChangeSpriteOnClick>();
    one.BtnClicked();
    one.BtnClicked();
    EXPECT_EQ(f.Obj("Canvas/Ducky").GetComponent<Image>()->sprite.name, "Apple");
    EXPECT_EQ(f.Sounds("Play", "Duck"), 1) << "a name that only contains Duck stays quiet";
}

TEST(SwitchSpriteOnClick, TurnsOnAndOffWithItsLightsAndAnUnknownLookCountsAsOn) {
    // Odd shows "Cup", which is neither its off nor its on sprite, and its light starts enabled.
    // One click must therefore give "LampOff" and a dark light, as if it had been on.
    WidgetFixture f(R"({"name": "Lamp", "components": [{"type": "Image", "sprite": "LampOff"},
          {"type": "SwitchSpriteOnClick", "off": "LampOff", "on": "LampOn", "lightEffect": ["Canvas/Glow", "Canvas/Glow2"]}]},
        {"name": "Odd", "components": [{"type": "Image", "sprite": "Cup"},
          {"type": "SwitchSpriteOnClick", "off": "LampOff", "on": "LampOn", "lightEffect": ["Canvas/Glow3"]}]},
        {"name": "Glow", "components": [{"type": "Image", "enabled": false}]},
        {"name": "Glow2", "components": [{"type": "Image", "enabled": false}]},
        {"name": "Glow3", "components": [{"type": "Image"}]})");
    auto& lamp = *f.Obj("Canvas/Lamp").GetComponent<SwitchSpriteOnClick>();
    auto glow = [&](const char* n) {
        return f.Obj(std::string("Canvas/") + n).GetComponent<Image>()->enabled();
    };
    lamp.Clicked();
    EXPECT_EQ(f.Obj("Canvas/Lamp").GetComponent<Image>()->sprite.name, "LampOn");
    EXPECT_TRUE(glow("Glow") && glow("Glow2"));
    // Time passes between the clicks so that each can start its own sound; the total of 3 below
    // counts two clicks on Lamp and one on Odd.
    f.w.Seconds(2);
    lamp.Clicked();
    EXPECT_EQ(f.Obj("Canvas/Lamp").GetComponent<Image>()->sprite.name, "LampOff");
    EXPECT_FALSE(glow("Glow") || glow("Glow2"));

    f.w.Seconds(2);
    f.Obj("Canvas/Odd").GetComponent<SwitchSpriteOnClick>()->Clicked();
    EXPECT_EQ(f.Obj("Canvas/Odd").GetComponent<Image>()->sprite.name, "LampOff");
    EXPECT_FALSE(glow("Glow3"));
    EXPECT_EQ(f.Sounds("Play", "Switch"), 3);
    EXPECT_TRUE(f.w.Logged("Clicked"));
}

TEST(EnableDisableSpriteOnClick, MixedImagesFollowTheOppositeOfTheFirst) {
    // The images start as off, on, off. The first is off, so one click turns all of them on;
    // flipping each by itself would give "x.x" instead of "xxx".
    WidgetFixture f(R"({"name": "Group", "components": [
          {"type": "EnableDisableSpriteOnClick", "workingImage": ["Canvas/A", "Canvas/B", "Canvas/C"]}]},
        {"name": "A", "components": [{"type": "Image", "enabled": false}]},
        {"name": "B", "components": [{"type": "Image"}]},
        {"name": "C", "components": [{"type": "Image", "enabled": false}]})");
    auto shown = [&] {
        std::string s;
        for (const char* n : {"Canvas/A", "Canvas/B", "Canvas/C"})
            s += f.Obj(n).GetComponent<Image>()->enabled() ? 'x' : '.';
        return s;
    };
    auto& group = *f.Obj("Canvas/Group").GetComponent<EnableDisableSpriteOnClick>();
    group.ImageClicked();
    EXPECT_EQ(shown(), "xxx");
    group.ImageClicked();
    EXPECT_EQ(shown(), "...");
    // The two clicks come with no time between them, so the second may find the sound still
    // playing. Only the first start is required.
    EXPECT_GE(f.Sounds("Play", "Switch"), 1);
}

TEST(DoorHandler, OpenedAndClosedTwiceQuicklyWithTheRightSounds) {
    // The three labels pick the sounds: one bathroom door, one with "Fridge" inside a longer word,
    // and one in lower case that must not match. Each door starts closed, with its open picture
    // inactive.
    WidgetFixture f(R"({"name": "Doors", "components": [{"type": "DoorHandler", "doors": [
          {"Id": "BathroomDoor", "open": "Canvas/BathOpen", "close": "Canvas/BathClosed"},
          {"Id": "BigFridgeDoor", "open": "Canvas/FridgeOpen", "close": "Canvas/FridgeClosed"},
          {"Id": "fridge", "open": "Canvas/CupboardOpen", "close": "Canvas/CupboardClosed"}]}]},
        {"name": "BathOpen", "active": false, "components": [{"type": "Image"}]},
        {"name": "BathClosed", "components": [{"type": "Image"}]},
        {"name": "FridgeOpen", "active": false, "components": [{"type": "Image"}]},
        {"name": "FridgeClosed", "components": [{"type": "Image"}]},
        {"name": "CupboardOpen", "active": false, "components": [{"type": "Image"}]},
        {"name": "CupboardClosed", "components": [{"type": "Image"}]})");
    auto& doors = *f.Obj("Canvas/Doors").GetComponent<DoorHandler>();
    auto open = [&](const char* n) {
        return f.Obj(std::string("Canvas/") + n + "Open").activeSelf();
    };
    auto closed = [&](const char* n) {
        return f.Obj(std::string("Canvas/") + n + "Closed").activeSelf();
    };
    for (int round = 0; round < 2; ++round) {
        doors.DoorClicked(0);
        EXPECT_TRUE(open("Bath") && !closed("Bath"));
        // Two frames are far shorter than the sounds, so the second round clicks while those of
        // the first are still playing. The pictures must follow each click even when no new sound
        // starts.
        f.w.Frames(2);
        doors.DoorClicked(0);
        EXPECT_TRUE(!open("Bath") && closed("Bath")) << "exactly one picture after every click";
        f.w.Frames(2);
    }
    EXPECT_EQ(f.Sounds("Play", "BathroomDoorOpen"), 1) << "one creak while the first still sounds";
    EXPECT_EQ(f.Sounds("Play", "BathroomDoorClose"), 1);

    // Lets the bathroom sounds finish, so that the count of BathroomDoorOpen can rise from 1 to 2
    // further down.
    f.w.Seconds(3);
    // Two clicks in a row open and close the fridge, and each direction starts its own sound once.
    doors.DoorClicked(1);
    doors.DoorClicked(1);
    EXPECT_EQ(f.Sounds("Play", "FridgeOpen"), 1) << "\"Fridge\" anywhere in the label";
    EXPECT_EQ(f.Sounds("Play", "FridgeClose"), 1);
    doors.DoorClicked(2);
    EXPECT_EQ(f.Sounds("Play", "BathroomDoorOpen"), 2) << "lower case is not a fridge";
    EXPECT_TRUE(open("Cupboard"));

    // Valid indices are 0 to 2, so these calls test the first one past the end and one below zero.
    // Each logs one error.
    doors.DoorClicked(3);
    doors.DoorClicked(-1);
    EXPECT_EQ(f.w.Errors(), 2) << "an index outside the doors is a data fault, nothing moves";
}
