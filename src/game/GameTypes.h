#pragma once
// Registers every game component type with the world's registry.

namespace clover {

class TypeRegistry;

void RegisterGameTypes(TypeRegistry& registry);

}  // namespace clover
