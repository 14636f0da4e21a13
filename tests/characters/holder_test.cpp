/*
 * Drags items onto a character's hand and mouth in small built scenes and checks what is taken,
 * how a held item is marked, and how a meal runs from bite to return. A holder notes an item in
 * Object2BePicked while it is dragged over it, and takes it after the release by making it a
 * child. The link is kept at both ends: isPickingItem on the holder and pickedBy on the item's
 * GroundDetect. Overlaps are reported by physics, so the tests run a few frames after each pointer
 * step before they look at the result.
 */
#include <gtest/gtest.h>

#include "CharacterScene.h"
#include "engine/audio/AudioSystem.h"

using namespace clover;
using namespace clover::test;

namespace {

// A kid above the ground band: its hand holder at canvas (0, 0), its mouth at (0, 250).
std::string HolderScene(const std::string& items, bool inPanel = false) {
    // The kid stands at y 100, so its hand hangs 100 below its origin and its mouth 150 above. The
    // items join the same JSON list after a comma, so the argument must hold at least one object.
    return ItemScene(Kid("Kid", 0, 100, "male", inPanel) + "," + items);
}

std::string Wearable(const std::string& name, const std::string& type, float x, float y,
                     const std::string& extra = "") {
    // The item type goes in with the component's own fields, while extra carries fields of the
    // object itself, such as its scale.
    return Item(name, x, y, R"("itemType": ")" + type + "\"", extra);
}

const char* kHand = "Canvas/Items/Kid/Hand";
const char* kMouth = "Canvas/Items/Kid/Kid_Mouth";

}  // namespace

TEST(Holders, AHolderTakesOnlyAnItemOfItsKind) {
    struct Case {
        const char* itemType;
        bool taken;
    } cases[] = {{"hand", true}, {"hat", false}, {"glasses", false}, {"itemNotDefine", false}};
    for (const Case& c : cases) {
        // A new world for each case keeps an item held in one case from filling the hand in the
        // next. The item starts far to the lower left, so it reaches the hand by the drag alone.
        CharacterFixture f(HolderScene(Wearable("Thing", c.itemType, -600, -300)));
        f.DragOnto("Canvas/Items/Thing", kHand);
        f.w.Frames(3);
        // Find gives null for a missing path, so the same lookup serves the refused kinds as well
        // as the taken one.
        GameObject* held = f.w->Find(std::string(kHand) + "/Thing");
        EXPECT_EQ(held != nullptr, c.taken) << c.itemType;
        EXPECT_EQ(f.Holder(kHand).isPickingItem, c.taken) << c.itemType;
        if (!held) continue;
        // A held item sits on layer 10 and goes back to layer 9 once it is picked out of the hand.
        EXPECT_EQ(held->layer(), 10);
        EXPECT_NEAR(held->transform().localPosition().xy().Length(), 0, 1e-3);
        EXPECT_EQ(held->GetComponent<GroundDetect>()->pickedBy.Get(), &f.Holder(kHand));
        // Kinematic and trigger together keep the held item from falling out of the hand or
        // pushing other bodies while it hangs there.
        EXPECT_EQ(held->GetComponent<Body2D>()->bodyType(), BodyType2D::Kinematic);
        EXPECT_TRUE(held->GetComponent<Collider2D>()->isTrigger());
    }
    // The other kinds each fit their own holder.
    for (const char* kind : {"mask", "hat", "glasses"}) {
        // The kid helper's hand is the wrong kind here, so the scene adds a separate kinematic
        // trigger whose kind equals the item's. It is tied to the kid by reference, not by being
        // its child.
        CharacterFixture f(
            HolderScene(Wearable("Thing", kind, -600, -300) + "," +
                        R"({"name": "Spot", "layer": 2, "position": [300, -300], "components": [
            {"type": "Body2D", "bodyType": "Kinematic", "gravityScale": 0},
            {"type": "BoxCollider2D", "size": [100, 100], "isTrigger": true},
            {"type": "ItemPickController", "pickHolderType": ")" +
                        std::string(kind) + R"(", "myParentCharcter": "#Kid"}]})"));
        f.DragOnto("Canvas/Items/Thing", "Canvas/Items/Spot");
        f.w.Frames(3);
        EXPECT_NE(f.w->Find("Canvas/Items/Spot/Thing"), nullptr) << kind;
    }
}

TEST(Holders, AFullHolderRefusesASecondItemAndPickingFreesIt) {
    // The cup's scale of 0.8 differs from the default 1, so the last check can tell a restored
    // scale from a reset one.
    CharacterFixture f(
        HolderScene(Wearable("Cup", "hand", -600, -300, R"("scale": [0.8, 0.8, 1])") + "," +
                    Wearable("Toy", "hand", 600, -300)));
    f.DragOnto("Canvas/Items/Cup", kHand);
    f.w.Frames(3);
    f.DragOnto("Canvas/Items/Toy", kHand);
    f.w.Frames(3);
    // The names of all children are compared, so a toy squeezed in beside the cup would fail this
    // too.
    EXPECT_EQ(f.ChildNames(kHand), "Cup");
    f.w.Seconds(1);  // the refused toy has fallen away from the hand

    // The cup's path now runs through the hand, because taking it changed its parent. Dragging it
    // away must bring it back under Items, where the next line looks for it.
    f.Drag(std::string(kHand) + "/Cup", {-6, -3});
    GameObject& cup = f.Obj("Canvas/Items/Cup");
    // Both ends of the link have to be cleared. A flag left on the holder would make it refuse
    // later items.
    EXPECT_FALSE(f.Holder(kHand).isPickingItem);
    EXPECT_FALSE(cup.GetComponent<GroundDetect>()->pickedBy);
    EXPECT_EQ(cup.layer(), 9);
    EXPECT_NEAR(cup.transform().localScale().x, 0.8f, 1e-4) << "its recorded scale";
}

TEST(Holders, AnItemThatWasNotDraggedOntoTheHolderIsNeverTaken) {
    // It lies over the hand from the start (it fell or was pushed there).
    CharacterFixture f(HolderScene(Wearable("Toy", "hand", 0, 0)));
    f.w.Frames(2);
    // Naming the toy as the last dropped object imitates the release. That alone is not enough:
    // the overlap began without a drag, so Object2BePicked was left empty.
    f.drag().recenetDropObject = f.Obj("Canvas/Items/Toy").ref();
    f.w.Frames(3);
    EXPECT_FALSE(f.Holder(kHand).isPickingItem);
    EXPECT_FALSE(f.Holder(kHand).Object2BePicked);
}

TEST(Holders, AnyOverlapEndForgetsTheDraggedItem) {
    CharacterFixture f(HolderScene(Wearable("Toy", "hand", -600, -300) + "," + Item("Ball", 0, 0)));
    f.w.Frames(2);
    // The press, move and release are done one by one, since the test needs to look at the holder
    // while the toy is still under the pointer.
    f.pointer->Press(f.WorldOf("Canvas/Items/Toy"));
    f.w.Frames(2);
    f.pointer->Move(f.WorldOf(kHand));
    f.w.Frames(4);
    ASSERT_EQ(f.Holder(kHand).Object2BePicked.Get(), &f.Obj("Canvas/Items/Toy"));
    // The ball has overlapped the hand since the start. Its leaving clears the noted toy although
    // the toy itself has not moved, so the release that follows finds nothing to take.
    f.Obj("Canvas/Items/Ball")
        .transform()
        .SetLocalPosition(Vec3{700, -300, 0});  // the ball leaves the hand
    f.w.Frames(2);
    EXPECT_FALSE(f.Holder(kHand).Object2BePicked);
    f.pointer->Release();
    f.w.Frames(3);
    EXPECT_FALSE(f.Holder(kHand).isPickingItem);
}

TEST(Holders, ACharacterInThePanelHoldsAndEatsNothing) {
    CharacterFixture f(HolderScene(Wearable("Toy", "hand", -600, -300) + "," +
                                       Item("Apple", 600, -300, "", R"("tag": "EatAbleItem")"),
                                   true));
    f.DragOnto("Canvas/Items/Toy", kHand);
    f.DragOnto("Canvas/Items/Apple", kMouth);
    f.w.Frames(3);
    EXPECT_EQ(f.ChildNames(kHand), "");
    EXPECT_EQ(f.ChildNames(kMouth), "");
    // This log line marks a meal that has begun, as the next test shows, so its absence means the
    // mouth did not start one.
    EXPECT_FALSE(f.w.Logged("Eating 2"));
}

TEST(Holders, AMealShrinksTheItemAwayAndBringsItBackHome) {
    CharacterFixture f(HolderScene(Item("Apple", 600, -300, "", R"("tag": "EatAbleItem")")));
    GameObject& apple = f.Obj("Canvas/Items/Apple");
    const Vec3 home = apple.transform().localPosition();
    f.DragOnto("Canvas/Items/Apple", kMouth);
    // The mouth takes it on the first physics step after the release.
    for (int i = 0; i < 3 && !f.w.Logged("Eating 2"); ++i) f.w.Frames(1);
    // The loop above stops at the first frame that shows the line, which keeps the start time read
    // below close to the real start of the meal.
    ASSERT_TRUE(f.w.Logged("Eating 2"));
    ASSERT_EQ(apple.transform().parent(), &f.Obj(kMouth).transform());
    AudioSystem& audio = *f.w->GetService<AudioSystem>();
    EXPECT_EQ(audio.CountRequests("Play", "Eating"), 1);
    EXPECT_FALSE(apple.GetComponent<Collider2D>()->enabled());
    const double t0 = f.w->time().time();
    // Each checkpoint is measured from t0, not from the one before, so frame rounding does not add
    // up. After at(0.5), at(1.05) runs about 0.55 seconds more. The times must therefore rise.
    auto at = [&](double s) { f.w.Seconds(static_cast<float>(t0 + s - f.w->time().time())); };

    at(0.5);
    EXPECT_GT(apple.transform().localScale().x, 0.05f);
    EXPECT_LT(apple.transform().localScale().x, 0.95f);
    at(1.05);
    EXPECT_NEAR(apple.transform().localScale().x, 0, 1e-4);
    EXPECT_EQ(audio.CountRequests("Stop", "Eating"), 1);
    // Both sounds are stopped at the end of a meal, whichever one was played, so Drink gets a stop
    // request here even for an apple.
    EXPECT_EQ(audio.CountRequests("Stop", "Drink"), 1);
    EXPECT_TRUE(f.w.Logged("Eating Complete"));
    EXPECT_EQ(apple.transform().parent(), &f.Obj(kMouth).transform());
    at(1.55);
    EXPECT_EQ(apple.transform().parent(), &f.Obj("Canvas/Items").transform())
        << "home, still invisible";
    EXPECT_NEAR(apple.transform().localPosition().x, home.x, 1e-3);
    EXPECT_NEAR(apple.transform().localScale().x, 0, 1e-4);
    // The item waits unseen at home for about two seconds. Growth starts between 3.45 and 3.75 and
    // is complete by 4.05, when the collider is on again too.
    at(3.45);
    EXPECT_NEAR(apple.transform().localScale().x, 0, 1e-4);
    at(3.75);
    EXPECT_GT(apple.transform().localScale().x, 0.1f) << "growing";
    at(4.05);
    EXPECT_NEAR(apple.transform().localScale().x, 1, 1e-4);
    EXPECT_TRUE(apple.GetComponent<Collider2D>()->enabled());
}

TEST(Holders, DrinksSoundByTheirNameAndAVanishedMealWritesOneLine) {
    struct Case {
        const char* name;
        const char* sound;
    } cases[] = {{"JuiceGlass", "Drink"},
                 {"MilkBottle", "Drink"},
                 {"TeaCup", "Drink"},
                 {"Apple", "Eating"},
                 {"glassy", "Eating"}};
    for (const Case& c : cases) {
        CharacterFixture f(HolderScene(Item(c.name, 600, -300, "", R"("tag": "EatAbleItem")")));
        f.DragOnto(std::string("Canvas/Items/") + c.name, kMouth);
        f.w.Frames(3);
        EXPECT_EQ(f.w->GetService<AudioSystem>()->CountRequests("Play", c.sound), 1) << c.name;
    }

    CharacterFixture f(HolderScene(Item("Apple", 600, -300, "", R"("tag": "EatAbleItem")")));
    f.DragOnto("Canvas/Items/Apple", kMouth);
    f.w.Frames(3);
    // The meal is destroyed while it is still shrinking. Two seconds run past the end of the
    // shrink at about one second, so the later steps meet the missing object and must log a line,
    // not an error.
    f.w->Destroy(f.Obj(std::string(kMouth) + "/Apple"));
    f.w.Seconds(2);
    EXPECT_TRUE(f.w.Logged("Null Referance"));
    EXPECT_EQ(f.w.Errors(), 0);
}

TEST(Holders, TheLoadCheckNamesAHolderWithoutItsCharacterAndMakesMouthsMouths) {
    // The holder names no character and is declared as a hand, so the mouth type checked below can
    // come only from its object name. No frame is run: both results are there once the scene is
    // loaded.
    CharacterFixture f(ItemScene(
        "",
        R"({"name": "Boy_Mouth", "components": [{"type": "ItemPickController", "pickHolderType": "hand"}]})"));
    EXPECT_TRUE(f.w.Logged("Character Not Define"));
    EXPECT_EQ(f.Holder("Canvas/Boy_Mouth").pickHolderType, PickHolderType::mouth);
}

// Both hands of one character overlap the item dropped between them: one takes it, and only the
// one that holds it thinks it holds something.
TEST(Holders, TwoHoldersOfOneCharacterNeverShareAnItem) {
    CharacterFixture f(
        HolderScene(Wearable("Toy", "hand", -600, -300) + "," +
                    R"({"name": "OtherHand", "layer": 2, "position": [0, 0], "components": [
            {"type": "Body2D", "bodyType": "Kinematic", "gravityScale": 0},
            {"type": "BoxCollider2D", "size": [100, 100], "isTrigger": true},
            {"type": "ItemPickController", "pickHolderType": "hand", "myParentCharcter": "#Kid"}]})"));
    f.DragOnto("Canvas/Items/Toy", kHand);
    f.w.Frames(3);
    int holding = 0;
    for (const char* h : {kHand, "Canvas/Items/OtherHand"}) {
        ItemPickController& holder = f.Holder(h);
        // The flag has to agree with the real child count on each hand, so a hand that lost the
        // toy to the other may not keep its flag set.
        EXPECT_EQ(holder.isPickingItem, f.Obj(h).transform().childCount() == 1) << h;
        holding += holder.isPickingItem;
    }
    EXPECT_EQ(holding, 1);
    GroundDetect* toy = nullptr;
    // The toy is looked up by name through its component, because its path depends on which hand
    // won.
    for (GroundDetect* g : f.w->FindObjectsOfType<GroundDetect>())
        if (g->gameObject().name() == "Toy") toy = g;
    ASSERT_TRUE(toy && toy->pickedBy);
    EXPECT_EQ(toy->transform().parent(), &toy->pickedBy->transform());
}

// The character goes into the panel, which is closed, while it eats: the meal still comes back.
TEST(Holders, AMealComesBackWhenItsCharacterIsPutAway) {
    CharacterFixture f(HolderScene(Item("Apple", 600, -300, "", R"("tag": "EatAbleItem")")));
    GameObject& apple = f.Obj("Canvas/Items/Apple");
    f.DragOnto("Canvas/Items/Apple", kMouth);
    f.w.Frames(3);
    ASSERT_EQ(apple.transform().parent(), &f.Obj(kMouth).transform());
    // The apple is a child of the mouth at this point, so switching the kid off switches it off as
    // well. The meal has to go on without the active state of either.
    f.Obj("Canvas/Items/Kid").SetActive(false);
    // An undisturbed meal is finished by 4.05 seconds, so 4.5 leaves some room.
    f.w.Seconds(4.5f);
    EXPECT_EQ(apple.transform().parent(), &f.Obj("Canvas/Items").transform());
    EXPECT_TRUE(apple.activeInHierarchy());
    EXPECT_NEAR(apple.transform().localScale().x, 1, 1e-4);
    EXPECT_TRUE(apple.GetComponent<Collider2D>()->enabled());
}
