#pragma once
// A plant bed. It is sown by a seed bag let go over it (the bag tips, seeds fall, "Seed") or by a
// loaded seed machine passing over it, and watered by a watering can with water in it let go over
// it (the can tips and pours for 4 s). A sown bed that has been watered grows its plant in three
// steps to full size, 10 s in all, once per visit of the yard. The plant's picture comes from the
// yard's `grownflowers` by seed index.
//
// `miti`, the bed's overlay, fades in after watering or sowing, out when the plant starts to grow
// and out when something tagged "SandDestroyer" (the plough) passes over the bed. While a bed is
// busy with a can or a bag its collider is off: it takes nothing else until that visit ends, 4.5 s
// after it took the can or the bag.

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class DragAndDropBrimlo;
class Image;

class PlantManager : public Component {
  public:
    Ref<Image> myFlower;  // its local scale is the plant's size: 0 before growth, 1 grown
    Ref<Image> miti;
    bool isSeedAvailable = false;
    bool growingSeed = false;  // never cleared in a visit: one plant per visit
    // The plant has grown (kept): a child who comes back finds it full size, and the bed grows
    // once more in this visit; sowing it again starts a new plant from nothing.
    bool grownPlant = false;
    Ref<DragAndDropBrimlo> tempDrag;
    // The sown plant's picture, kept with the growth so that a child who comes back finds it.
    SpriteRef sownPlant;

    static void Describe(TypeBuilder<PlantManager>& b);

    void Awake() override;
    // A bed restored from an earlier visit shows its plant: grown if it had grown.
    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerStay2D(Collider2D& other) override;

  private:
    void Water(GameObject& can);
    void Sow(GameObject& bag);
    void Grow();
    // Re-parents the item to the bed, at rest, and closes the bed for this visit.
    void Take(GameObject& item);
    void Reopen();
    // A plant grown on an earlier visit gives way to the seed just sown.
    void SowAnew();
    void DrawAboveTheOtherBeds();
    void FadeMiti(float alpha, float duration, float delay = 0);
    const SpriteRef* FlowerFor(int seedIndex) const;
};

}  // namespace clover
