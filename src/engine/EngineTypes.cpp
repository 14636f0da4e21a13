#include "engine/EngineTypes.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace clover {

void RegisterEngineTypes(TypeRegistry& registry) {
    registry.Add<Camera>("Camera");
}

void InstallEngineServices(World& world) { (void)world; }

}  // namespace clover
