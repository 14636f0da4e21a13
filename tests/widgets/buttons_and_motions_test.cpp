/*
 * Runs tappable buttons, a swinging button effect and the move, scale and rotate helpers in small
 * scenes written as JSON text. Helper functions build the JSON for single objects, which
 * WidgetScene wraps in a canvas. A test then taps through the scripted pointer or lets simulated
 * time pass, and reads transforms, active flags, logs or received messages. Object positions in
 * the JSON are canvas units, while position() gives world units, a hundredth of that. The fixtures
 * run one frame during construction, so components have started before a test first looks at them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include "WidgetScene.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "widgets/DoorHandler.h"
#include "widgets/MyButton.h"
#include "widgets/VimbleMoveHelper.h"

using namespace clover;
using namespace clover::test;

namespace {
// A tappable 200×200 button at canvas (x, 0) sending `method` (with `param`) to Canvas/Doors,
// which holds one bathroom door that starts closed.
std::string Button(const std::string& name, float x, const std::string& method, int param) {
    // The number and the method name are pasted into the text as they are, so a name or method
    // must not hold a quote or a backslash.
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
           R"(, 0], "components": [{"type": "BoxCollider2D", "size": [200, 200]},
             {"type": "MyButton", "targetObject": "Canvas/Doors", "methodName": ")" +
           method + R"(", "parameterInt": )" + std::to_string(param) + "}]}";
}
// DoorHandler and Receiver sit on the same object, so one DoorClicked message reaches both: the
// door moves and the call is recorded.
const std::string kDoors = R"({"name": "Doors", "components": [
    {"type": "DoorHandler", "doors": [{"Id": "Bathroom", "open": "Canvas/Doors/Open", "close": "Canvas/Doors/Closed"}]},
    {"type": "Receiver"}], "children": [
    {"name": "Open", "active": false, "components": [{"type": "Image"}]},
    {"name": "Closed", "components": [{"type": "Image"}]}]})";

// Records the messages it gets, with and without a number.
class Receiver : public Component {
  public:
    std::vector<std::string> got;
    static void Describe(TypeBuilder<Receiver>& b) {
        // Registers the methods under the names that messages use. DoorClicked maps to Door, so
        // the name in the scene and the C++ name may differ.
        b.Op("Ping", &Receiver::Ping).Op("DoorClicked", &Receiver::Door);
    }
    void Ping() { got.push_back("Ping"); }
    void Door(int i) { got.push_back("Door " + std::to_string(i)); }
};

}  // namespace

// Does the work of WidgetFixture, but also has to register the Receiver type with the world. The
// registration is handed to TestWorld's constructor together with the scene, because the scene
// text already names that type.
class MyButtonTest : public ::testing::Test {
  protected:
    MyButtonTest()
        : w(WidgetScene(Button("Door0", -400, "DoorClicked", 0) + "," +
                        Button("Ping", 0, "Ping", -1) + "," +
                        Button("Door7", 400, "DoorClicked", 7) + "," + kDoors),
            [](World& world) { world.types().Add<Receiver>("Receiver"); }) {
        pointer = &w->GetService<Input>()->UseSource<ScriptedPointer>();
        w.Frames(1);
    }
    // Press and release are given a frame each, so the button sees the finger down before it sees
    // it lifted.
    void Tap(const std::string& path) {
        Vec2 at = w.Obj(path).transform().position().xy();
        pointer->Press(at);
        w.Frames(1);
        pointer->Release(at);
        w.Frames(1);
    }
    Receiver& receiver() { return *w.Obj("Canvas/Doors").GetComponent<Receiver>(); }
    TestWorld w;
    ScriptedPointer* pointer = nullptr;
};

TEST_F(MyButtonTest, ZeroIsANumberOnlyMinusOneSendsNoArgument) {
    Tap("Canvas/Door0");
    Tap("Canvas/Ping");
    Tap("Canvas/Door7");
    // The order of the taps is kept. Parameter 0 arrives as a number, and only -1 turns the call
    // into one without an argument.
    EXPECT_EQ(receiver().got, (std::vector<std::string>{"Door 0", "Ping", "Door 7"}));
    EXPECT_TRUE(w.Obj("Canvas/Doors/Open").activeSelf()) << "door 0 took the 0 and opened";
    // The scene has a single door, index 0. A 7 still reaches both components, and DoorHandler
    // logs it and opens nothing.
    EXPECT_TRUE(w.Logged("DoorHandler on \"Doors\": no door 7")) << "a data fault is reported";
}

TEST_F(MyButtonTest, QuickTapsEachSendAndTheButtonSettlesAtOne) {
    Transform& button = w.Obj("Canvas/Ping").transform();
    Tap("Canvas/Ping");
    // A tap enlarges the button to 1.1 in the plane and leaves z alone.
    EXPECT_FLOAT_EQ(button.localScale().x, 1.1f);
    EXPECT_FLOAT_EQ(button.localScale().z, 1.0f);
    w.Seconds(0.1f);
    Tap("Canvas/Ping");
    EXPECT_FLOAT_EQ(button.localScale().x, 1.1f);
    w.Seconds(0.1f);
    EXPECT_FLOAT_EQ(button.localScale().x, 1.0f) << "the first tap's reset comes 0.2 s after it";
    // The second tap's own reset falls due in this stretch. The scale must stay at 1, so a reset
    // sets the size and does not take another 0.1 off.
    w.Seconds(0.2f);
    EXPECT_FLOAT_EQ(button.localScale().y, 1.0f);
    EXPECT_EQ(receiver().got.size(), 2u);
}

TEST(ButtonEffect, SwingsBetweenItsTiltAndMinusFive) {
    WidgetFixture f(R"({"name": "Play", "components": [{"type": "ButtonEffect"}]})");
    Transform& t = f.Obj("Canvas/Play").transform();
    EXPECT_FLOAT_EQ(t.localRotationZ(), 5.0f);
    // Both limits start at the opposite end, so they show the true range only if the swing is
    // really seen.
    float lo = 5, hi = -5;
    for (int i = 0; i < 120; ++i) {
        f.w.Frames(1);
        lo = std::min(lo, t.localRotationZ());
        hi = std::max(hi, t.localRotationZ());
    }
    // At 45 degrees a second one frame covers 0.75 degrees, so the frame nearest to a turning
    // point can miss it by almost that much. The tolerance of 0.8 allows for this.
    EXPECT_NEAR(lo, -5.0f, 0.8f) << "reaches -5 within 10/45 s";
    EXPECT_NEAR(hi, 5.0f, 0.8f) << "and swings back";
    EXPECT_GE(lo, -5.01f);
}

namespace {
// Builds one object with a single helper component. The comma before the settings is added only
// when there are some, since a stray comma would make the JSON invalid.
std::string Mover(const std::string& name, const std::string& type, const std::string& settings,
                  const std::string& transform = R"("position": [100, 50, 3])") {
    return R"({"name": ")" + name + R"(", )" + transform + R"(, "components": [{"type": ")" + type +
           R"(")" + (settings.empty() ? "" : ", " + settings) + "}]}";
}
}  // namespace

TEST(Motions, DefaultsMoveLinearlyForOneSecondTowardsTheOrigin) {
    WidgetFixture f(Mover("M", "VimbleMoveHelper", "", R"("position": [200, 100, 3])"));
    Transform& t = f.Obj("Canvas/M").transform();
    f.w.Seconds(0.5f);
    // The start at 200 canvas units is 2 world units, so half of the one-second move leaves 1.0.
    EXPECT_NEAR(t.position().x, 1.0f, 0.03f) << "halfway in world units, linear";
    EXPECT_NEAR(t.position().y, 0.5f, 0.03f);
    f.w.Seconds(0.6f);
    EXPECT_NEAR(t.position().x, 0, 1e-4);
    EXPECT_NEAR(t.position().y, 0, 1e-4);
    EXPECT_FLOAT_EQ(t.localPosition().z, 3.0f) << "the depth is never asked for";
    EXPECT_FALSE(VimbleMoveHelper::playTweenForOnce(f.w.world())) << "cleared by the first frame";
}

TEST(Motions, FromTheEndValueBackToTheCurrentOne) {
    WidgetFixture f(
        Mover("M", "VimbleMoveHelper",
              R"("toTransform": "MoveFrom", "EndPoint": [-300, 0, 9], "islocal": true)"));
    Transform& t = f.Obj("Canvas/M").transform();
    EXPECT_NEAR(t.localPosition().x, -300, 1) << "starts at the end value";
    // Just over the default duration of one second, so the motion has ended at the place the
    // object had in the scene. The 9 in EndPoint never reaches its depth.
    f.w.Seconds(1.1f);
    EXPECT_NEAR(t.localPosition().x, 100, 1e-3);
    EXPECT_NEAR(t.localPosition().y, 50, 1e-3);
    EXPECT_FLOAT_EQ(t.localPosition().z, 3.0f);
}

TEST(Motions, PlayOnceWaitsForPlayTweenAndAKilledMotionStopsWhereItIs) {
    WidgetFixture f(
        Mover("M", "VimbleMoveHelper",
              R"("playOnce": true, "islocal": true, "EndPoint": [300, 50, 0], "time": 2)"));
    Transform& t = f.Obj("Canvas/M").transform();
    f.w.Seconds(0.5f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 100) << "still until asked";
    f.Obj("Canvas/M").SendMessage("PlayTween");
    f.w.Seconds(1.0f);
    const float mid = t.localPosition().x;
    // Half of the 2 s has passed, so the object is halfway between 100 and 300.
    EXPECT_NEAR(mid, 200, 3);
    f.w->GetService<Tweens>()->Kill(t);
    // Longer than the second that the motion still had to run, so a tween that had survived would
    // have reached 300.
    f.w.Seconds(1.5f);
    EXPECT_FLOAT_EQ(t.localPosition().x, mid) << "killed mid-way, never completed";
}

TEST(Motions, ScaleLeavesZAndRotationTurnsTheWholeWayAndLoops) {
    WidgetFixture f(
        Mover("S", "VimbleScaleHelper", R"("EndPoint": [2, 2, 5], "delay": 0.5)",
              R"("scale": [1, 1, 0.5])") +
        "," +
        Mover(
            "R", "VimbleRotateHelper",
            R"("EndingRotation": [0, 0, 360], "time": 2, "loopType": "loop", "EaseType": "linear")",
            R"("rotation": 0)"));
    Transform& s = f.Obj("Canvas/S").transform();
    Transform& r = f.Obj("Canvas/R").transform();
    f.w.Seconds(0.4f);
    EXPECT_FLOAT_EQ(s.localScale().x, 1.0f) << "waits for its delay";
    // This makes 1.6 s in all, past the 0.5 s delay and the default one-second duration. The 5
    // given for z must have no effect.
    f.w.Seconds(1.2f);
    EXPECT_FLOAT_EQ(s.localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(s.localScale().y, 2.0f);
    EXPECT_FLOAT_EQ(s.localScale().z, 0.5f);
    f.w.Seconds(1.4f);  // 3 s in: halfway through the second turn
    // One turn takes 2 s, so 3 s is a turn and a half. Adding 360 before the remainder lets a
    // reading of -180 count as 180.
    EXPECT_NEAR(std::fmod(r.localRotationZ() + 360.0f, 360.0f), 180.0f, 4.0f)
        << "a whole turn, looping";
}

TEST(MyButton, AButtonItsMessageHidesEndsAtScaleOneWithoutComplaint) {
    // Tapping a door's closed picture swaps it for the open one: the button hides itself.
    WidgetFixture f(R"({"name": "Doors", "components": [{"type": "DoorHandler", "doors": [
          {"Id": "BathroomDoor", "open": "Canvas/Open", "close": "Canvas/Closed"}]}]},
        {"name": "Open", "active": false, "components": [{"type": "Image"}]},
        {"name": "Closed", "components": [{"type": "Image"}, {"type": "BoxCollider2D", "size": [200, 200]},
          {"type": "MyButton", "targetObject": "Canvas/Doors", "methodName": "DoorClicked", "parameterInt": 0}]},
        {"name": "Lamp", "position": [500, 0], "components": [{"type": "BoxCollider2D", "size": [200, 200]},
          {"type": "MyButton", "targetObject": "Canvas/Doors", "methodName": "Nothing"}]})");
    f.Tap("Canvas/Closed");
    EXPECT_TRUE(f.Obj("Canvas/Open").activeSelf());
    // The door's message hides the button during its own tap, so the pulse must not leave it at
    // 1.1 for the next time it is shown.
    EXPECT_FLOAT_EQ(f.Obj("Canvas/Closed").transform().localScale().x, 1.0f);
    f.Tap("Canvas/Lamp");
    // The lamp's message hides nothing, so the test hides it by hand while it is still enlarged,
    // well before the 0.2 s reset.
    f.Obj("Canvas/Lamp").SetActive(false);  // hidden mid-pulse
    f.Obj("Canvas/Lamp").SetActive(true);
    EXPECT_FLOAT_EQ(f.Obj("Canvas/Lamp").transform().localScale().x, 1.0f);
    EXPECT_EQ(f.w.Errors(), 0);
}
