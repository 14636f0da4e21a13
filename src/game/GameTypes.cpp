#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"

namespace clover {

void RegisterGameTypes(TypeRegistry& registry) { (void)registry; }

}  // namespace clover
