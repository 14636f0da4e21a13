/*
 * Builds the JSON dump of small worlds after a few frames and checks the form that readers of the
 * dump depend on. That covers the order of keys, objects named by their full path, short float
 * text and sounds listed both as requests and as clips now playing. The world has to run before
 * the dump is built, since frame count and sounds come from those frames.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "app/StateDump.h"
#include "engine/audio/AudioSystem.h"

using namespace clover;

TEST(StateDump, HasTheDocumentedShape) {
    // The canvas scale of 0.01 makes local and world positions differ, so a mix-up of the two
    // would show. The door carries two cameras to force a name clash among its components.
    test::TestWorld w(R"({"objects": [
        {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
        {"name": "Canvas", "scale": 0.01, "children": [
            {"name": "Off", "active": false},
            {"name": "Door", "tag": "Item", "layer": 9, "position": [30, 40, 2], "rotation": 90, "scale": [2, 3],
             "components": [{"type": "Button", "onClick": [{"target": "Canvas/Door", "operation": "Click"}]},
                            {"type": "Camera", "orthographicSize": 0.3},
                            {"type": "Camera", "enabled": false}]}]}]})");
    w.Frames(2);
    auto d = StateDump::Build(w.world());

    // The keys are compared in sequence, and "scene" before "buildIndex" is not alphabetical. The
    // dump therefore needs a JSON type that keeps insertion order, which the default
    // nlohmann::json does not.
    std::vector<std::string> keys;
    for (auto it = d.begin(); it != d.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"scene", "buildIndex", "frame", "time", "objects",
                                              "sounds", "log"}));
    EXPECT_EQ(d["frame"], 2);
    // Main Camera is 0, Canvas 1, Off 2 and Door 3. The inactive object is listed too, and the
    // fixed indexes below rest on this order.
    ASSERT_EQ(d["objects"].size(), 4u);  // depth-first, in draw order
    EXPECT_EQ(d["objects"][2]["path"], "Canvas/Off");
    const auto& door = d["objects"][3];
    std::vector<std::string> objectKeys;
    for (auto it = door.begin(); it != door.end(); ++it) objectKeys.push_back(it.key());
    EXPECT_EQ(objectKeys, (std::vector<std::string>{"path", "name", "tag", "layer", "active",
                                                    "activeInHierarchy", "parent", "siblingIndex",
                                                    "localPosition", "position", "localScale",
                                                    "localRotation", "components"}));
    EXPECT_EQ(door["path"], "Canvas/Door");
    EXPECT_EQ(door["tag"], "Item");
    EXPECT_EQ(door["layer"], 9);
    EXPECT_EQ(door["parent"], "Canvas");
    // Siblings count from 0, and the inactive one before the door counts as well.
    EXPECT_EQ(door["siblingIndex"], 1);
    EXPECT_EQ(door["localPosition"].dump(), "[30.0,40.0,2.0]");
    // 30 canvas units times 0.01 is 0.3 in the world, with a tolerance for float rounding.
    EXPECT_NEAR(door["position"][0].get<double>(), 0.3, 1e-6);
    EXPECT_NEAR(door["position"][1].get<double>(), 0.4, 1e-6);
    EXPECT_EQ(door["localRotation"].dump(), "[0.0,0.0,90.0]");
    EXPECT_EQ(d["objects"][2]["active"], false);
    EXPECT_EQ(d["objects"][2]["activeInHierarchy"], false);
    // A root object keeps its "parent" key and holds null there.
    EXPECT_TRUE(d["objects"][0]["parent"].is_null());

    const auto& comps = door["components"];
    EXPECT_EQ(comps["Button"]["onClick"][0]["target"], "Canvas/Door");  // references as paths
    // The scene does not set this field, so the dump shows defaults as well as given values.
    EXPECT_EQ(comps["Button"]["interactable"], true);
    // The float 0.3 widened to a double would print as 0.30000001192092896.
    EXPECT_EQ(comps["Camera"]["orthographicSize"].dump(),
              "0.3");                                 // floats written as the float had them
    // The first component of a type has the bare name; the number starts at 1 with the second.
    EXPECT_EQ(comps["Camera[1]"]["enabled"], false);  // a second component of the same type

    EXPECT_TRUE(d["sounds"]["playing"].is_array());
    EXPECT_TRUE(d["sounds"]["requests"].is_array());
    // Compared with the world's own count, so the test does not depend on whether this scene logs
    // errors.
    EXPECT_EQ(d["log"]["errors"], w.Errors());
}

TEST(StateDump, ListsSoundRequestsAndPlayingClips) {
    test::TestWorld w(
        R"({"objects": [{"name": "Radio", "components": [{"type": "AudioSource", "clip": "Cow", "loop": true}]}]})");
    // The source starts by itself, and three frames must still leave just one request. Looping
    // keeps the clip in the playing list however short it is.
    w.Frames(3);
    auto d = StateDump::Build(w.world());
    ASSERT_EQ(d["sounds"]["requests"].size(), 1u);
    EXPECT_EQ(d["sounds"]["requests"][0][1], "Play");
    EXPECT_EQ(d["sounds"]["requests"][0][2], "Cow");
    EXPECT_EQ(d["sounds"]["playing"].dump(), R"(["Cow"])");
}
