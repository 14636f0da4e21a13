#pragma once
// What the finger and the physics know an object by: the layer it lies on and the tag it carries.
// Every layer number, tag and slot marker the item rules test is named here, and the layers are
// checked against the names the project file gives them when the game starts.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/physics/Physics2D.h"

namespace clover {

struct Project;

class ItemCategories {
  public:
    // False, with one line naming the file, the layer number and both names, when the project
    // file names one of the layers below otherwise (or leaves it unnamed).
    static bool CheckLayerNames(const Project& project, const std::string& fileName,
                                std::string& error);

    // ---- Layers
    // A spot, a drop point or a machine's mouth: the finger passes through it to the item behind.
    static constexpr int kIgnoreRaycastLayer = Physics2D::kIgnoreRaycastLayer;
    // A free item lying in the scene: the finger can pick it up.
    static constexpr int kFreeItemLayer = 9;
    // An item in a character's hand, mouth or on its head: the finger takes it back from there.
    static constexpr int kHeldItemLayer = 10;
    // What the pick-up ray sees: everything but the layer the finger passes through.
    static constexpr uint32_t kPickRayMask = ~(1u << kIgnoreRaycastLayer);

    struct LayerName {
        int layer;
        std::string_view name;
    };
    // The names the project file must give the layers above.
    static constexpr std::array<LayerName, 3> kLayerNames = {{
        {kIgnoreRaycastLayer, "Ignore Raycast"},
        {kFreeItemLayer, "Items"},
        {kHeldItemLayer, "HeldItems"},
    }};

    // ---- Tags
    // Furniture and ground the finger stops at: a tap on them picks up nothing behind them.
    static constexpr std::string_view kGroundTag = "Ground";
    static constexpr std::string_view kTableTag = "Table";
    static constexpr std::string_view kChairTag = "Chair";  // a seat a character sits on
    static constexpr std::string_view kGridColliderTag = "GridCollider";  // a character's hand area
    static constexpr std::string_view kBedColliderTag = "BedCollider";    // a bed to lie down on
    static constexpr std::string_view kSandDestroyerTag = "SandDestroyer";  // the farm's plough
    static constexpr std::string_view kPickingSpotTag = "PickingSpot";
    static constexpr std::array<std::string_view, 7> kNeverPicked = {
        kGroundTag,      kTableTag,         kChairTag,      kGridColliderTag,
        kBedColliderTag, kSandDestroyerTag, kPickingSpotTag};
    // An item's first child with this tag is its ground shadow, hidden while it is lifted.
    static constexpr std::string_view kShadowTag = "Shadow";
    // The milking bucket the cow fills and the child pours out.
    static constexpr std::string_view kBucketTag = "Balti";
    // Food a character eats when it is dropped at its mouth.
    static constexpr std::string_view kEatableTag = "EatAbleItem";
    // The weight the empty dressing dummy also holds, when no dress hangs from it.
    static constexpr std::string_view kWeightTag = "Weight";

    // ---- Slots
    // A box slot number for an item whose name carries none: it fits no slot.
    static constexpr int kNoSlot = -1;
};

}  // namespace clover
