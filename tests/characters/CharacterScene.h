/*
 * Produces scene JSON as text and offers a fixture for finding and dragging the objects made from
 * it. Each builder returns one complete object without a comma at the end, so callers join several
 * with "," before handing them to ItemScene. Objects refer to each other by "#" and an id made
 * from the character's name, so characters in one scene need different names. Positions given to
 * the builders are in canvas units, whereas the fixture's DragOnto works with world places.
 */
#pragma once
// Small character scenes on top of the item scene (tests/items/ItemScene.h): a character with a
// body image, two limb parts, closed-eye image, a hand holder and a mouth; chair, bed, grid and
// dummy spots; dress items.

#include <string>

#include "characters/CharacterController.h"
#include "characters/DressController.h"
#include "characters/ItemPickController.h"
#include "items/ItemScene.h"

namespace clover::test {

// Writes six fixed decimals, so -300 becomes "-300.000000", which JSON accepts. Infinity or NaN
// would give text that it does not.
inline std::string Num(float v) {
    return std::to_string(v);
}

// A character standing free at (x, y) (canvas units) under Items, wearing DressBoy1 on its body,
// upper left arm and lower right leg. `kind`: "male", "female" or "notDefine".
inline std::string Kid(const std::string& name, float x, float y, const std::string& kind = "male",
                       bool inPanel = false, const std::string& extraCharacter = "") {
    const std::string n = name;
    // Builds a trigger child that points back to the character through "#" plus its name. It is
    // used twice, for the hand below the centre and the mouth above it, and differs only in name,
    // type and height.
    auto holder = [&](const std::string& hn, const std::string& type, float hy) {
        return R"({"name": ")" + hn + R"(", "layer": 2, "position": [0, )" + Num(hy) +
               R"(], "components": [{"type": "Body2D", "bodyType": "Kinematic", "gravityScale": 0},
               {"type": "BoxCollider2D", "size": [100, 100], "isTrigger": true},
               {"type": "ItemPickController", "pickHolderType": ")" +
               type + R"(", "myParentCharcter": "#)" + n + R"("}]})";
    };
    // For the name "Kid" the ids are Kid, KidBody, KidArm, KidLeg and KidEyes, and the references
    // above the children use the same spelling. `extraCharacter` is pasted after "clothInfo"
    // inside the CharacterController, so it must begin with a comma. Giving "clothInfo" there
    // again replaces the default clothes, because the later of two equal keys wins.
    return R"({"name": ")" + n + R"(", "id": ")" + n + R"(", "layer": 9, "position": [)" + Num(x) +
           ", " + Num(y) +
           R"(], "components": [{"type": "Body2D", "gravityScale": 0, "freezeRotation": true},
        {"type": "BoxCollider2D", "size": [200, 400], "isTrigger": true},
        {"type": "GroundDetect", "characterCheck": true},
        {"type": "Animation", "clips": ["CharacterIdle", "CharacterSit"], "clip": "CharacterIdle"},
        {"type": "CharacterController", "character": ")" +
           kind + R"(", "isPanel": )" + (inPanel ? "true" : "false") + R"(, "eye": "#)" + n +
           R"(Eyes", "idleAnimName": "CharacterIdle", "idleToSitAnimName": "CharacterSit",
         "clothInfo": {"dressOnePiece": "DressBoy1Unfolded", "folding": "DressBoy1Folded", "body": "#)" +
           n + R"(Body",
           "otherParts": [{"dressPartsName": "LeftHand", "dressPartImage": "#)" +
           n + R"(Arm"},
                          {"dressPartsName": "RightLegL", "dressPartImage": "#)" +
           n + R"(Leg"}]})" + extraCharacter + R"(}],
      "children": [
        {"name": "Body", "id": ")" +
           n + R"(Body", "components": [{"type": "Image", "sprite": "DressBoy1_body"}]},
        {"name": "Arm", "id": ")" +
           n + R"(Arm", "components": [{"type": "Image", "sprite": "DressBoy1_upperArmLeft"}]},
        {"name": "Leg", "id": ")" +
           n + R"(Leg", "components": [{"type": "Image", "sprite": "DressBoy1_lowerLegRight"}]},
        {"name": "Eyes", "id": ")" +
           n + R"(Eyes", "components": [{"type": "Image", "enabled": false}]},
        )" +
           holder("Hand", "hand", -100) + ",\n" + holder(n + "_Mouth", "mouth", 150) + "]}";
}

// A chair spot under the canvas; `controller` false leaves the spot without its component.
inline std::string ChairSpot(const std::string& name, float x, float y, bool controller = true,
                             const std::string& children = "") {
    // The tag and trigger are there in both forms, so without the controller a character still
    // meets something tagged as a chair. `children` is a comma-separated run of objects, and empty
    // text gives an empty list.
    return R"({"name": ")" + name + R"(", "tag": "Chair", "position": [)" + Num(x) + ", " + Num(y) +
           R"(], "components": [{"type": "BoxCollider2D", "size": [200, 200], "isTrigger": true})" +
           (controller
                ? R"(, {"type": "ChairColliderController", "_position": [0, 30], "_scaleMale": [0.7, 0.7],
                             "_scaleFemale": [0.6, 0.6]})"
                : "") +
           "], \"children\": [" + children + "]}";
}

inline std::string BedSpot(const std::string& name, float x, float y) {
    // The spot carries its own offset and a rotation of 90 in its controller; the object itself is
    // not rotated.
    return R"({"name": ")" + name + R"(", "tag": "BedCollider", "position": [)" + Num(x) + ", " +
           Num(y) +
           R"(], "components": [{"type": "BoxCollider2D", "size": [300, 200], "isTrigger": true},
             {"type": "BedColliderController", "_position": [40, 20], "rotation": 90}]})";
}

inline std::string Grid(float x, float y) {
    // Has a tag and a trigger but no controller. The name is fixed, so two grids in one scene
    // would share a path.
    return R"({"name": "Grid", "tag": "GridCollider", "position": [)" + Num(x) + ", " + Num(y) +
           R"(], "components": [{"type": "BoxCollider2D", "size": [400, 300], "isTrigger": true}]})";
}

inline std::string Dummy(float x, float y) {
    // The trigger is shifted down by 200 and is 500 tall, so it reaches from 50 above the object's
    // centre to 450 below it. Tests therefore drop things below the dummy's position.
    return R"({"name": "Dummy", "position": [)" + Num(x) + ", " + Num(y) +
           R"(], "components": [{"type": "BoxCollider2D", "size": [300, 500], "offset": [0, -200], "isTrigger": true},
             {"type": "DummyClothsColiderController"}]})";
}

// A dress item of DressBoyN / DressGirlN lying folded under Items; `sprites` overrides the
// DressController's sprites (JSON members) when given.
inline std::string DressItem(const std::string& name, const std::string& dress, float x, float y,
                             const std::string& sprites = "") {
    // The kind comes from the dress name alone: with "Boy" in it the item is for males, and any
    // other name makes it female.
    const bool boy = dress.find("Boy") != std::string::npos;
    std::string s = sprites;
    if (s.empty()) {
        // Without given sprites the dress gets a complete, correctly named set: the body and eight
        // limbs.
        s = R"("body": ")" + dress + R"(_body")";
        // Left is the controller's field, right the word in the sprite name, so handLeftU of
        // DressBoy2 becomes "DressBoy2_upperArmLeft".
        const char* limbs[][2] = {{"handLeftU", "upperArmLeft"},   {"handLeftL", "lowerArmLeft"},
                                  {"handRightU", "upperArmRight"}, {"handRightL", "lowerArmRight"},
                                  {"legLeftU", "upperLegLeft"},    {"legLeftL", "lowerLegLeft"},
                                  {"legRightU", "upperLegRight"},  {"legRightL", "lowerLegRight"}};
        // The comma goes in front of each pair, because the body entry already stands first.
        for (auto& l : limbs)
            s += std::string(R"(, ")") + l[0] + R"(": ")" + dress + "_" + l[1] + "\"";
    }
    // The item has two looks: its own image is the unfolded one and starts disabled, and the child
    // "Folded" is shown. Given `sprites` are pasted between commas, so they must be bare members,
    // and slots they leave out stay out of the JSON.
    return R"({"name": ")" + name + R"(", "layer": 9, "position": [)" + Num(x) + ", " + Num(y) +
           R"(], "scale": [0.4, 0.4, 1], "components": [
        {"type": "Image", "sprite": ")" +
           dress + R"(Unfolded", "enabled": false},
        {"type": "Body2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [400, 320], "isTrigger": true},
        {"type": "GroundDetect"},
        {"type": "DressController", "dressOfCharacter": ")" +
           (boy ? "male" : "female") + "\", " + s + R"(}],
      "children": [{"name": "Folded", "components": [{"type": "Image", "sprite": ")" +
           dress + R"(Folded"}]}]})";
}

// Inside this struct and those derived from it, the name Kid means the lookup below and hides the
// builder function. Scenes have to be built outside, as the tests do in their own bodies.
struct CharacterFixture : ItemFixture {
    using ItemFixture::ItemFixture;
    // This and the two lookups after it dereference the component without a check, so the path
    // must lead to an object that has one.
    CharacterController& Kid(const std::string& path) {
        return *Obj(path).GetComponent<CharacterController>();
    }
    ItemPickController& Holder(const std::string& path) {
        return *Obj(path).GetComponent<ItemPickController>();
    }
    Image& ImageOf(const std::string& path) { return *Obj(path).GetComponent<Image>(); }
    // Drag onto another object's world place.
    void DragOnto(const std::string& path, const std::string& target, int frames = 6) {
        // The target's place is read once before the drag, so a target that moves meanwhile is not
        // followed.
        Drag(path, WorldOf(target), frames);
    }
};

}  // namespace clover::test
