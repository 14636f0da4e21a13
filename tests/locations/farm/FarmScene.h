#pragma once
// A small farm yard for tests: the item scene (see ItemScene.h) with the yard's controller on the
// manager and free items that may carry more components.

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
    return ItemWith(name, x, y, groundDetect, components, children);
}

// `yard`: more settings of the yard's controller; `more`: objects under the canvas.
inline std::string FarmScene(const std::string& items, const std::string& more = "",
                             const std::string& yard = "") {
    return ItemScene(items, more, "",
                     R"({"type": "FarmingView", "logPrefabs": ["FirewoodRight", "FirewoodLeft"])" +
                         (yard.empty() ? "" : ", " + yard) + "}");
}

inline int Requests(ItemFixture& f, const char* kind, const char* sound) {
    return f.w->GetService<AudioSystem>()->CountRequests(kind, sound);
}

}  // namespace clover::test

namespace clover::test {

// The watering can at canvas (x, y) with its level (fill amount) and its spout's water.
inline std::string Can(float x, float y, float level, const std::string& name = "WaterCan") {
    const std::string at = "Canvas/Items/" + name;
    return FarmItem(
        name, x, y, "",
        R"({"type": "WaterCanController", "waterLevelIndicator": ")" + at +
            R"(/Level", "myWaterParticles": ")" + at + R"(/Spout", "mainScript": "Manager"})",
        R"({"name": "Level", "components": [{"type": "Image", "fillAmount": )" +
            std::to_string(level) +
            R"(}]}, {"name": "Spout", "components": [{"type": "ParticleSystem", "playOnAwake": false}]})");
}

// A seed bag of plant `seed` with its falling seeds (inactive until it pours).
inline std::string Bag(const std::string& name, float x, float y, int seed) {
    return FarmItem(
        name, x, y, "",
        R"({"type": "SeedManager", "mySeedIndex": )" + std::to_string(seed) +
            R"(, "mySeedParticles": "Canvas/Items/)" + name + R"(/Seeds"})",
        R"({"name": "Seeds", "active": false, "components": [{"type": "ParticleSystem", "playOnAwake": false}]})");
}

// A plant bed at canvas (x, 0), well above the band: its plant (scale 0) and overlay (alpha 0).
inline std::string Bed(const std::string& name, float x) {
    const std::string at = "Canvas/" + name;
    return R"({"name": ")" + name + R"(", "tag": "PickingSpot", "position": [)" +
           std::to_string(x) + R"(, -100], "components": [
        {"type": "BoxCollider2D", "size": [300, 120], "isTrigger": true},
        {"type": "PlantManager", "myFlower": ")" +
           at + R"(/Plant", "miti": ")" + at + R"(/Soil"}], "children": [
        {"name": "Soil", "components": [{"type": "Image", "color": [1, 1, 1, 0]}]},
        {"name": "Plant", "scale": [0, 0, 0], "components": [{"type": "Image"}]}]})";
}

// The yard's tap settings with the can's spot under the tap at canvas (-600, -100).
inline std::string TapYard(bool running, const std::string& can = "Canvas/Items/WaterCan") {
    return R"("waterCan": ")" + can +
           R"(", "waterCanSpot": "Canvas/WaterPotSpot", "tapWater": "Canvas/TapWater", "tapWaterStatus": )" +
           (running ? "true" : "false") + R"(, "grownflowers": ["Apple", "Carrot", "Banana"])";
}
inline const std::string kTapParts =
    R"({"name": "WaterPotSpot", "tag": "PickingSpot", "position": [-600, -100], "components": [
        {"type": "BoxCollider2D", "size": [200, 200], "isTrigger": true}]},
       {"name": "TapWater", "components": [{"type": "ParticleSystem", "playOnAwake": false}]})";

}  // namespace clover::test
