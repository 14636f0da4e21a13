#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Image.h"
#include "items/ItemScene.h"
#include "items/ShelfColliderController.h"
#include "locations/farm/FarmScene.h"
#include "locations/town/BreadMaker.h"
#include "locations/town/JuiceHandler.h"
#include "locations/town/ShopScene.h"

using namespace clover;
using namespace clover::test;

namespace {

// The shop's machines in a small scene: the bread machine (its collider over canvas x -700..-300,
// y 0..300), the cart between two points, two drums (pouring spots at x 0 and 400, y 200) and a
// workbench spot at x 700 with a brick. The controller sits on the drag-and-drop's object.
const char* kMachines = R"(
  {"name": "Machine", "position": [-500, 150], "components": [
     {"type": "BoxCollider2D", "size": [400, 300], "isTrigger": true},
     {"type": "BreadMaker", "smoke": "Canvas/Machine/Smoke"}],
   "children": [
     {"name": "Hopper", "position": [0, 100]},
     {"name": "BreadPosition", "position": [-30, -60]},
     {"name": "Gate", "components": [{"type": "Image", "imageType": "Filled", "fillMethod": "Vertical", "fillAmount": 0}]},
     {"name": "Smoke", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]},
  {"name": "Ride", "children": [
     {"name": "Up", "position": [0, 300]}, {"name": "Down", "position": [0, -100]},
     {"name": "Cart", "position": [0, -100]}]},
  {"name": "Orange", "position": [0, 200], "components": [
     {"type": "BoxCollider2D", "size": [200, 200], "isTrigger": true}, {"type": "JuiceHandler", "myIndex": 0}],
   "children": [{"name": "Stream", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]},
  {"name": "Grape", "position": [400, 200], "components": [
     {"type": "BoxCollider2D", "size": [200, 200], "isTrigger": true}, {"type": "JuiceHandler", "myIndex": 1}],
   "children": [{"name": "Stream", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]},
  {"name": "Bench", "position": [700, 100], "components": [
     {"type": "ShelfColliderController", "magicParticle": "Canvas/Magic"}, {"type": "BoxCollider2D", "size": [200, 20]}],
   "children": [BRICK]},
  {"name": "Magic", "components": [{"type": "ParticleSystem", "playOnAwake": false, "looping": false}]})";

// The order of the lists matters. The streams must follow the drums' myIndex, Orange 0 and Grape
// 1. The cart's points are Up then Down, although a request for 1 is the one that rides up.
const char* kShop =
    R"({"type": "ShopScene", "breadMachine": "Canvas/Machine", "breadMachineGate": "Canvas/Machine/Gate",
    "breadPrefab": "Loaf", "breadPosition": "Canvas/Machine/BreadPosition",
    "cartPoint": ["Canvas/Ride/Up", "Canvas/Ride/Down"], "cart": "Canvas/Ride/Cart", "toolPrefabs": "Tool",
    "juiceParticles": ["Canvas/Orange/Stream", "Canvas/Grape/Stream"]})";

std::string Glass(const std::string& name, float x, float y = -300) {
    return R"({"name": ")" + name + R"(", "layer": 9, "position": [)" + std::to_string(x) + "," +
           std::to_string(y) +
           R"(], "components": [{"type": "Image"}, {"type": "Body2D", "gravityScale": 0},
           {"type": "BoxCollider2D", "size": [120, 120], "isTrigger": true}, {"type": "GroundDetect"},
           {"type": "JuiceHandler", "glassJuiceLayers": ["JuiceLayerOrange", "JuiceLayerGrape"]}],
           "children": [{"name": "Juice", "components": [{"type": "Image", "enabled": false, "imageType": "Filled",
                         "fillMethod": "Vertical", "fillAmount": 0}]}]})";
}

// The brick's name arrives in quotes, and dropping the first and last character turns "Brick" into
// the bare name that Item needs. The item replaces the five-letter marker BRICK in a copy of the
// machine text, at position 0, 0 of the bench.
std::string ShopWorld(const std::string& items, const std::string& brick = R"("Brick")") {
    std::string machines = kMachines;
    const std::string brickItem = Item(brick.substr(1, brick.size() - 2), 0, 0);
    machines.replace(machines.find("BRICK"), 5, brickItem);
    std::string scene = ItemScene(items, machines);
    // The controller joins the drag-and-drop controller's object.
    const std::string anchor = R"({"type": "DragAndDropBrimlo")";
    // The component is inserted in front of the drag-and-drop entry, with a comma to keep the list
    // valid. If ItemScene ever wrote that entry differently, the search would find nothing and
    // insert would throw std::out_of_range.
    scene.insert(scene.find(anchor), std::string(kShop) + ", ");
    return scene;
}

struct ShopFixture : ItemFixture {
    explicit ShopFixture(const std::string& items = "") : ItemFixture(ShopWorld(items)) {}
    ShopScene& shop() { return *w->FindObjectOfType<ShopScene>(); }
    BreadMaker& machine() { return *Obj("Canvas/Machine").GetComponent<BreadMaker>(); }
    float Gate() { return Obj("Canvas/Machine/Gate").GetComponent<Image>()->fillAmount; }
    bool Smoking() {
        return Obj("Canvas/Machine/Smoke").GetComponent<ParticleSystem>()->IsPlaying();
    }
    bool Pouring(const char* drum) {
        return Obj(std::string("Canvas/") + drum + "/Stream")
            .GetComponent<ParticleSystem>()
            ->IsPlaying();
    }
    Image& Juice(const char* glass) {
        return *Obj(std::string("Canvas/Items/") + glass + "/Juice").GetComponent<Image>();
    }
    int Requests(const char* kind, const char* name) {
        return w->GetService<AudioSystem>()->CountRequests(kind, name);
    }
    int Loaves() { return Obj("Canvas/Machine/BreadPosition").transform().childCount(); }
    // Holds the pointer on `path`'s item and moves it to `to` (world units), without letting go.
    void Hold(const std::string& path, Vec2 to) { w.Glide(*pointer, WorldOf(path), to); }
};

}  // namespace

TEST(BreadMachine, AWheatBagHopsInAndTheNextBakeMakesOneLoaf) {
    ShopFixture f(Item("Wheat Bag 1", -300, -300) + "," + Item("Wheat Bag 2", 300, -300));
    // The canvas is scaled by 0.01, so world (-5, 1.5) is canvas (-500, 150), the middle of the
    // machine.
    f.Drag("Canvas/Items/Wheat Bag 1", {-5, 1.5f});
    f.w.Seconds(1.05f);
    EXPECT_EQ(f.Requests("Play", "InMachine"), 1);
    // The lookup path is itself a check: the bag has become a child of the machine, so its
    // position is measured from there and can be compared with the hopper's height of 100.
    GameObject& bag = f.Obj("Canvas/Machine/Wheat Bag 1");
    EXPECT_NEAR(bag.transform().localPosition().y, 100, 1) << "on the hopper after its hop";
    EXPECT_FALSE(bag.GetComponent<Collider2D>()->enabled());
    EXPECT_FALSE(f.machine().isBreadAvailable) << "only once it has shrunk away";
    f.w.Seconds(0.5f);
    EXPECT_TRUE(f.machine().isBreadAvailable);
    GameObject& home = f.Obj("Canvas/Items/Wheat Bag 1");
    EXPECT_EQ(home.transform().localScale().x, 0) << "home at once, still shrunk";
    // A second bag before the bake still makes one loaf.
    f.Drag("Canvas/Items/Wheat Bag 2", {-5, 1.5f});
    // Long enough for the second bag to hop in and shrink away as well. Wheat is kept as a
    // yes-or-no flag, not a number, so two bags still allow a single loaf.
    f.w.Seconds(1.6f);

    f.shop().StartBtnClicked();
    EXPECT_TRUE(f.w.Logged("Start Btn Clicked"));
    EXPECT_TRUE(f.Smoking());
    f.w.Seconds(0.35f);
    EXPECT_FLOAT_EQ(f.Gate(), 1.0f) << "closed";
    f.w.Seconds(2.25f);  // 2.6 s: the gate has begun to open; the loaf is in, not yet takeable
    // An assertion that ends the test, because the next lines use the first child.
    ASSERT_EQ(f.Loaves(), 1);
    GameObject& loaf =
        *f.Obj("Canvas/Machine/BreadPosition").transform().GetChild(0)->gameObject().ref().Get();
    // The offset is from the bread position, which lies at (-30, -60) in the machine, so the loaf
    // sits at (0, -45) from the machine's centre.
    EXPECT_NEAR(loaf.transform().localPosition().x, 30, 1e-3);
    EXPECT_NEAR(loaf.transform().localPosition().y, 15, 1e-3);
    // The loaf exists before the gate has opened, and its disabled collider keeps it from being
    // picked up through the gate.
    EXPECT_FALSE(loaf.GetComponent<Collider2D>()->enabled());
    // Making the loaf uses up the wheat, so another bake would need another bag.
    EXPECT_FALSE(f.machine().isBreadAvailable);
    f.w.Seconds(0.5f);  // 3.1 s
    EXPECT_FLOAT_EQ(f.Gate(), 0.0f);
    EXPECT_TRUE(loaf.GetComponent<Collider2D>()->enabled());
    EXPECT_FALSE(f.Smoking());
    EXPECT_EQ(f.Requests("Stop", "BackingMachine"), 1);
    // The bag comes back 15 s after it shrank away (1.5 s after the drop; now about 6.4 s).
    f.w.Seconds(9.5f);
    // At about 15.9 s the bag is still small, since its return is due at 16.5 s. The next wait
    // ends near 17.2 s, after it has grown back and can be picked up again.
    EXPECT_LT(home.transform().localScale().x, 0.5f);
    f.w.Seconds(1.3f);
    EXPECT_FLOAT_EQ(home.transform().localScale().x, 1.0f);
    EXPECT_TRUE(home.GetComponent<Collider2D>()->enabled());
}

TEST(BreadMachine, WithoutWheatItRunsAndMakesNoLoafAndASecondPressOnlySounds) {
    ShopFixture f;
    f.shop().StartBtnClicked();
    f.w.Seconds(1.0f);
    // Pressed one second into the bake. If this restarted it, the machine would still be smoking
    // when the checks below run.
    f.shop().StartBtnClicked();
    EXPECT_EQ(f.Requests("Play", "BakingMachinButton"), 2);
    f.w.Seconds(2.1f);  // 3.1 s after the first press: the first bake alone decides the end
    EXPECT_FALSE(f.Smoking());
    EXPECT_FLOAT_EQ(f.Gate(), 0.0f);
    EXPECT_EQ(f.Loaves(), 0);
}

TEST(BreadMachine, ABagThatGoesInLateInABakeIsKeptForTheNextOne) {
    ShopFixture f(Item("Wheat Bag 1", -300, -300) + "," + Item("Wheat Bag 2", 300, -300));
    f.Drag("Canvas/Items/Wheat Bag 1", {-5, 1.5f});
    f.w.Seconds(1.6f);
    f.shop().StartBtnClicked();
    f.w.Seconds(1.0f);
    // In at 1.2 s, shrunk away after the loaf was made at 2.5 s.
    f.Drag("Canvas/Items/Wheat Bag 2", {-5, 1.5f});
    // By now the first bake is over and the second bag has shrunk away. The loaf was made before
    // the new wheat counted, so the flag set afterwards must survive the end of that bake.
    f.w.Seconds(2.1f);
    EXPECT_EQ(f.Loaves(), 1);
    EXPECT_TRUE(f.machine().isBreadAvailable);
    f.shop().StartBtnClicked();
    f.w.Seconds(3.1f);
    // The first loaf was never taken, so the second joins it at the same position and the count
    // reaches two.
    EXPECT_EQ(f.Loaves(), 2);
    for (Transform* loaf : f.Obj("Canvas/Machine/BreadPosition").transform().children())
        EXPECT_TRUE(loaf->gameObject().GetComponent<Collider2D>()->enabled())
            << "each loaf can be taken";
}

TEST(BreadMachine, ABagThatIsNotTheLatestDropStaysOut) {
    ShopFixture f(Item("Wheat Bag 1", -300, -300) + "," + Item("Ball", 300, -300));
    // The bag is put down on the machine while held... then something else is dropped.
    GroundDetect& bag = f.Ground("Canvas/Items/Wheat Bag 1");
    // Placed directly instead of dragged, so the bag touches the machine without going through a
    // drop.
    f.Obj("Canvas/Items/Wheat Bag 1").transform().SetPosition(Vec2{-5, 1.5f});
    // The machine takes a bag only when it is the latest dropped object. Naming the ball here
    // makes the bag fail that condition although it lies in the right place.
    bag.drag->recenetDropObject = f.Obj("Canvas/Items/Ball").ref();
    f.w.Seconds(0.5f);
    // A bag that went in would have moved under the machine, and this path would find nothing.
    EXPECT_NE(f.w->Find("Canvas/Items/Wheat Bag 1"), nullptr);
    EXPECT_FALSE(f.machine().isBreadAvailable);
    EXPECT_EQ(f.Requests("Play", "InMachine"), 0);
}

TEST(Cart, RidesTwoSecondsAndIgnoresRequestsMeanwhile) {
    ShopFixture f;
    f.shop().CartMovementController(1);
    // The second request comes half a second into the ride. Neither sound count below rises, so it
    // is dropped before it can play its click or change the target.
    f.w.Seconds(0.5f);
    f.shop().CartMovementController(0);  // ignored entirely
    EXPECT_EQ(f.Requests("Play", "Cart"), 1);
    EXPECT_EQ(f.Requests("Play", "Clicked"), 1);
    // Together with the wait above this is 2.05 s, just past the end of the ride.
    f.w.Seconds(1.55f);
    EXPECT_NEAR(f.Obj("Canvas/Ride/Cart").transform().localPosition().y, 300, 1e-3);
    EXPECT_FALSE(f.shop().isCartMoving);
    EXPECT_TRUE(f.w.Logged("UpCompleted"));
    EXPECT_EQ(f.Requests("Stop", "Cart"), 1);
    // Up again from the top: still a 2 s ride with its sounds.
    f.shop().CartMovementController(1);
    // The cart is already at the top, so it has no distance to cover, yet the ride must still be
    // going at 1.9 s and be over at 2.05 s.
    f.w.Seconds(1.9f);
    EXPECT_TRUE(f.shop().isCartMoving);
    f.w.Seconds(0.15f);
    EXPECT_FALSE(f.shop().isCartMoving);
    EXPECT_EQ(f.Requests("Play", "Cart"), 2);
    // Any other index rides down.
    f.shop().CartMovementController(7);
    // With 7 the cart goes down, so 1 is a special value and the argument is not used to pick a
    // point from the list.
    f.w.Seconds(2.05f);
    EXPECT_NEAR(f.Obj("Canvas/Ride/Cart").transform().localPosition().y, -100, 1e-3);
    EXPECT_TRUE(f.w.Logged("Down Completed"));
}

TEST(JuiceDrum, EachCallPoursForTwoSecondsAndTheEarliestStopsTheStream) {
    ShopFixture f;
    f.shop().JuiceDrumClicked(0);
    EXPECT_TRUE(f.Pouring("Orange"));
    EXPECT_EQ(f.Requests("PlaySingleShot", "DrinkPouring"), 1);
    f.w.Seconds(1.0f);
    f.shop().JuiceDrumClicked(0);
    // At 2.05 s the first call's two seconds are over, while the second call's would run until 3
    // s. The stream stops at the earlier end, so a repeated call does not lengthen the pour.
    f.w.Seconds(1.05f);
    EXPECT_FALSE(f.Pouring("Orange")) << "stopped by the first call's routine";
    f.shop().JuiceDrumClicked(5);  // no such drum: the sound only
    // Three calls have led to two requests, so the sound is not asked for once per call.
    EXPECT_EQ(f.Requests("PlaySingleShot", "DrinkPouring"), 2);
    EXPECT_EQ(f.w.Errors(), 0);
}

TEST(JuiceGlass, FillsWhileHeldUnderADrumAndKeepsWhatItHasWhenPulledAway) {
    ShopFixture f(Glass("JuiceGlass1", -200) + "," + Glass("JuiceGlass2", 200));
    // World (0, 2) is canvas (0, 200), the centre of the orange drum. The glass is held there, not
    // dropped, since filling happens while it is in the hand.
    f.Hold("Canvas/Items/JuiceGlass1", {0, 2});
    f.w.Frames(3);
    // The flag belongs to the glass, while the stream belongs to the drum. Both must start, and
    // the layer name comes from the drum's index in the glass's list.
    EXPECT_TRUE(f.Ground("Canvas/Items/JuiceGlass1").juiceWorkingStart);
    EXPECT_TRUE(f.Juice("JuiceGlass1").enabled());
    EXPECT_EQ(f.Juice("JuiceGlass1").sprite.name, "JuiceLayerOrange");
    EXPECT_TRUE(f.Pouring("Orange"));
    f.w.Seconds(1.1f);
    // Pulled away halfway: the fill stops where it is.
    f.pointer->Move({-4, 2});
    f.w.Frames(3);
    // A little over a second of a two-second fill gives roughly half. The bounds below are wide
    // because the few frames of moving in and out count too.
    const float half = f.Juice("JuiceGlass1").fillAmount;
    EXPECT_GT(half, 0.3f);
    EXPECT_LT(half, 0.8f);
    f.w.Seconds(1.0f);
    // The fill stays exactly where it was after a further second, so nothing goes on running once
    // the glass has left.
    EXPECT_FLOAT_EQ(f.Juice("JuiceGlass1").fillAmount, half);
    EXPECT_FALSE(f.Ground("Canvas/Items/JuiceGlass1").juiceWorkingStart);
    // Back under the same drum it goes on from there; under the other one it starts again empty.
    f.pointer->Move({0, 2});
    f.w.Frames(3);
    // Not below the earlier level, so returning to the same drum does not empty the glass.
    EXPECT_GE(f.Juice("JuiceGlass1").fillAmount, half);
    // World (4, 2) is canvas (400, 200), the grape drum. Changing the juice swaps the layer and
    // empties the glass, so the few frames held here leave it below a tenth.
    f.pointer->Move({4, 2});
    f.w.Frames(3);
    EXPECT_EQ(f.Juice("JuiceGlass1").sprite.name, "JuiceLayerGrape");
    EXPECT_LT(f.Juice("JuiceGlass1").fillAmount, 0.1f);
    // Held on, a full glass starts a fresh pour when its fill ends.
    f.w.Seconds(2.3f);
    EXPECT_FLOAT_EQ(f.Juice("JuiceGlass1").fillAmount, 1.0f);
    f.w.Seconds(0.1f);
    EXPECT_TRUE(f.Ground("Canvas/Items/JuiceGlass1").juiceWorkingStart);
    EXPECT_TRUE(f.Pouring("Grape")) << "the first pour's stream stopped at 2 s; this is a new one";
    // Over the other glass (no drum index of its own) nothing happens.
    f.pointer->Release();
    // Longer than a two-second pour, so one still running has ended before the second glass is
    // moved.
    f.w.Seconds(2.5f);
    // The target is read after the wait, so the second glass goes to wherever the first came to
    // rest.
    f.Hold("Canvas/Items/JuiceGlass2", f.WorldOf("Canvas/Items/JuiceGlass1"));
    f.w.Frames(3);
    EXPECT_FALSE(f.Ground("Canvas/Items/JuiceGlass2").juiceWorkingStart);
    EXPECT_FALSE(f.Juice("JuiceGlass2").enabled());
}

// A glass standing under a drum fills when the drum is tapped, once, to the brim; one standing
// elsewhere stays empty.
TEST(JuiceGlass, AGlassStandingUnderARunningTapFillsWithItsJuice) {
    ShopFixture f(Glass("JuiceGlass1", 0, 200) + "," + Glass("JuiceGlass2", -400, 200));
    f.shop().JuiceDrumClicked(0);  // the drum's barrel tapped
    f.w.Frames(2);
    EXPECT_TRUE(f.Ground("Canvas/Items/JuiceGlass1").juiceWorkingStart);
    f.w.Seconds(2.5f);
    EXPECT_EQ(f.Juice("JuiceGlass1").sprite.name, "JuiceLayerOrange");
    EXPECT_FLOAT_EQ(f.Juice("JuiceGlass1").fillAmount, 1.0f);
    EXPECT_FALSE(f.Juice("JuiceGlass2").enabled());
    f.w.Seconds(0.5f);
    EXPECT_FALSE(f.Pouring("Orange")) << "full: the pouring ends";
    const int pours = f.Requests("PlaySingleShot", "DrinkPouring");
    f.w.Seconds(3.0f);
    EXPECT_EQ(f.Requests("PlaySingleShot", "DrinkPouring"), pours);
    // Tapped again, the full glass takes no more.
    f.shop().JuiceDrumClicked(0);
    f.w.Seconds(2.5f);
    EXPECT_FALSE(f.Pouring("Orange"));
    EXPECT_EQ(f.w.Errors(), 0);
}

// The hammer uses the same canCutLog switch as a log-cutting tool, which is why its work is logged
// as "FoundLog". Its clip must not play by itself, or its events would fire before the hammer
// reaches the brick.
std::string Hammer() {
    return FarmItem(
        "Hammer", -300, -300, R"("canCutLog": true)",
        R"({"type": "Animation", "clip": "HammerMakeTool", "playAutomatically": false})");
}

TEST(ToolMaking, TheHammerTurnsTheBrickIntoAToolThatStandsOnTheSpot) {
    ShopFixture f(Hammer());
    auto& bench = *f.Obj("Canvas/Bench").GetComponent<ShelfColliderController>();
    // World (7.1, 1.2) is canvas (710, 120), just above the bench spot at (700, 100).
    f.Drag("Canvas/Items/Hammer", {7.1f, 1.2f});
    f.w.Frames(3);
    ASSERT_TRUE(f.w.Logged("FoundLog"));
    // The hammer hangs under the brick while it works, so this is its path until the clip ends.
    EXPECT_TRUE(f.Obj("Canvas/Bench/Brick/Hammer").GetComponent<Animation>()->IsPlaying());
    // Reaches the clip's last event, where the brick is exchanged for the tool and the hammer is
    // let go.
    f.w.Seconds(1.35f);  // the clip's last event
    EXPECT_TRUE(f.w.Logged("Making Tool"));
    EXPECT_EQ(f.Requests("Play", "Happy"), 1);
    EXPECT_EQ(f.Requests("Stop", "HammerHit"), 1);
    EXPECT_TRUE(f.Obj("Canvas/Magic").GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_EQ(f.ChildNames("Canvas/Bench"), "Tool") << "the brick is gone, the tool stands there";
    GameObject& tool = f.Obj("Canvas/Bench/Tool");
    // Zero from the bench means that the tool took over the spot itself, not the place where the
    // hammer was dropped.
    EXPECT_NEAR(tool.transform().localPosition().x, 0, 1e-4);
    EXPECT_NEAR(tool.transform().localPosition().y, 0, 1e-4);
    // The tool occupies the spot as the brick did, so the bench stays busy, while its collider is
    // on again after the work.
    EXPECT_TRUE(bench.isBusy);
    EXPECT_TRUE(f.Obj("Canvas/Bench").GetComponent<Collider2D>()->enabled());
    f.w.Seconds(2.0f);
    EXPECT_TRUE(f.Ground("Canvas/Items/Hammer").isGrounded) << "the hammer fell back to the ground";
    EXPECT_LT(f.WorldOf("Canvas/Items/Hammer").y, -2.0f);
    // The clip tilts the hammer, so its rotation has to be put back to exactly zero before it is
    // used again.
    EXPECT_EQ(f.Obj("Canvas/Items/Hammer").transform().localEulerAngles().z, 0);

    // Hammered again, the tool stays a tool.
    f.Drag("Canvas/Items/Hammer", {7.1f, 1.2f});
    f.w.Seconds(2.0f);
    // The count covers the whole test, so one line means that the second drop found nothing to
    // work on.
    EXPECT_EQ(LinesStartingWith(f.w.world(), "FoundLog").size(), 1u);
    EXPECT_EQ(f.ChildNames("Canvas/Bench"), "Tool");
    // Taken away, the tool frees the spot; sent to the bin it would come home to it.
    EXPECT_EQ(f.Ground("Canvas/Bench/Tool").myInitialParent.Get(), &f.Obj("Canvas/Bench"));
    f.Drag("Canvas/Bench/Tool", {-3, -3});
    EXPECT_FALSE(bench.isBusy);
    EXPECT_EQ(f.w.Errors(), 0);
}

TEST(ToolMaking, AHammerPulledAwayMidWorkMakesNoToolAndLeavesTheSpotWorking) {
    ShopFixture f(Hammer());
    f.Drag("Canvas/Items/Hammer", {7.1f, 1.2f});
    f.w.Seconds(0.5f);
    f.Hold("Canvas/Bench/Brick/Hammer", {-3, 0});
    GameObject& hammer = f.Obj("Canvas/Items/Hammer");
    EXPECT_FALSE(hammer.GetComponent<Animation>()->IsPlaying()) << "it stops hammering in the hand";
    EXPECT_EQ(f.Requests("Stop", "HammerHit"), 1);
    EXPECT_TRUE(f.Obj("Canvas/Bench").GetComponent<Collider2D>()->enabled());
    f.w.Seconds(1.0f);  // when the clip would have ended
    EXPECT_EQ(hammer.transform().localEulerAngles().z, 0);
    EXPECT_EQ(f.Requests("Play", "Happy"), 0) << "no tool, no joy";
    EXPECT_EQ(f.ChildNames("Canvas/Bench"), "Brick");
    f.pointer->Release();
    f.w.Seconds(2.0f);
    EXPECT_TRUE(f.Ground("Canvas/Items/Hammer").isGrounded);
    // The brick can be worked again.
    f.Drag("Canvas/Items/Hammer", {7.1f, 1.2f});
    f.w.Seconds(1.5f);
    EXPECT_EQ(f.ChildNames("Canvas/Bench"), "Tool");
    EXPECT_EQ(f.w.Errors(), 0);
}
