#pragma once
// Registers the engine's own component types (physics, pictures, animation, sound) and installs the
// engine services that every world has.

namespace clover {

class TypeRegistry;
class World;

void RegisterEngineTypes(TypeRegistry& registry);
void InstallEngineServices(World& world);

}  // namespace clover
