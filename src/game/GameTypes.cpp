#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "items/GroundLimits.h"
#include "items/NotGround.h"
#include "locations/barn/BarnIndoor.h"

namespace clover {

void RegisterGameTypes(TypeRegistry& registry) {
    registry.Add<GroundLimits>("GroundLimits");
    registry.Add<NotGround>("NotGround");
    registry.Add<BarnIndoor>("BarnIndoor");
}

}  // namespace clover
