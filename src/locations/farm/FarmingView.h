#pragma once
// The farm yard's controller: the well, the tap, the yard lamp, the crow scarer and the tractor's
// interchangeable parts. It owns the tap's running state (`tapWaterStatus`), which the watering
// can and the can's spot under the tap follow, and it holds the grown plants' pictures for the
// plant beds and the two half-log templates for log cutting. It sits on the same object as the
// scene's drag-and-drop controller.

#include <string>
#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "items/LogCuttingPlace.h"

namespace clover {

class Animation;
class Image;
class ParticleSystem;
class WaterCanController;

class FarmingView : public Component, public LogCuttingPlace {
  public:
    Ref<Animation> wellAnimation;
    std::vector<PrefabRef> logPrefabs;  // 0 and 1: the two halves of a cut log
    Ref<WaterCanController> waterCan;
    Ref<GameObject>
        waterCanSpot;  // under the tap; the can is its first child while it stands there
    Ref<ParticleSystem> tapWater;
    Ref<Image> lightGlow;    // enabled while the lamp is on
    Ref<Image> switchImage;  // shown while the lamp is off
    Ref<Animation> crowScearer;
    std::vector<SpriteRef> grownflowers;  // the grown plant for each seed index
    std::vector<Ref<GameObject>> tracterParts;
    // Editing aid only: carried with the data, never used in play.
    std::vector<Ref<GameObject>> tempGameObj;
    std::string objName;
    bool tapWaterStatus = false;

    const std::vector<PrefabRef>& LogHalves() const override { return logPrefabs; }
    static void Describe(TypeBuilder<FarmingView>& b);

    void Start() override;

    void WellBtnClicked();
    // Turns the tap on or off; a can standing in its spot starts or stops refilling.
    void TapClicked();
    void LightSwitchClicked();
    void CrowScearerClicked();
    // Shows only the tractor part at `ind`.
    void TracterPartsClicked(int ind);
    // Sorts the second free item into the draw order as if it had just been dropped.
    void SetLayer();

    // The watering can when it stands in its spot under the tap.
    WaterCanController* CanInSpot() const;
};

}  // namespace clover
