#pragma once
// A bed spot (tagged "BedCollider", trigger collider): where a dropped character lies down, at a
// position and a z rotation (degrees). Free while it has no children.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class BedColliderController : public Component {
  public:
    bool isBusy = false;
    Vec2 _position{};  // local position of the lying character in the spot
    float rotation = 0;
    bool printPos = false;

    static void Describe(TypeBuilder<BedColliderController>& b) {
        b.Field("isBusy", &BedColliderController::isBusy)
            .Field("_position", &BedColliderController::_position)
            .Field("rotation", &BedColliderController::rotation)
            .Field("printPos", &BedColliderController::printPos)
            .Keep("isBusy");
    }

    void Update() override;
};

}  // namespace clover
