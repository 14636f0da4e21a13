/*
 * Rewrites the item's stored home to the floor under it, without moving the item itself.
 */
#include "locations/barn/FloorHome.h"

#include "engine/core/World.h"
#include "items/DragAndDropBrimlo.h"
#include "items/GroundDetect.h"
#include "items/GroundLimits.h"

namespace clover {

void HomeOnTheFloor(GroundDetect& item) {
    World& w = item.world();
    const DragAndDropBrimlo* d = item.drag.Get();
    if (!d) d = w.FindObjectOfType<DragAndDropBrimlo>();
    const GroundLimits* ground = w.FindObjectOfType<GroundLimits>();
    if (!d || !d->ItemParent || !ground || !ground->lowerLeft || !ground->upperRight) return;
    const Transform& t = item.transform();
    // Midway between the two corners: heights of -4 and -2 give -3.
    const float floorY = (ground->lowerLeft->transform().position().y +
                          ground->upperRight->transform().position().y) /
                         2;
    Transform& loose = d->ItemParent->transform();
    const Vec2 home = loose.InverseTransformPoint({t.position().x, floorY});
    item.myInitialParent = d->ItemParent;
    // The home is local to ItemParent, so the item's own local z carries over only if it is
    // already a child there.
    item.myInitinalPos = Vec3{home.x, home.y, t.parent() == &loose ? t.localPosition().z : 0};
    // Unlike the home above, this is a world position.
    item.tempPosition = t.position().xy();
}

}  // namespace clover
