/*
 * Moves one belt picture by speed times frame time, so its pace does not depend on the frame rate,
 * and only while the barn's flag is set.
 */
#include "locations/barn/BeltMoving.h"

#include "engine/core/World.h"
#include "locations/barn/BarnIndoor.h"

namespace clover {

void BeltMoving::Describe(TypeBuilder<BeltMoving>& b) {
    b.Field("maxPos", &BeltMoving::maxPos)
        .Field("resetPos", &BeltMoving::resetPos)
        .Field("movingSpeed", &BeltMoving::movingSpeed)
        .Field("manager", &BeltMoving::manager)
        .Field("tempPos", &BeltMoving::tempPos);
}

void BeltMoving::Update() {
    BarnIndoor* barn = manager.Get();
    if (!barn || !barn->conveyerWorking) return;
    Transform& t = transform();
    tempPos = t.localPosition().xy();
    if (tempPos.x < maxPos) {
        tempPos.x += movingSpeed * world().time().deltaTime();
    } else {
        // A wrap frame only jumps: the overshoot past `maxPos`, at most one step, is dropped.
        tempPos.x = resetPos;
    }
    t.SetLocalPosition(Vec3{tempPos.x, tempPos.y, 0});
}

}  // namespace clover
