#pragma once
// A box with numbered slots (a crate of vegetables, a tool box). An item whose home is the box,
// let go over it, slides in 0.3 s to the slot its name gives and becomes a child of the box; the
// box's children are then put back into slot order and depth order. Items of other homes are
// ignored, and so is any item once the box is full.
//
// Slot names: a four-character stem and a one- or two-digit slot number ("Crop3", "Crop12"). The
// children of `itemPosReference` mark the slots; child k is slot k.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class DragAndDropBrimlo;

class BoxCollisionHandler : public Component {
  public:
    Ref<GameObject> itemPosReference;
    Ref<DragAndDropBrimlo> tempDrag;

    static void Describe(TypeBuilder<BoxCollisionHandler>& b);

    // The slot number in an item's name, or ItemCategories::kNoSlot when it carries none.
    static int SlotOf(std::string_view name);

    void Awake() override;
    void OnTriggerStay2D(Collider2D& other) override;
    // Puts the box's children into slot order.
    void CheckMyChildLayers();
    void Update_Z_Index();
};

}  // namespace clover
