#pragma once
// A chair spot (tagged "Chair", trigger collider): where a dropped character sits down, with the
// seat's position and the scale of each kind of character. Free while it has no children.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class ChairColliderController : public Component {
  public:
    bool isBusy = false;
    Vec2 _scaleMale{1, 1};
    Vec2 _scaleFemale{1, 1};
    Vec2 _position{};  // local position of the seated character in the spot
    bool printPos = false;

    static void Describe(TypeBuilder<ChairColliderController>& b) {
        b.Field("isBusy", &ChairColliderController::isBusy)
            .Field("_scaleMale", &ChairColliderController::_scaleMale)
            .Field("_scaleFemale", &ChairColliderController::_scaleFemale)
            .Field("_position", &ChairColliderController::_position)
            .Field("printPos", &ChairColliderController::printPos)
            .Keep("isBusy");
    }

    void Update() override;
};

}  // namespace clover
