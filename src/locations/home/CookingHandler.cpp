/*
 * When a pan lands here, finds the house and the stove owning this spot, then reports the pan;
 * otherwise nothing happens.
 */
#include "locations/home/CookingHandler.h"

#include "engine/core/World.h"
#include "locations/home/HomeInterior.h"

namespace clover {

void CookingHandler::PanArrived(GameObject& pan) {
    HomeInterior* home = world().FindObjectOfType<HomeInterior>();
    if (!home) return;
    const int stove = home->StoveOfPanPoint(gameObject());
    if (stove >= 0) home->PanPlaced(stove, pan);
}

}  // namespace clover
