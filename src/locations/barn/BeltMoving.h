#pragma once
// One picture of the conveyor belt: while the barn's belt runs it slides along in local x and
// jumps back to `resetPos` once it reaches `maxPos`, so a row of them reads as a moving belt.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class BarnIndoor;

class BeltMoving : public Component {
  public:
    float maxPos = 0;
    float resetPos = 0;
    float movingSpeed = 0;  // local units per second
    Ref<BarnIndoor> manager;

    static void Describe(TypeBuilder<BeltMoving>& b);
    void Update() override;

  private:
    Vec2 tempPos{};
};

}  // namespace clover
