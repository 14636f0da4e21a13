#pragma once
// A holder spot on a character's body (a trigger collider inside the character): a hand, mask,
// hat or glasses holder takes one fitting item released over it; the mouth eats or drinks every
// item tagged "EatAbleItem" released over it, which shrinks away and comes back to its home place.
// A holder takes only the item that was being dragged when their overlap began.
//
// The holder object sits on layer 2 (the point pick never sees it) and carries its own kinematic
// 2D body, so its overlaps are its own and not the character's.

#include "characters/PickHolderType.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "items/ItemHolder.h"

namespace clover {

class CharacterController;
class DragAndDropBrimlo;

class ItemPickController : public ItemHolder {
  public:
    PickHolderType pickHolderType = PickHolderType::notSet;
    Ref<GameObject> Object2BePicked;
    Ref<CharacterController> myParentCharcter;
    Ref<DragAndDropBrimlo> drag;

    static constexpr float kEatTime = 1.0f;         // seconds the item takes to shrink away
    static constexpr float kRegenerateWait = 1.5f;  // seconds until it goes back home
    static constexpr int kRegrowDelay = 2;          // seconds at home before it grows back

    static void Describe(TypeBuilder<ItemPickController>& b);

    void Start() override;
    void OnValidate() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerStay2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

  private:
    bool InPanel() const;
    static Routine CallGenerateFunction(World& w, Ref<GameObject> eatObject);
};

}  // namespace clover
