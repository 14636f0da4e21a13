#pragma once
// A trigger spot of the barn; the name of its object selects what it does with the items that
// reach it:
// - "MilkPoint" (the cow): a bucket (tag "Balti") held here fills with milk;
// - "MilkPouringPoint" (the milk press): a bucket with milk tips over and empties; the press then
//   has milk (BarnIndoor::isMilkPoured);
// - "BottlePoint": takes the empty bottle ("EmptyBottleForMilk") for the press when it holds
//   none (BarnIndoor::isBottleAvailable);
// - "EggBtn": takes one egg (any name containing "Egg") for the hatcher;
// - "TrimmerCollider" (the sheep): a trimmer held here shortens the wool; a pass that leaves the
//   wool short makes one loose wool item (BarnIndoor::GenerateSheepHair) when the trimmer leaves
//   or is let go.
// The bucket carries its own milk level: the alpha of the image on its first child, 0 empty and 1
// full; its second child is the milk stream (a particle effect).

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class BarnIndoor;
class DragAndDropBrimlo;

class CowCollision : public Component {
  public:
    Color tempColor{};  // working copy of the bucket's milk colour; alpha is the level
    Ref<BarnIndoor> mainScript;
    Ref<DragAndDropBrimlo> tempDrag;
    Vec2 tempScale{};  // the wool scale this spot wrote last
    bool playSound = false;

    static void Describe(TypeBuilder<CowCollision>& b);

    void Awake() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerStay2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

  private:
    void TakeItem(GameObject& item);
    void SlideHome(GameObject& item);
    // The item follows the child's pointer.
    bool Held(const GameObject& item) const;
    // A shearing pass: from a held trimmer reaching a woolly sheep to it leaving or being let go.
    void StartShearing(GameObject& trimmer);
    void EndShearing();

    Ref<GameObject> shearing_;  // the trimmer of the pass under way
};

}  // namespace clover
