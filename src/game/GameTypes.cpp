#include "game/GameTypes.h"

#include "audio/AudioManager.h"
#include "engine/core/TypeRegistry.h"
#include "items/DragAndDropBrimlo.h"
#include "items/FridgeColliderController.h"
#include "items/GroundDetect.h"
#include "items/GroundLimits.h"
#include "items/ShelfColliderController.h"
#include "items/NotGround.h"
#include "locations/barn/BarnIndoor.h"

namespace clover {

void RegisterGameTypes(TypeRegistry& registry) {
    registry.Add<AudioManager>("AudioManager");
    registry.Add<GroundLimits>("GroundLimits");
    registry.Add<NotGround>("NotGround");
    registry.Add<BarnIndoor>("BarnIndoor");
    registry.Add<DragAndDropBrimlo>("DragAndDropBrimlo");
    registry.Add<GroundDetect>("GroundDetect");
    registry.Add<ShelfColliderController>("ShelfColliderController");
    registry.Add<FridgeColliderController>("FridgeColliderController");
}

}  // namespace clover
