#pragma once
// The watering can: a water level shown by a filled image (0 empty to 1 full). Standing in its spot
// under the running tap it fills (10 s from empty) and, once full, turns the tap off through the
// yard's controller; tipped over a plant bed it pours (10 s for a full can) with water particles
// and "Shower". A refill and a pour never run together: each start kills the other's tween, and
// the level stays wherever a stopped tween left it.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "items/CarryReaction.h"
#include "items/DropReaction.h"

namespace clover {

class FarmingView;
class Image;
class ParticleSystem;

class WaterCanController : public Component, public CarryReaction, public DropReaction {
  public:
    Ref<Image> waterLevelIndicator;  // its fill amount is the level
    Ref<ParticleSystem> myWaterParticles;
    Ref<FarmingView> mainScript;
    bool refilling = false;  // a refill started and not yet ended
    // The level as last seen, kept between visits (negative until the first frame).
    float waterLevel = -1;

    static void Describe(TypeBuilder<WaterCanController>& b);

    void Awake() override;
    // A can restored from an earlier visit shows the water it had.
    void Start() override;
    void Update() override;
    // The kept level follows the picture's, which a settled pour or refill has just moved.
    void Settle() override;

    void RefillCan();
    // The level stays where it is.
    void StopRefillCan();
    void CusumeWater();
    void StopCusumeWater();
    // Picked up: stops pouring.
    void PickUpStarts(DragAndDropBrimlo&) override { StopCusumeWater(); }
    // Set down in its spot under the tap: sits down there, and refills when the tap runs.
    Stage stage() const override { return Stage::AfterPackingBox; }
    void ReactToDrop(GroundDetect& item, Collider2D& other) override;

    float Level() const;

  private:
    void KillLevelTweens();
};

}  // namespace clover
