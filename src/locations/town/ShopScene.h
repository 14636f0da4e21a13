#pragma once
// The shop's own machines. The bread machine bakes for 3 s when its start button is pressed: the
// gate closes, it smokes, and when the gate opens again a loaf is there if a wheat bag went in
// first (the loaf can be taken once the gate is fully open). The cart rides for 2 s to its upper
// or lower point. A juice drum pours for 2 s each time it is asked to (a glass filling under it);
// a glass standing under a running tap fills as one held there does. The shelves' tool making
// reads `toolPrefabs`.

#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "items/ToolMakingPlace.h"

namespace clover {

class BreadMaker;
class GroundDetect;
class Image;
class JuiceHandler;
class ParticleSystem;

class ShopScene : public Component, public ToolMakingPlace {
  public:
    Ref<BreadMaker> breadMachine;
    Ref<Image> breadMachineGate;  // filled: 1 closed, 0 open
    PrefabRef breadPrefab;        // its collider comes disabled; enabled once the gate is open
    Ref<GameObject> breadPosition;
    std::vector<Ref<GameObject>> cartPoint;  // 0 the upper point, 1 the lower; siblings of the cart
    bool isCartMoving = false;
    Ref<GameObject> cart;
    PrefabRef toolPrefabs;
    std::vector<Ref<ParticleSystem>> juiceParticles;  // one stream per drum index

    static constexpr float kGateClose = 0.3f;     // seconds
    static constexpr float kBakeWait = 2.5f;      // seconds from the press until the gate opens
    static constexpr float kGateOpen = 0.5f;      // seconds
    static constexpr float kCartRide = 2.0f;      // seconds
    static constexpr float kPourTime = 2.0f;      // seconds a drum pours per call
    static constexpr Vec3 kLoafPlace{30, 15, 0};  // under breadPosition

    const PrefabRef& ToolTemplate() const override { return toolPrefabs; }
    static void Describe(TypeBuilder<ShopScene>& b);

    void Start() override;
    void Update() override;

    void StartBtnClicked();
    // 1 rides up to cartPoint 0; any other index rides down to cartPoint 1.
    void CartMovementController(int index);
    void JuiceDrumClicked(int index);

  private:
    Routine StopJuiceAfter(Ref<ParticleSystem> stream);
    void FillStandingGlasses(int index);

    // Found at start: the drums (their pouring spots) and the glasses.
    std::vector<Ref<JuiceHandler>> drums_;
    std::vector<Ref<GroundDetect>> glasses_;
};

}  // namespace clover
