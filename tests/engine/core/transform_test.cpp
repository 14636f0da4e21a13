/*
 * Checks how a transform's local and world pose are derived from each other through rotated,
 * scaled and changing parents. Scenes are loaded from JSON, one transform is changed, and the pose
 * read back is compared with values worked out by hand. The last test covers the cached world pose
 * and the version number that tells readers it has changed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TestWorld.h"

using namespace clover;
using namespace clover::test;

namespace {
void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}
}  // namespace

TEST(Transform, WorldAndLocalThroughRotatedAndScaledParents) {
    TestWorld w(
        R"({"objects": [{"name": "P", "position": [10, 0, 1], "rotation": 90, "scale": [2, 3, 1],
                    "children": [{"name": "C", "position": [1, 1, 2], "rotation": 15, "scale": 0.5}]}]})");
    Transform& c = w.Obj("P/C").transform();
    // (1,1) scaled (2,3) = (2,3), rotated 90° = (-3,2), moved by (10,0).
    ExpectNear(c.position(), {7, 2, 3}, "position");
    // Rotations add up, 90 + 15. The lossy scale is the plain product per axis, (2·0.5, 3·0.5,
    // 1·0.5), and takes no account of the child's own turn.
    EXPECT_NEAR(c.rotationZ(), 105, 1e-4);
    ExpectNear(c.lossyScale(), {1, 1.5f, 0.5f}, "lossy scale");
    // The way back undoes the steps in reverse: (7,2) less (10,0) is (-3,2), turned by -90° it is
    // (2,3), and divided by (2,3) it is (1,1).
    Vec2 back = w.Obj("P").transform().InverseTransformPoint({7, 2});
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 1, 1e-4);

    c.SetPosition(Vec3{10, 0, 1});
    ExpectNear(c.localPosition(), {0, 0, 0}, "world set to the parent's origin");
    c.SetRotationZ(0);
    // A world angle of 0 under a parent at 90° needs a local angle of -90°.
    EXPECT_NEAR(c.localRotationZ(), -90, 1e-4);
}

TEST(Transform, ReparentKeepsOrDropsTheWorldPose) {
    TestWorld w(R"({"objects": [{"name": "A", "position": [5, 5], "rotation": 30, "scale": 2},
                                {"name": "B", "position": [-3, 1], "scale": 0.5, "children": [{"name": "C", "position": [2, 0]}]}]})");
    Transform& c = w.Obj("B/C").transform();
    Vec3 before = c.position();
    float rotBefore = c.rotationZ();
    Vec3 scaleBefore = c.lossyScale();
    // With true the local values are recomputed to hold the world pose: the world scale of 0.5
    // under A's scale of 2 becomes a local 0.25.
    c.SetParent(&w.Obj("A").transform(), true);
    ExpectNear(c.position(), before, "kept world position");
    EXPECT_NEAR(c.rotationZ(), rotBefore, 1e-4);
    ExpectNear(c.lossyScale(), scaleBefore, "kept world scale");
    EXPECT_EQ(c.parent(), &w.Obj("A").transform());
    EXPECT_EQ(c.GetSiblingIndex(), 0);

    Vec3 local = c.localPosition();
    // With false the local values stay as they are, so the world pose jumps with the new parent.
    c.SetParent(&w.Obj("B").transform(), false);
    ExpectNear(c.localPosition(), local, "kept local position");

    c.SetParent(nullptr, true);
    EXPECT_EQ(c.parent(), nullptr);
    // An object that loses its parent joins the end of the root list.
    EXPECT_EQ(w->roots().back(), &c);

    // A parent cannot become a child of its own descendant.
    w.Obj("A").transform().SetParent(&w.Obj("B").transform());
    w.Obj("B").transform().SetParent(&w.Obj("B/A").transform());
    // The refused call leaves B a root and logs one error; going through with it would make a loop
    // of parents.
    EXPECT_EQ(w.Obj("B").transform().parent(), nullptr);
    EXPECT_EQ(w.Errors(), 1);
}

TEST(Transform, ScaleZeroOnZDoesNotBreakDepth) {
    TestWorld w(
        R"({"objects": [{"name": "P", "position": [0, 0, 4], "scale": [0.4, 0.4, 0], "children": [{"name": "C"}]}]})");
    Transform& c = w.Obj("P/C").transform();
    // World z is 4 + 0 · local z, so no local z can reach 0, and a plain division would give
    // infinity. Only a finite z is asked for, while x must still come out right.
    c.SetPosition(Vec3{1, 1, 0});
    EXPECT_TRUE(std::isfinite(c.localPosition().z));
    EXPECT_NEAR(c.position().x, 1, 1e-4);
}

// The world pose is cached: every change above a transform that was already read must show in
// it, and in its world version, at once.
TEST(Transform, CachedWorldPoseFollowsEveryChangeAbove) {
    TestWorld w(
        R"({"objects": [{"name": "A", "children": [{"name": "B", "children": [{"name": "C", "position": [1, 0]}]}]},
                                {"name": "D", "position": [100, 0]}]})");
    Transform& a = w.Obj("A").transform();
    Transform& b = w.Obj("A/B").transform();
    Transform& c = w.Obj("A/B/C").transform();
    Transform& d = w.Obj("D").transform();
    struct Case {
        const char* what;
        std::function<void()> change;
        Vec3 expected;
    };
    // The cases run in order on one world, and each expected value builds on the changes before
    // it. C starts at (1,0); moving A gives (11,0), turning B swings the offset to (10,1), and
    // doubling A's scale makes it (10,2). Under D, B keeps its turn but loses A's scale, giving
    // (100,1).
    const Case cases[] = {
        {"grandparent moved",
         [&] {
             a.SetLocalPosition(Vec3{10, 0, 0});
         },
         {11, 0, 0}},
        {"parent turned", [&] { b.SetLocalRotationZ(90); }, {10, 1, 0}},
        {"grandparent scaled",
         [&] {
             a.SetLocalScale({2, 2, 1});
         },
         {10, 2, 0}},
        {"parent moved to another root", [&] { b.SetParent(&d, false); }, {100, 1, 0}},
        {"the new root moved",
         [&] {
             d.SetLocalPosition(Vec3{50, 0, 0});
         },
         {50, 1, 0}},
        {"itself moved",
         [&] {
             c.SetLocalPosition(Vec3{0, 0, 0});
         },
         {50, 0, 0}},
    };
    for (const Case& k : cases) {
        // The version and the pose are both read before the change, so a cache that is not
        // invalidated would return the old position below.
        const uint32_t before = c.worldVersion();
        (void)c.position();
        k.change();
        EXPECT_NE(c.worldVersion(), before) << k.what;
        ExpectNear(c.position(), k.expected, k.what);
    }
    // Reading again without a change keeps the version.
    const uint32_t still = c.worldVersion();
    (void)c.WorldMatrix();
    EXPECT_EQ(c.worldVersion(), still);
}
