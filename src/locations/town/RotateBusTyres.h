#pragma once
// On each bus: its wheels turn while the bus's drive clip wants them to (the clip's events call
// RotateTyre with 1 and 0), 4 degrees a frame at 60 frames a second; AnimationCompleted, at the end
// of the clip that takes the bus away, hides the bus so that another can be called.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class RotateBusTyres : public Component {
  public:
    std::vector<Ref<GameObject>> tyres;

    static constexpr float kDegreesPerSecond = -240;  // -4 a frame at 60 frames a second

    static void Describe(TypeBuilder<RotateBusTyres>& b);

    void Update() override;

    // 1 starts the wheels, anything else stops them.
    void RotateTyre(int status);
    void AnimationCompleted();

    bool canRotate() const { return canRotate_; }

  private:
    bool canRotate_ = false;
};

}  // namespace clover
