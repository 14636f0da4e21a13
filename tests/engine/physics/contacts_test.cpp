#include <gtest/gtest.h>

#include <fmt/format.h>

#include "ContactProbe.h"
#include "TestWorld.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"

using namespace clover;
using namespace clover::test;

namespace {

constexpr float kStep = 0.02f;  // one frame = exactly one physics step

// One scene object with a box collider and a probe; `body` is "dynamic", "kinematic" or "static".
std::string Item(const std::string& name, float x, float y, const std::string& body, bool trigger,
                 int layer = 0, float size = 1, float gravity = 0) {
    std::string comps;
    if (body != "static")
        comps += fmt::format(R"({{"type": "Body2D", "bodyType": "{}", "gravityScale": {}}},)",
                             body == "dynamic" ? "Dynamic" : "Kinematic", gravity);
    comps += fmt::format(R"({{"type": "BoxCollider2D", "isTrigger": {}, "size": [{}, {}]}},)",
                         trigger, size, size);
    comps += R"({"type": "ContactProbe"})";
    return fmt::format(R"({{"name": "{}", "layer": {}, "position": [{}, {}], "components": [{}]}})",
                       name, layer, x, y, comps);
}

std::string Scene(const std::vector<std::string>& objects) {
    std::string list;
    for (const auto& o : objects) list += (list.empty() ? "" : ",") + o;
    return R"({"objects": [)" + list + "]}";
}

Project ProjectWithout(int a, int b) {
    Project p = TestProject();
    p.layerMatrix[a] &= ~(1u << b);
    p.layerMatrix[b] &= ~(1u << a);
    return p;
}

Notes Pair(const char* what) {
    return {fmt::format("A {} B", what), fmt::format("B {} A", what)};
}

}  // namespace

// Which pairs report, and as which kind, for every pairing of body kinds, trigger flags and the
// layer matrix: enter on the first step, stay on the next, exit (triggers only) on the first step
// apart, then silence.
TEST(Contacts, PairTable) {
    struct Row {
        const char* a;
        const char* b;
        bool reports;
    };
    const Row rows[] = {
        {"dynamic", "dynamic", true},  {"dynamic", "kinematic", true},
        {"dynamic", "static", true},   {"kinematic", "kinematic", true},
        {"kinematic", "static", true}, {"static", "static", false},
    };
    for (const Row& row : rows) {
        for (int triggers = 0; triggers < 4; ++triggers) {
            for (bool meet : {true, false}) {
                const bool ta = triggers & 1, tb = triggers & 2;
                SCOPED_TRACE(fmt::format("{} {} / {} {} / layers {}", row.a,
                                         ta ? "trigger" : "solid", row.b, tb ? "trigger" : "solid",
                                         meet ? "meet" : "do not meet"));
                TestWorld w(Scene({Item("A", 0, 0, row.a, ta, 8),
                                   Item("B", 0.5f, 0, row.b, tb, meet ? 8 : 9)}),
                            RegisterContactProbe, ProjectWithout(8, 9));
                const bool on = row.reports && meet;
                const std::string kind = ta || tb ? "Trigger" : "Collision";
                w.Frames(1, kStep);
                EXPECT_EQ(TakeNotes(w.world()), on ? Pair((kind + "Enter").c_str()) : Notes{});
                w.Frames(1, kStep);
                EXPECT_EQ(TakeNotes(w.world()), on ? Pair((kind + "Stay").c_str()) : Notes{});
                w.Obj("B").transform().SetPosition(Vec2{5, 0});
                w.Frames(1, kStep);
                EXPECT_EQ(TakeNotes(w.world()),
                          on && kind == "Trigger" ? Pair("TriggerExit") : Notes{});
                w.Frames(1, kStep);
                EXPECT_EQ(TakeNotes(w.world()), Notes{});
            }
        }
    }
}

// What a change to an overlapping item (dynamic trigger over a static trigger spot) reports at
// once and on the next step. Leaving physics ends the pair at once; changes that keep the two
// overlapping never fake an exit or a new enter.
TEST(Contacts, ChangesToAnOverlappingPair) {
    struct Row {
        const char* name;
        std::function<void(TestWorld&)> act;
        Notes now, next;
    };
    auto body = [](TestWorld& w) { return w.Obj("Item").GetComponent<Body2D>(); };
    auto box = [](TestWorld& w, const char* o) { return w.Obj(o).GetComponent<BoxCollider2D>(); };
    const Notes stay = {"Item TriggerStay Spot", "Spot TriggerStay Item"};
    const Notes exit = {"Item TriggerExit Spot", "Spot TriggerExit Item"};
    const Row rows[] = {
        {"disable the collider",
         [&](TestWorld& w) { box(w, "Item")->SetEnabled(false); },
         exit,
         {}},
        {"disable the body: the collider is static now, and static pairs never report",
         [&](TestWorld& w) { body(w)->SetEnabled(false); },
         {},
         exit},
        {"deactivate the item",
         [](TestWorld& w) { w.Obj("Item").SetActive(false); },
         {"Spot TriggerExit Item"},
         {}},
        // The item, being destroyed, hears nothing more; the spot hears its last stay, then the
        // exit at the end of the frame.
        {"destroy the item",
         [](TestWorld& w) { w->Destroy(w.Obj("Item")); },
         {},
         {"Spot TriggerExit Item", "Spot TriggerStay Item"}},
        {"item turns solid", [&](TestWorld& w) { box(w, "Item")->SetTrigger(false); }, {}, stay},
        {"both turn solid",
         [&](TestWorld& w) {
             box(w, "Item")->SetTrigger(false);
             box(w, "Spot")->SetTrigger(false);
         },
         {},
         {"Item CollisionEnter Spot", "Item TriggerExit Spot", "Spot CollisionEnter Item",
          "Spot TriggerExit Item"}},
        {"rescale the item",
         [](TestWorld& w) {
             w.Obj("Item").transform().SetLocalScale({2, 2, 1});
         },
         {},
         stay},
        {"resize the spot",
         [&](TestWorld& w) {
             box(w, "Spot")->SetSize({3, 3});
         },
         {},
         stay},
        {"move the collider by its offset",
         [&](TestWorld& w) {
             box(w, "Item")->SetOffset({0.2f, 0});
         },
         {},
         stay},
        {"make the item kinematic",
         [&](TestWorld& w) { body(w)->SetBodyType(BodyType2D::Kinematic); },
         {},
         stay},
        {"stop simulating the item", [&](TestWorld& w) { body(w)->SetSimulated(false); }, {}, exit},
        {"move the item to a layer the spot does not meet",
         [](TestWorld& w) { w.Obj("Item").SetLayer(9); },
         {},
         exit},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestWorld w(
            Scene({Item("Spot", 0, 0, "static", true), Item("Item", 0.3f, 0, "dynamic", true)}),
            RegisterContactProbe, ProjectWithout(0, 9));
        w.Frames(2, kStep);
        TakeNotes(w.world());
        row.act(w);
        EXPECT_EQ(TakeNotes(w.world()), row.now);
        w.Frames(1, kStep);
        EXPECT_EQ(TakeNotes(w.world()), row.next);
    }
}

TEST(Contacts, ReEnabledColliderEntersAgainAndKinematicGoesBackToDynamicUnbroken) {
    TestWorld w(Scene({Item("Spot", 0, 0, "static", true), Item("Item", 0.3f, 0, "dynamic", true)}),
                RegisterContactProbe);
    w.Frames(2, kStep);
    auto* box = w.Obj("Item").GetComponent<BoxCollider2D>();
    box->SetEnabled(false);
    w.Frames(1, kStep);
    TakeNotes(w.world());
    box->SetEnabled(true);
    w.Frames(1, kStep);
    EXPECT_EQ(TakeNotes(w.world()), (Notes{"Item TriggerEnter Spot", "Spot TriggerEnter Item"}));
    // Dynamic -> kinematic -> dynamic, one step each: Box2D drops and re-makes the contact each
    // time.
    auto* body = w.Obj("Item").GetComponent<Body2D>();
    for (BodyType2D t : {BodyType2D::Kinematic, BodyType2D::Dynamic, BodyType2D::Kinematic}) {
        body->SetBodyType(t);
        w.Frames(1, kStep);
        EXPECT_EQ(TakeNotes(w.world()), (Notes{"Item TriggerStay Spot", "Spot TriggerStay Item"}));
    }
}

// Callbacks may disable or destroy what they hear about; the rest of the step's reports for that
// pair are dropped and the exit comes once.
TEST(Contacts, CallbacksThatDisableOrDestroy) {
    {
        TestWorld w(
            Scene({Item("Spot", 0, 0, "static", true), Item("Item", 0.3f, 0, "dynamic", true)}),
            RegisterContactProbe);
        w.Obj("Spot").GetComponent<ContactProbe>()->onEnter = "disableOther";
        w.Frames(1, kStep);
        Notes n = TakeNotes(w.world());
        EXPECT_EQ(std::count(n.begin(), n.end(), "Spot TriggerExit Item"), 1);
        EXPECT_EQ(std::count(n.begin(), n.end(), "Item TriggerExit Spot"), 1);
        w.Frames(2, kStep);
        EXPECT_EQ(TakeNotes(w.world()), Notes{});
    }
    {
        TestWorld w(
            Scene({Item("Spot", 0, 0, "static", true), Item("Item", 0.3f, 0, "dynamic", true),
                   Item("Other", -0.3f, 0, "dynamic", true)}),
            RegisterContactProbe);
        w.Obj("Item").GetComponent<ContactProbe>()->onEnter = "destroySelf";
        w.Frames(1, kStep);
        Notes n = TakeNotes(w.world());
        EXPECT_NE(std::find(n.begin(), n.end(), "Spot TriggerExit Item"), n.end());
        EXPECT_NE(std::find(n.begin(), n.end(), "Other TriggerExit Item"), n.end());
        EXPECT_EQ(w->Find("Item"), nullptr);
        w.Frames(1, kStep);
        EXPECT_EQ(TakeNotes(w.world()),
                  (Notes{"Other TriggerStay Spot", "Spot TriggerStay Other"}));
    }
}

// A dragged item is a kinematic trigger moved through its transform; Box2D alone never reports
// it against a static spot, and lets it fall asleep while it is held still.
TEST(Contacts, DraggedKinematicTriggerSlidesOverAStaticSpot) {
    TestWorld w(
        Scene({Item("Spot", 0, 0, "static", true), Item("Item", -3.1f, 0, "kinematic", true)}),
        RegisterContactProbe);
    std::vector<std::string> seen;
    for (int k = 1; k <= 20; ++k) {
        w.Obj("Item").transform().SetPosition(Vec2{-3.1f + 0.25f * static_cast<float>(k), 0});
        w.Frames(1, kStep);
        for (const auto& n : TakeNotes(w.world()))
            if (n.starts_with("Spot")) seen.push_back(fmt::format("{} {}", k, n));
        if (k == 12) {
            // Held still over the spot long enough for Box2D to put it to sleep.
            w.Frames(100, kStep);
            const Notes held = TakeNotes(w.world());
            EXPECT_EQ(held.size(), 200u);
            EXPECT_FALSE(w.Obj("Item").GetComponent<Body2D>()->IsAwake());
        }
    }
    std::vector<std::string> want = {"9 Spot TriggerEnter Item"};
    for (int k = 10; k <= 16; ++k) want.push_back(fmt::format("{} Spot TriggerStay Item", k));
    want.push_back("17 Spot TriggerExit Item");
    EXPECT_EQ(seen, want);
}

// A dragged item is dropped while it already overlaps a solid table: its trigger overlap ends and
// a solid contact begins, so the table can stop it. Picked up again, it overlaps anew.
TEST(Contacts, DropInsideASolidColliderBeginsAContact) {
    TestWorld w(Scene({Item("Table", 0, 0, "static", false, 0, 2),
                       Item("Cup", 0.2f, 0.3f, "kinematic", true, 0, 0.5f, 1)}),
                RegisterContactProbe);
    auto body = w.Obj("Cup").GetComponent<Body2D>();
    auto box = w.Obj("Cup").GetComponent<BoxCollider2D>();
    w.Frames(2, kStep);
    EXPECT_EQ(TakeNotes(w.world()), (Notes{"Cup TriggerEnter Table", "Cup TriggerStay Table",
                                           "Table TriggerEnter Cup", "Table TriggerStay Cup"}));
    box->SetTrigger(false);
    body->SetBodyType(BodyType2D::Dynamic);
    w.Frames(1, kStep);
    EXPECT_EQ(TakeNotes(w.world()), (Notes{"Cup CollisionEnter Table", "Cup TriggerExit Table",
                                           "Table CollisionEnter Cup", "Table TriggerExit Cup"}));
    w.Frames(1, kStep);
    EXPECT_EQ(TakeNotes(w.world()), (Notes{"Cup CollisionStay Table", "Table CollisionStay Cup"}));
    body->SetBodyType(BodyType2D::Kinematic);
    box->SetTrigger(true);
    w.Frames(1, kStep);
    EXPECT_EQ(TakeNotes(w.world()), (Notes{"Cup TriggerEnter Table", "Table TriggerEnter Cup"}));
}

TEST(Contacts, DynamicItemFallsOntoASolidBoxThenRestsOnIt) {
    TestWorld w(Scene({Item("Shelf", 0, 0, "static", false, 0, 1),
                       Item("Apple", 0, 3, "dynamic", false, 0, 1, 1)}),
                RegisterContactProbe);
    int frames = 0;
    Notes first;
    while (first.empty() && frames < 200) {
        w.Frames(1, kStep);
        ++frames;
        first = TakeNotes(w.world());
    }
    EXPECT_EQ(first, (Notes{"Apple CollisionEnter Shelf", "Shelf CollisionEnter Apple"}));
    EXPECT_GT(frames, 10);  // it fell for a while first
    for (int i = 0; i < 60; ++i) {
        w.Frames(1, kStep);
        EXPECT_EQ(TakeNotes(w.world()),
                  (Notes{"Apple CollisionStay Shelf", "Shelf CollisionStay Apple"}));
    }
    // Written back to the transform: resting on top of the shelf.
    EXPECT_NEAR(w.Obj("Apple").transform().position().y, 1.0f, 0.03f);
    EXPECT_NEAR(w.Obj("Apple").transform().position().x, 0.0f, 0.01f);
}

// The transform is the truth: a resting, sleeping body put somewhere else by code starts from
// there.
TEST(Contacts, TransformMovesASleepingBody) {
    TestWorld w(Scene({Item("Floor", 0, 0, "static", false, 0, 1),
                       Item("Apple", 0, 1.01f, "dynamic", false, 0, 1, 1)}),
                RegisterContactProbe);
    w.Frames(120, kStep);
    auto* body = w.Obj("Apple").GetComponent<Body2D>();
    EXPECT_FALSE(body->IsAwake());
    w.Obj("Apple").transform().SetPosition(Vec2{4, 2});
    w.Frames(1, kStep);
    EXPECT_TRUE(body->IsAwake());
    EXPECT_NEAR(w.Obj("Apple").transform().position().x, 4.0f, 1e-4f);
    EXPECT_LT(w.Obj("Apple").transform().position().y, 2.0f);
    EXPECT_LT(body->velocity().y, 0.0f);
}

// A collider on a child of the body's object moves with the body; the callbacks reach both.
TEST(Contacts, ChildColliderBelongsToTheBodyAndBothObjectsHear) {
    TestWorld w(R"({"objects": [
        {"name": "Spot", "components": [{"type": "BoxCollider2D", "isTrigger": true}, {"type": "ContactProbe"}]},
        {"name": "Cart", "position": [3, 0], "components": [{"type": "Body2D", "gravityScale": 0}, {"type": "ContactProbe"}],
         "children": [{"name": "Wheel", "position": [-3, 0],
                       "components": [{"type": "BoxCollider2D", "isTrigger": true}, {"type": "ContactProbe"}]}]}
    ]})",
                RegisterContactProbe);
    w.Frames(1, kStep);
    EXPECT_EQ(w.Obj("Cart/Wheel").GetComponent<BoxCollider2D>()->attachedBody(),
              w.Obj("Cart").GetComponent<Body2D>());
    EXPECT_EQ(TakeNotes(w.world()), (Notes{"Cart TriggerEnter Spot", "Spot TriggerEnter Wheel",
                                           "Wheel TriggerEnter Spot"}));
    w.Obj("Cart").GetComponent<Body2D>()->SetVelocity({50, 0});
    w.Frames(3, kStep);
    Notes n = TakeNotes(w.world());
    EXPECT_NE(std::find(n.begin(), n.end(), "Spot TriggerExit Wheel"), n.end());
    EXPECT_GT(w.Obj("Cart").transform().position().x, 4.0f);
}

// Static colliders that change under or onto sleeping bodies wake them: Box2D does not.
TEST(Contacts, SleepingBodiesNoticeStaticCollidersThatChange) {
    // A shelf spot turning into a trigger (it got busy) lets the item resting on it fall through.
    TestWorld w(Scene({Item("Shelf", 0, 0, "static", false, 0, 1),
                       Item("Apple", 0, 1.01f, "dynamic", false, 0, 1, 1),
                       Item("Spot", -4, 0, "static", true), Item("Pear", 4, 0, "dynamic", true)}),
                RegisterContactProbe);
    w.Frames(120, kStep);
    ASSERT_FALSE(w.Obj("Apple").GetComponent<Body2D>()->IsAwake());
    ASSERT_FALSE(w.Obj("Pear").GetComponent<Body2D>()->IsAwake());
    const float restY = w.Obj("Apple").transform().position().y;
    w.Obj("Shelf").GetComponent<BoxCollider2D>()->SetTrigger(true);
    w.Frames(10, kStep);
    EXPECT_LT(w.Obj("Apple").transform().position().y, restY - 0.05f);
    // A spot moved onto an item lying still (both asleep as far as Box2D knows).
    TakeNotes(w.world());
    w.Obj("Spot").transform().SetPosition(Vec2{4.2f, 0});
    w.Frames(1, kStep);
    Notes pear;
    for (const auto& n : TakeNotes(w.world()))
        if (n.find("Pear") != std::string::npos) pear.push_back(n);
    EXPECT_EQ(pear, (Notes{"Pear TriggerEnter Spot", "Spot TriggerEnter Pear"}));
}

// A dragged trigger dropped onto a static trigger spot turns dynamic and solid there, then leaves
// it, by falling or by being moved, whether or not it was held still long enough to fall asleep
// first: the overlap ends once and nothing more is heard of it.
TEST(Contacts, ItemDroppedOnATriggerSpotLeavesItOnce) {
    for (const bool falls : {true, false})
        for (const int held : {0, 100}) {
            SCOPED_TRACE(fmt::format("{}, held {} steps", falls ? "falls" : "moved", held));
            TestWorld w(Scene({Item("Bed", 0, 0, "static", true, 0, 2),
                               Item("Cup", -4, 0.5f, "kinematic", true, 0, 0.5f, falls ? 1 : 0)}),
                        RegisterContactProbe);
            auto body = w.Obj("Cup").GetComponent<Body2D>();
            auto box = w.Obj("Cup").GetComponent<BoxCollider2D>();
            for (int k = 1; k <= 8; ++k) {
                w.Obj("Cup").transform().SetPosition(Vec2{-4 + 0.5f * static_cast<float>(k), 0.5f});
                w.Frames(1, kStep);
            }
            w.Frames(held, kStep);
            const Notes dragged = TakeNotes(w.world());
            EXPECT_EQ(std::count(dragged.begin(), dragged.end(), "Bed TriggerEnter Cup"), 1);
            box->SetTrigger(false);
            body->SetBodyType(BodyType2D::Dynamic);
            int exitAt = -1, lastBed = -1;
            for (int k = 0; k < 100; ++k) {
                if (!falls)
                    w.Obj("Cup").transform().SetPosition(Vec2{0.05f * static_cast<float>(k), 0.5f});
                w.Frames(1, kStep);
                for (const auto& n : TakeNotes(w.world())) {
                    if (n == "Bed TriggerExit Cup") {
                        EXPECT_EQ(exitAt, -1) << "a second exit";
                        exitAt = k;
                    }
                    if (n.find("Bed") != n.npos) lastBed = k;
                }
            }
            const Vec2 at = w.Obj("Cup").transform().position().xy();
            EXPECT_GT(std::max(std::abs(at.x), std::abs(at.y)), 1.3f) << "clear of the bed";
            EXPECT_NE(exitAt, -1);
            EXPECT_EQ(lastBed, exitAt) << "heard of the bed after leaving it";
        }
}

// A stay callback that changes who hears: the rest of that step's stays and the next step's
// follow what it did. Spot (static) overlaps Wheel, a child collider of Cart's body; Wheel's side
// is heard by Wheel and then Cart.
TEST(Contacts, StayCallbacksThatChangeWhoHears) {
    struct Row {
        const char* actor;
        const char* action;
        Notes acting, next;
    };
    const Notes all = {"Cart TriggerStay Spot", "Spot TriggerStay Wheel", "Wheel TriggerStay Spot"};
    const Row rows[] = {
        // A component added in a stay hears from the next step on (the side with three
        // listeners is the one whose record is not kept).
        {"Spot",
         "addProbe",
         all,
         {"Cart TriggerStay Spot", "Spot TriggerStay Wheel", "Spot TriggerStay Wheel",
          "Wheel TriggerStay Spot"}},
        {"Wheel",
         "addProbe",
         all,
         {"Cart TriggerStay Spot", "Spot TriggerStay Wheel", "Wheel TriggerStay Spot",
          "Wheel TriggerStay Spot"}},
        // A component removed hears no more; one switched off still hears.
        {"Cart", "removeSelf", all, {"Spot TriggerStay Wheel", "Wheel TriggerStay Spot"}},
        {"Spot", "disableSelf", all, all},
        // Switched off: its collider leaves at once, with exits, and nobody hears a stay of it
        // after an exit.
        {"Spot",
         "deactivateSelf",
         {"Cart TriggerExit Spot", "Spot TriggerStay Wheel", "Wheel TriggerExit Spot"},
         {}},
        {"Wheel",
         "deactivateSelf",
         {"Cart TriggerExit Spot", "Spot TriggerExit Wheel", "Spot TriggerStay Wheel",
          "Wheel TriggerStay Spot"},
         {}},
        {"Cart",
         "deactivateSelf",
         {"Cart TriggerStay Spot", "Spot TriggerExit Wheel", "Spot TriggerStay Wheel",
          "Wheel TriggerStay Spot"},
         {}},
        {"Spot",
         "disableOther",
         {"Cart TriggerExit Spot", "Spot TriggerExit Wheel", "Spot TriggerStay Wheel",
          "Wheel TriggerExit Spot"},
         {}},
        {"Wheel",
         "disableOther",
         {"Cart TriggerExit Spot", "Spot TriggerExit Wheel", "Spot TriggerStay Wheel",
          "Wheel TriggerExit Spot", "Wheel TriggerStay Spot"},
         {}},
        // Destroyed: it goes at the end of the frame, so the objects still live hear the rest.
        {"Spot",
         "destroyOther",
         {"Cart TriggerExit Spot", "Cart TriggerStay Spot", "Spot TriggerExit Wheel",
          "Spot TriggerStay Wheel"},
         {}},
        {"Wheel",
         "destroyOther",
         {"Cart TriggerExit Spot", "Cart TriggerStay Spot", "Spot TriggerStay Wheel",
          "Wheel TriggerExit Spot", "Wheel TriggerStay Spot"},
         {}},
        {"Cart",
         "destroySelf",
         {"Cart TriggerStay Spot", "Spot TriggerExit Wheel", "Spot TriggerStay Wheel",
          "Wheel TriggerStay Spot"},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(fmt::format("{} {}", row.actor, row.action));
        TestWorld w(R"({"objects": [
            {"name": "Spot", "components": [{"type": "BoxCollider2D", "isTrigger": true}, {"type": "ContactProbe"}]},
            {"name": "Cart", "position": [0.3, 0], "components": [{"type": "Body2D", "gravityScale": 0}, {"type": "ContactProbe"}],
             "children": [{"name": "Wheel", "components": [{"type": "BoxCollider2D", "isTrigger": true}, {"type": "ContactProbe"}]}]}
        ]})",
                    RegisterContactProbe);
        w.Frames(1, kStep);
        TakeNotes(w.world());
        GameObject& actor =
            std::string(row.actor) == "Wheel" ? w.Obj("Cart/Wheel") : w.Obj(row.actor);
        actor.GetComponent<ContactProbe>()->onStay = row.action;
        w.Frames(1, kStep);
        Notes acting = TakeNotes(w.world());
        w.Frames(1, kStep);
        Notes next = TakeNotes(w.world());
        EXPECT_EQ(acting, row.acting);
        EXPECT_EQ(next, row.next);
    }
}

// A shape scaled past any scene (as a damaged save once asked) has no fixture, as one scaled to
// nothing: Box2D would abort on its overflowing area. Scaled back, it touches again.
TEST(Contacts, AShapeScaledPastAnySceneTouchesNothingAndNeverAborts) {
    for (float huge : {3.4e38f, 1e30f, 1e7f}) {
        SCOPED_TRACE(huge);
        TestWorld w(Scene({Item("Spot", 0, 0, "static", true), Item("Item", 0, 0, "dynamic", true),
                           Item("Ball", 0, 0, "dynamic", true)}),
                    RegisterContactProbe);
        w.Obj("Item").transform().SetLocalScale(Vec3(1, huge, 1));
        w.Obj("Ball").AddComponent<CircleCollider2D>()->SetRadius(huge);
        w.Frames(3, kStep);
        for (const std::string& n : TakeNotes(w.world()))
            EXPECT_EQ(n.find("Item"), std::string::npos) << n;
        w.Obj("Item").transform().SetLocalScale(Vec3(1, 1, 1));
        w.Frames(1, kStep);
        Notes notes = TakeNotes(w.world());
        EXPECT_NE(std::find(notes.begin(), notes.end(), "Item TriggerEnter Spot"), notes.end());
    }
}
