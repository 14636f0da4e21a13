/*
 * Frees the chair in any frame that finds it without children, and traces its first child's
 * position while printPos is set.
 */
#include "characters/ChairColliderController.h"

#include "engine/core/World.h"

namespace clover {

void ChairColliderController::Update() {
    const Transform& t = transform();
    if (printPos && t.childCount() > 0) {
        Vec3 p = t.GetChild(0)->localPosition();
        world().log().Trace("Position  : ({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
    }
    if (t.childCount() == 0) isBusy = false;
}

}  // namespace clover
