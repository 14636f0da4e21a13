// A collider's surface comes from its data: density, friction and restitution, with Box2D's
// usual defaults for a game (1, 0.4, 0).

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"

using namespace clover;
using namespace clover::test;

TEST(ColliderMaterial, RestitutionMakesABallBounceAndTheDefaultsStay) {
    TestWorld w(R"({"objects": [
        {"name": "Floor", "position": [0, -1], "components": [{"type": "BoxCollider2D", "size": [20, 1]}]},
        {"name": "Ball", "position": [-3, 2], "components": [{"type": "Body2D"},
            {"type": "CircleCollider2D", "radius": 0.5, "restitution": 1, "friction": 0.1, "density": 2}]},
        {"name": "Stone", "position": [3, 2], "components": [{"type": "Body2D"},
            {"type": "CircleCollider2D", "radius": 0.5}]}]})");
    const Collider2D::Material& stone = w.Obj("Stone").GetComponent<Collider2D>()->material();
    EXPECT_EQ(stone, (Collider2D::Material{1, 0.4f, 0}));
    EXPECT_EQ(w.Obj("Ball").GetComponent<Collider2D>()->material(),
              (Collider2D::Material{2, 0.1f, 1}));
    // Both land after about 0.55 s; a little later only the ball is on its way up again.
    w.Seconds(0.8f);
    EXPECT_GT(w.Obj("Ball").GetComponent<Body2D>()->velocity().y, 1.0f);
    EXPECT_NEAR(w.Obj("Stone").GetComponent<Body2D>()->velocity().y, 0.0f, 0.5f);
}
