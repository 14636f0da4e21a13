/*
 * Loads a nested scene and finds the child by path, with z defaulting to 0.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"

using namespace clover;

TEST(World, LoadsObjectsFromJson) {
    test::TestWorld w(R"({"objects": [{"name": "A", "children": [{"name": "B", "position": [1, 2]}]}]})");
    EXPECT_EQ(w.Obj("A/B").transform().localPosition(), Vec3(1, 2, 0));
}
