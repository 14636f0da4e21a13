/*
 * Awake copies the scene's ground limits and no-ground zones into the world's shared GroundBand,
 * and both checks read them from there.
 */
#include "items/GroundLimits.h"

#include "engine/core/World.h"
#include "items/NotGround.h"

namespace clover {

void GroundLimits::Awake() {
    GroundBand& band = world().Shared<GroundBand>();
    // The band outlives this call, so zones from an earlier Awake would pile up without the clear.
    band.notGround.clear();
    // An unset marker leaves the band's previous limit in place.
    if (upperRight) band.upperRightLimit = upperRight->transform().position();
    if (lowerLeft) band.lowerLeftLimit = lowerLeft->transform().position();
    for (const Ref<GameObject>& zone : notInGround) band.notGround.push_back(zone);
}

bool GroundLimits::OnGroundCheck(World& world, Vec3 position) {
    // Only height counts, strictly: with limits -4 and -1, y -2 passes but -4 fails.
    const GroundBand& band = world.Shared<GroundBand>();
    return band.lowerLeftLimit.y < position.y && position.y < band.upperRightLimit.y;
}

bool GroundLimits::OnGroundCheckChar(World& world, Vec3 position) {
    if (!OnGroundCheck(world, position)) return false;
    for (const Ref<GameObject>& zoneObject : world.Shared<GroundBand>().notGround) {
        if (!zoneObject) continue;
        const NotGround* zone = zoneObject->GetComponent<NotGround>();
        // An incomplete zone blocks nothing.
        if (!zone || !zone->lowerBound || !zone->upperBound) continue;
        Vec3 l = zone->lowerBound->transform().position();
        Vec3 u = zone->upperBound->transform().position();
        // A position exactly on a zone's edge still counts as ground.
        if (l.x < position.x && l.y < position.y && position.x < u.x && position.y < u.y)
            return false;
    }
    return true;
}

}  // namespace clover
