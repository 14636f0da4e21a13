#pragma once
// An item's own return spot (the can's hook, the hammer's peg): the item, let go over it, snaps
// back to the place it had on the spot at the start. The spot's collider is on only while the spot
// holds no item (its own pictures do not count); it opens again in the first frame after the item
// is taken away.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"

namespace clover {

class DragAndDropBrimlo;

class BackToMyPosition : public Component {
  public:
    Ref<DragAndDropBrimlo> drag;
    Ref<GameObject> myObject;
    bool hasChild = false;  // holds an item (a child with an item body)
    Vec2 myObjPosition{};   // the item's local place on the spot
    Ref<BoxCollider2D> myCollider;

    static void Describe(TypeBuilder<BackToMyPosition>& b) {
        b.Field("drag", &BackToMyPosition::drag)
            .Field("myObject", &BackToMyPosition::myObject)
            .Field("hasChild", &BackToMyPosition::hasChild)
            .Field("myObjPosition", &BackToMyPosition::myObjPosition)
            .Field("myCollider", &BackToMyPosition::myCollider);
    }

    void Awake() override;
    void Update() override;
    void OnTriggerStay2D(Collider2D& other) override;
};

}  // namespace clover
