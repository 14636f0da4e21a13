/*
 * Queries a scene of static boxes and compares the names of the colliders found, in order, with
 * the expected ones. The first test runs a table of Raycast calls, then checks the distances and
 * normal of one ray; the second asks OverlapPoint again after each change to sibling order,
 * enabled flag, position or scale. Each test builds its own world from kScene, so changes made in
 * one can't reach the other, but within the second test the changes pile up and later answers
 * depend on earlier ones.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "ContactProbe.h"
#include "TestWorld.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"

using namespace clover;
using namespace clover::test;

namespace {

// Static boxes (unit size unless given) laid out for the pick: draw order is child order.
const char* kScene = R"({"objects": [
    {"name": "Back", "components": [{"type": "BoxCollider2D", "size": [2, 2]}]},
    {"name": "Front", "position": [0.5, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true}]},
    {"name": "Parent", "position": [-3, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2]}],
     "children": [{"name": "Child", "components": [{"type": "BoxCollider2D"}]}]},
    {"name": "Under", "position": [3, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2]}]},
    {"name": "Ignored", "layer": 2, "position": [3, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2]}]},
    {"name": "Below", "position": [6, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2]}]},
    {"name": "Off", "position": [6, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2], "enabled": false}]},
    {"name": "Hidden", "active": false, "position": [6, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2]}]},
    {"name": "Near", "position": [12, 0], "components": [{"type": "BoxCollider2D"}]},
    {"name": "Far", "layer": 9, "position": [14, 0], "components": [{"type": "BoxCollider2D"}]},
    {"name": "Canvas", "position": [0, 5], "scale": [0.01, 0.01, 1],
     "children": [{"name": "Apple", "position": [100, 0], "components": [{"type": "BoxCollider2D", "size": [120, 120]}]}]}
]})";

// Joins the names in the order of the hits, so one string comparison checks both which objects
// were hit and how they were sorted. No hits give an empty string, which is how the table writes a
// miss.
std::string Names(const std::vector<RaycastHit2D>& hits) {
    std::string out;
    for (const auto& h : hits) out += (out.empty() ? "" : " ") + h.collider->gameObject().name();
    return out;
}

}  // namespace

TEST(Pick, ContainersTopmostFirstThenRayOrder) {
    TestWorld w(kScene);
    auto& physics = *w->GetService<Physics2D>();
    struct Row {
        Vec2 at, dir;
        float distance;
        uint32_t mask;
        const char* want;
    };
    // A zero direction with zero distance asks about a single point. Near spans x 11.5 to 12.5 and
    // Far 13.5 to 14.5, so a ray from x = 10 needs a length over 1.5 to reach the first: length 5
    // meets both, length 1 stops at 11. Apple's centre is at 100 * 0.01 = 1 and its half width is
    // 60 * 0.01 = 0.6, so its right edge at 1.6 lies between the two points tried.
    const Row rows[] = {
        {{0.2f, 0},
         {0, 0},
         0,
         Physics2D::kAllLayers,
         "Front Back"},  // the later sibling draws on top
        {{-3, 0}, {1, 0}, 0.1f, Physics2D::kAllLayers, "Child Parent"},  // a child over its parent
        {{3, 0}, {0, 0}, 0, Physics2D::kAllLayers, "Under"},             // layer 2 is never picked
        {{3, 0}, {0, 0}, 0, 1u << 2, ""},                                // not even when asked for
        {{6, 0}, {0, 0}, 0, Physics2D::kAllLayers, "Below"},      // disabled and inactive skipped
        {{10, 0}, {1, 0}, 5, Physics2D::kAllLayers, "Near Far"},  // in ray order
        {{12.2f, 0},
         {1, 0},
         5,
         Physics2D::kAllLayers,
         "Near Far"},  // Box2D's ray misses its container
        {{10, 0}, {1, 0}, 5, 1u << 9, "Far"},
        {{10, 0}, {1, 0}, 1, Physics2D::kAllLayers, ""},  // too short
        {{1.55f, 5},
         {0, 0},
         0,
         Physics2D::kAllLayers,
         "Apple"},  // 120 canvas units = 1.2 world units
        {{1.65f, 5}, {0, 0}, 0, Physics2D::kAllLayers, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(fmt::format("at ({}, {}) dir ({}, {}) for {}", r.at.x, r.at.y, r.dir.x,
                                 r.dir.y, r.distance));
        EXPECT_EQ(Names(physics.Raycast(r.at, r.dir, r.distance, r.mask)), r.want);
    }
    auto hits = physics.Raycast({10, 0}, {1, 0}, 5);
    // An assert rather than an expect, because the lines below index both hits.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[0].distance, 1.5f, 0.02f);
    EXPECT_NEAR(hits[1].distance, 3.5f, 0.02f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-4f);
}

// The pick sees what the transforms say now, before any physics step, and follows changes.
TEST(Pick, FollowsTransformsOrderAndEnabledFlagAtOnce) {
    TestWorld w(kScene);
    auto& physics = *w->GetService<Physics2D>();
    EXPECT_EQ(physics.OverlapPoint({0.2f, 0})->gameObject().name(), "Front");
    // Back covers x -1 to 1 and Front -0.5 to 1.5, so both hold the point at 0.2 and only the draw
    // order decides between them.
    w.Obj("Back").transform().SetAsLastSibling();
    EXPECT_EQ(physics.OverlapPoint({0.2f, 0})->gameObject().name(), "Back");
    w.Obj("Back").GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(physics.OverlapPoint({0.2f, 0})->gameObject().name(), "Front");
    // Back is still disabled here, so once Front has left nothing remains under the old point.
    w.Obj("Front").transform().SetPosition(Vec2{20, 0});
    EXPECT_EQ(physics.OverlapPoint({0.2f, 0}), nullptr);
    EXPECT_EQ(physics.OverlapPoint({20, 0})->gameObject().name(), "Front");
    // Half the scale makes the half width 0.3, so Apple now spans x 0.7 to 1.3 and y 4.7 to 5.3.
    // The point at 1.4 was inside before and is outside now, while (1.25, 5.25) is just within the
    // corner.
    w.Obj("Canvas/Apple").transform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(physics.OverlapPoint({1.4f, 5}), nullptr);
    EXPECT_NE(physics.OverlapPoint({1.25f, 5.25f}), nullptr);
}
