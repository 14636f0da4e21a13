#pragma once
// The one per play scene that turns the pointer into item movement: while the pointer is held it
// picks the item under it and drags it; on release it drops it, hands it to the physics and to the
// spots around it, and places it in the draw order of the free items.
//
// Everything else learns about drags only through two fields:
// - while an item is dragged, `draggedObject` is that item;
// - after a free item is dropped, `draggedObject` is none and `recenetDropObject` is the item until
//   the next pick-up or until a spot clears it. A spot accepts a dropped item on a physics step
//   while the two overlap, when `draggedObject` is not the item and `recenetDropObject` is; a spot
//   that takes the item and must keep others from taking it sets `recenetDropObject` to none.
// - a spot may end a drag itself by clearing `draggedObject` and `draggingItem`.
// - the draw-order placement measures the item passed in but moves `recenetDropObject`.

#include <array>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class ScrollRect;

class DragAndDropBrimlo : public Component {
  public:
    bool draggingItem = false;
    Ref<GameObject> draggedObject;
    Vec2 touchOffset{};          // item minus pointer at pick-up, world units
    Ref<GameObject> ItemParent;  // the free items; child order is draw order
    Ref<ScrollRect> CurrentScroll;
    Ref<GameObject> recenetDropObject;
    Ref<GameObject> draggedObjectParentReferance;
    int swapInd = 0;
    bool canSwap = false;

    static constexpr float kPickRayLength = 0.7f;

    static void Describe(TypeBuilder<DragAndDropBrimlo>& b);

    void Update() override;

    bool HasInput() const;
    Vec2 CurrentTouchPosition() const;
    void DragOrPickUp();
    void DropItem();
    // Places `selectedObj` among the free items by height and renumbers the depths.
    void CheckChildIndexForDropItems(GameObject* selectedObj);
    void SwapChildIndex(int otherInd);
    void Update_Z_Index();
    // The lower of the two ponies is drawn in front.
    void Custum_Sorting(GameObject* pony_Temp);
    void PlaySound();
    void StopSound();

    // The pointer stops at an object with a never-picked tag, and picks only items: a
    // `GroundDetect`, a collider and a 2D body on the one object.
    static bool IsNeverPicked(const GameObject& o);
    static bool IsItem(const GameObject& o);

    // Depth of child i of a sorted container: child 0 at -0.1, each later child 0.1 nearer.
    static float DepthOfChild(int i) { return static_cast<float>(i) * -0.1f - 0.1f; }

  private:
    void DragStep(Vec2 pointer);
    void PickUp(Vec2 pointer);
    void SetScrolling(bool on);
};

}  // namespace clover
