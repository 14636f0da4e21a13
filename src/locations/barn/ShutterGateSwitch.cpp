/*
 * Passes a press on to the scene's barn controller; without one, nothing happens.
 */
#include "locations/barn/ShutterGateSwitch.h"

#include "engine/core/World.h"
#include "locations/barn/BarnIndoor.h"

namespace clover {

void ShutterGateSwitch::Pressed() {
    if (BarnIndoor* barn = world().FindObjectOfType<BarnIndoor>())
        barn->ShutterGateController(opens);
}

}  // namespace clover
