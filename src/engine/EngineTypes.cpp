#include "engine/EngineTypes.h"

#include "engine/core/World.h"

namespace clover {

void RegisterEngineTypes(TypeRegistry& registry) { (void)registry; }

void InstallEngineServices(World& world) { (void)world; }

}  // namespace clover
