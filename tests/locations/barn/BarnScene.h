#pragma once
// A small barn for tests: the barn controller on the drag-and-drop object, the cow's milking spot,
// the press with its pouring point and bottle spot, the hatcher, the sheep, the belt behind its
// gate with the packing machine, the mouse, the shower, one hen with her nest and an egg holder,
// the bin, and the items (bucket, bottle, trimmer, two eggs). Canvas units, 100 per world unit; the
// ground band runs from canvas y -400 to -200.

#include <string>

#include "items/ItemScene.h"
#include "locations/barn/BarnIndoor.h"

namespace clover::test {

// An item without a shadow child: its `children` come first.
inline std::string BarnItem(const std::string& name, float x, float y, const std::string& children,
                            const std::string& tag = "Untagged") {
    // Items start at rest: no gravity and a trigger collider. The children text goes between the
    // brackets as it is, so an empty string gives an empty list and several objects need their own
    // commas. Names and tags are not escaped, so a quote in one would break the JSON.
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "layer": 9, "position": [)" +
           std::to_string(x) + ", " + std::to_string(y) +
           R"(], "size": [120, 120], "components": [{"type": "Image"},
           {"type": "Body2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [120, 120], "isTrigger": true},
           {"type": "GroundDetect"}], "children": [)" +
           children + "]}";
}

inline std::string Egg(const std::string& name, float x, float y) {
    return BarnItem(name, x, y, R"({"name": "Loose", "components": [{"type": "Image"}]})");
}

inline std::string Spot(const std::string& name, float x, float y, float w, float h,
                        const std::string& comps, const std::string& children = "") {
    // The tag PickingSpot keeps the drag code from picking up the spot itself. The comma before
    // the extra components is written only when there are some; ConvarBelt passes an empty string
    // and gets just the trigger box.
    return R"({"name": ")" + name + R"(", "tag": "PickingSpot", "position": [)" +
           std::to_string(x) + ", " + std::to_string(y) +
           R"(], "components": [{"type": "BoxCollider2D", "size": [)" + std::to_string(w) + ", " +
           std::to_string(h) + R"(], "isTrigger": true})" + (comps.empty() ? "" : ", " + comps) +
           R"(], "children": [)" + children + "]}";
}

inline std::string BarnSceneJson(const std::string& extraItems = "") {
    const std::string cow = R"({"type": "CowCollision"})";
    const std::string items =
        BarnItem("Bucket", -800, -300,
                 R"({"name": "Milk", "components": [{"type": "Image", "color": [1, 1, 1, 0]}]},
                    {"name": "Stream", "components": [{"type": "ParticleSystem", "playOnAwake": false}]})",
                 "Balti") +
        "," +
        BarnItem(
            "EmptyBottleForMilk", -400, -300,
            R"({"name": "Milk", "components": [{"type": "Image", "imageType": "Filled", "fillAmount": 0}]})") +
        "," + BarnItem("Trimmer", 800, -300, "") + "," + Egg("Egg1", 0, -300) + "," +
        Egg("Egg2", 150, -300) + (extraItems.empty() ? "" : "," + extraItems);
    const std::string place =
        R"({"type": "BarnIndoor", "shutterGate": "Canvas/GateFrame/Gate", "convairCollider": "Canvas/ConvarBelt",
         "mouse": "Canvas/Mouse", "milkFromMachine": "Canvas/PressMilk", "bottlePosition": "Canvas/BottlePoint",
         "showerParticles": "Canvas/ShowerWater", "showerWheel": "Canvas/Wheel", "dist": "Canvas/Dirt",
         "trimmerParticles": "Canvas/Clippings", "sheepHair": "Canvas/SheepWool", "sheepHair2": "Canvas/SheepWool2",
         "sheepHairPrefabs": "BarnWool", "eggBtnPos": "Canvas/EggBtn", "chickBtnPos": "Canvas/ChickPos",
         "maskForEggs": "Canvas/Mask", "eggPartice1": "Canvas/Hatching", "eggPartice2": "Canvas/Hatched",
         "chickPrefab": "BarnChick", "packingMachine": "Canvas/Machine/PackingSpot", "packedItemReturn": 3})";
    const std::string before =
        Spot("MilkPoint", -600, -250, 200, 300, cow) + "," +
        Spot("MilkPouringPoint", -200, 100, 160, 160, cow) + "," +
        Spot("BottlePoint", -200, -100, 140, 140, cow) + "," +
        Spot("EggBtn", 200, 100, 140, 140, cow) + "," +
        // The sheep's spot reaches down into the floor, as in the barn: a trimmer let go on
        // her comes to rest inside it.
        Spot("TrimmerCollider", 600, -100, 200, 600, cow) + "," +
        Spot("Bin", -800, 100, 160, 160, R"({"type": "BinColliderHandler"})",
             R"({"name": "Opening", "position": [0, 40]})") +
        "," + Spot("EggHolder", 300, -100, 140, 140, R"({"type": "EggCollisionHandling"})") + "," +
        Spot("ConvarBelt", 0, 300, 800, 60, "") + R"(,
        {"name": "Machine", "position": [-700, 300], "children": [
          )" +
        Spot("PackingSpot", 0, 0, 160, 160, R"({"type": "ShelfColliderController"})",
             R"({"name": "Box", "position": [0, 20]})") +
        R"(]},
        {"name": "BeltPicture", "position": [100, 300], "components": [{"type": "BeltMoving", "maxPos": 200,
          "resetPos": -200, "movingSpeed": 60, "manager": "Manager"}]},
        {"name": "GateFrame", "children": [{"name": "Gate", "position": [0, -11]}]},
        {"name": "Mouse", "position": [-800, 400], "components": [{"type": "Image"},
          {"type": "Button", "onClick": [{"target": "Manager", "operation": "MouseBtnClicked"}]}]},
        {"name": "PressMilk", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
        {"name": "ShowerWater", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
        {"name": "Wheel"},
        {"name": "Dirt", "components": [{"type": "Image"}]},
        {"name": "Clippings", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
        {"name": "SheepWool", "position": [600, 150], "components": [{"type": "Image"}]},
        {"name": "SheepWool2", "position": [600, 150], "components": [{"type": "Image"}]},
        {"name": "Mask", "position": [200, 300]},
        {"name": "ChickPos", "position": [500, -300]},
        {"name": "Hatching", "active": false},
        {"name": "Hatched", "active": false},
        {"name": "Nest", "position": [-500, 100], "children": [
          {"name": "Hen", "components": [{"type": "Image", "sprite": "Apple"},
            {"type": "Button", "onClick": [{"target": "Canvas/Nest/Hen", "operation": "Clicked"}]},
            {"type": "HenEggsController", "sit": "Apple", "stand": "Banana", "myEggPos": "Canvas/Nest/EggPos",
             "eggPrefab": "BarnEgg"}]},
          {"name": "EggPos", "position": [0, -60]}]})";
    return ItemScene(items, "", "", place, before);
}

struct BarnFixture : ItemFixture {
    explicit BarnFixture(const std::string& json = BarnSceneJson()) : ItemFixture(json) {}

    BarnIndoor& barn() { return *w->FindObjectOfType<BarnIndoor>(); }
    // Carried and let go where the pointer is.
    void Drag(const std::string& path, Vec2 to) {
        Carry(path, to);
        Release();
    }
};

}  // namespace clover::test
