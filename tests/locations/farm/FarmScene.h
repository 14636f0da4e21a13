#pragma once
// A small farm yard for tests: the item scene's camera, controller, ground band (canvas y -400 to
// -200, world -4 to -2) and canvas, with the yard's controller on the manager and free items that
// may carry more components.

#include <string>

#include "TestWorld.h"
#include "engine/audio/AudioSystem.h"
#include "items/ItemScene.h"

namespace clover::test {

// A free 120×120 item; `components` (comma-separated JSON objects) follow its item body and
// `children` follow its shadow.
inline std::string FarmItem(const std::string& name, float x, float y,
                            const std::string& groundDetect = "",
                            const std::string& components = "", const std::string& children = "") {
    std::string gd =
        R"({"type": "GroundDetect")" + (groundDetect.empty() ? "" : ", " + groundDetect) + "}";
    return R"({"name": ")" + name + R"(", "layer": 9, "position": [)" + std::to_string(x) + ", " +
           std::to_string(y) +
           R"(], "size": [120, 120], "components": [{"type": "Image"}, {"type": "Body2D", "gravityScale": 0},
           {"type": "BoxCollider2D", "size": [120, 120], "isTrigger": true}, )" +
           gd + (components.empty() ? "" : ", " + components) +
           R"(], "children": [{"name": "Shadow", "tag": "Shadow", "position": [0, -56], "components": [{"type": "Image"}]})" +
           (children.empty() ? "" : ", " + children) + "]}";
}

// `yard`: more settings of the yard's controller; `more`: objects under the canvas.
inline std::string FarmScene(const std::string& items, const std::string& more = "",
                             const std::string& yard = "") {
    return R"({"objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "AudioManager", "prefab": "SoundService"},
      {"name": "Manager", "components": [
        {"type": "DragAndDropBrimlo", "ItemParent": "Canvas/Items", "CurrentScroll": "Canvas/Scroll"},
        {"type": "GroundLimits", "upperRight": "Canvas/UpperRight", "lowerLeft": "Canvas/LowerLeft"},
        {"type": "FarmingView", "logPrefabs": ["FirewoodLeft", "FirewoodRight"])" +
           (yard.empty() ? "" : ", " + yard) + R"(}]},
      {"name": "Canvas", "scale": 0.01, "components": [{"type": "Canvas"}], "children": [
        {"name": "Scroll", "size": [1920, 1080], "components": [{"type": "ScrollRect", "vertical": false}]},
        {"name": "LowerLeft", "position": [-900, -400]},
        {"name": "UpperRight", "position": [900, -200]},
        {"name": "Items", "children": [)" +
           items + "]}" + (more.empty() ? "" : ", " + more) + "]}]}";
}

inline int Requests(ItemFixture& f, const char* kind, const char* sound) {
    return f.w->GetService<AudioSystem>()->CountRequests(kind, sound);
}

}  // namespace clover::test
