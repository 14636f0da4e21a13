#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <map>

#include "ContactProbe.h"
#include "TestWorld.h"
#include "engine/physics/Physics2D.h"

using namespace clover;
using namespace clover::test;

namespace {

constexpr float kStep = 0.02f;  // one frame = exactly one physics step

// A scroll view's content carrying a spot with an item resting in it and a solid floor with a box
// falling onto it; outside the content a dynamic trigger ("Visitor") the content scrolls onto.
const char* kScene = R"({"objects": [
    {"name": "Canvas", "scale": [0.01, 0.01, 1], "children": [
      {"name": "Content", "children": [
        {"name": "Spot", "position": [0, 0], "components": [
          {"type": "BoxCollider2D", "isTrigger": true, "size": [100, 100]}, {"type": "ContactProbe"}]},
        {"name": "Item", "position": [20, 0], "components": [
          {"type": "Body2D", "gravityScale": 0}, {"type": "BoxCollider2D", "isTrigger": true, "size": [50, 50]},
          {"type": "ContactProbe"}]},
        {"name": "Floor", "position": [1000, -200], "components": [{"type": "BoxCollider2D", "size": [400, 20]}]},
        {"name": "Box", "position": [1000, 0], "components": [
          {"type": "Body2D", "gravityScale": 1}, {"type": "BoxCollider2D", "size": [40, 40]}]},
        {"name": "Far", "position": [-600, 0], "components": [
          {"type": "BoxCollider2D", "isTrigger": true, "size": [100, 100]}, {"type": "ContactProbe"}]}
      ]}
    ]},
    {"name": "Visitor", "position": [-3, 0], "components": [
      {"type": "Body2D", "gravityScale": 0}, {"type": "BoxCollider2D", "isTrigger": true, "size": [0.5, 0.5]},
      {"type": "ContactProbe"}]}
]})";

std::map<const b2Body*, b2Vec2> Poses(b2World& box2d) {
    std::map<const b2Body*, b2Vec2> out;
    for (const b2Body* b = box2d.GetBodyList(); b; b = b->GetNext()) out[b] = b->GetPosition();
    return out;
}

void Scroll(TestWorld& w, float dx) {
    Transform& content = w.Obj("Canvas/Content").transform();
    content.SetLocalPosition(content.localPosition() + Vec3(dx, 0, 0));
}

}  // namespace

// Scrolling the content moves none of the bodies below it in Box2D, only the one outside; what the
// game sees is the same as in the world's own frame: the pair in the content goes on with stays,
// the content brings its spot onto the visitor (enter, then exit when it scrolls away), the pick
// finds colliders where they are drawn, and a box falling onto the floor lands as the floor moves.
TEST(PhysicsFrame, ScrollingMovesOnlyWhatIsOutsideTheContent) {
    for (bool framed : {true, false}) {
        SCOPED_TRACE(framed ? "in the content's frame" : "in the world's frame");
        TestWorld w(kScene, RegisterContactProbe);
        auto& physics = *w->GetService<Physics2D>();
        if (framed) physics.SetFrame(&w.Obj("Canvas/Content"));
        w.Frames(2, kStep);
        TakeNotes(w.world());

        const auto before = Poses(physics.box2d());
        Scroll(w, 150);
        w.Frames(1, kStep);
        const auto after = Poses(physics.box2d());
        int moved = 0;
        for (const auto& [body, p] : before)
            if (body->GetType() != b2_dynamicBody || body->GetGravityScale() == 0)
                moved += after.at(body).x != p.x || after.at(body).y != p.y;
        // Framed, only the visitor moves in Box2D; otherwise the four still ones in the content.
        EXPECT_EQ(moved, framed ? 1 : 4);
        EXPECT_EQ(TakeNotes(w.world()), (Notes{"Item TriggerStay Spot", "Spot TriggerStay Item"}));

        // The content at 3 world units: the far spot (-6 in it) comes over the visitor at -3.
        Scroll(w, 150);
        w.Frames(1, kStep);
        EXPECT_EQ(TakeNotes(w.world()),
                  (Notes{"Far TriggerEnter Visitor", "Item TriggerStay Spot",
                         "Spot TriggerStay Item", "Visitor TriggerEnter Far"}));
        Collider2D* picked = physics.OverlapPoint({-3, 0});
        ASSERT_NE(picked, nullptr);
        EXPECT_EQ(picked->gameObject().name(), "Visitor");
        EXPECT_EQ(physics.OverlapPointAll({-3, 0}).size(), 2u);
        picked = physics.OverlapPoint({3.4f, 0});
        ASSERT_NE(picked, nullptr);
        EXPECT_EQ(picked->gameObject().name(), "Item");
        // The floor's top, 1.9 below the content, from above.
        std::vector<RaycastHit2D> hits = physics.Raycast({11.5f, 0}, {0, -1}, 10);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits.front().collider->gameObject().name(), "Floor");
        EXPECT_NEAR(hits.front().point.x, 11.5f, 1e-4f);
        EXPECT_NEAR(hits.front().point.y, -1.9f, 1e-3f);
        EXPECT_NEAR(hits.front().distance, 1.9f, 1e-3f);

        Scroll(w, -450);
        w.Frames(1, kStep);
        Notes notes = TakeNotes(w.world());
        EXPECT_NE(std::find(notes.begin(), notes.end(), "Visitor TriggerExit Far"), notes.end());

        // The box has landed on the floor (its top at -1.9) wherever the scrolls left it.
        w.Frames(120, kStep);
        const Vec3 box = w.Obj("Canvas/Content/Box").transform().localPosition();
        EXPECT_NEAR(box.x, 1000, 1);
        EXPECT_NEAR(box.y, -170, 1.5f);
        EXPECT_EQ(w.Errors(), 0);
    }
}

// Whichever frame is taken or let go in the middle of play (the scroll view switched off, the
// content destroyed), nothing fakes an exit or an enter and the pick stays right.
TEST(PhysicsFrame, ChangingTheFrameKeepsThePairs) {
    TestWorld w(kScene, RegisterContactProbe);
    auto& physics = *w->GetService<Physics2D>();
    const Notes stays = {"Item TriggerStay Spot", "Spot TriggerStay Item"};
    w.Frames(2, kStep);
    TakeNotes(w.world());
    for (GameObject* frame :
         {&w.Obj("Canvas/Content"), static_cast<GameObject*>(nullptr), &w.Obj("Canvas")}) {
        physics.SetFrame(frame);
        Scroll(w, 40);
        w.Frames(1, kStep);
        EXPECT_EQ(TakeNotes(w.world()), stays);
        EXPECT_EQ(physics.frame(), frame);
        Collider2D* picked = physics.OverlapPoint(
            Vec2{w.Obj("Canvas/Content/Item").transform().position().x + 0.2f, 0});
        ASSERT_NE(picked, nullptr);
        EXPECT_EQ(picked->gameObject().name(), "Item");
    }
    // The frame object goes: the world's own frame from the next step on.
    physics.SetFrame(&w.Obj("Canvas/Content"));
    w.Frames(1, kStep);
    TakeNotes(w.world());
    w->Destroy(w.Obj("Visitor"));
    w.Frames(1, kStep);
    w->Destroy(w.Obj("Canvas"));
    w.Frames(2, kStep);
    EXPECT_EQ(physics.frame(), nullptr);
    EXPECT_EQ(w.Errors(), 0);
}
