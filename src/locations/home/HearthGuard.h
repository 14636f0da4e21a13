#pragma once
// The hearth in front of the fireplace. While the fire burns, nothing stays in the flames: a free
// item (or a child) resting there hops out onto the floor beside the fireplace, into the room, and
// lands there at the depth it rested at. The hearth is this object's rectangle (its size about its
// centre).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class DragAndDropBrimlo;
class ParticleSystem;

class HearthGuard : public Component {
  public:
    Ref<ParticleSystem> fire;  // burning while it plays
    float landX = -240;        // where a hop lands, across from the hearth's centre (own units)
    float hopHeight = 90;      // own units above the floor
    float hopSeconds = 0.5f;

    static void Describe(TypeBuilder<HearthGuard>& b);

    void Start() override;
    void Update() override;

  private:
    void HopOut(GameObject& item);

    Ref<DragAndDropBrimlo> drag_;
};

}  // namespace clover
