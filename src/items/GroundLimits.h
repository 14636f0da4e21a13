#pragma once
// The ground area of a play scene: the horizontal band in which loose items come to rest, between
// two corner markers, and the no-ground zones where characters may not rest.
//
// The band's limits are captured when the area is created and kept for the whole run (they are
// shared by every item and outlive a scene change until the next area is created).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class World;

// The values shared by the whole run (one set per world).
struct GroundBand {
    Vec3 upperRightLimit{};
    Vec3 lowerLeftLimit{};
    std::vector<Ref<GameObject>> notGround;
};

class GroundLimits : public Component {
  public:
    Ref<GameObject> upperRight;
    Ref<GameObject> lowerLeft;
    std::vector<Ref<GameObject>> notInGround;

    static void Describe(TypeBuilder<GroundLimits>& b) {
        b.Field("upperRight", &GroundLimits::upperRight)
            .Field("lowerLeft", &GroundLimits::lowerLeft)
            .Field("notInGround", &GroundLimits::notInGround);
    }

    void Awake() override;

    // Strictly inside the band's height; x and the zones are not tested.
    static bool OnGroundCheck(World& world, Vec3 position);
    // As OnGroundCheck, and strictly outside every no-ground zone.
    static bool OnGroundCheckChar(World& world, Vec3 position);
};

}  // namespace clover
