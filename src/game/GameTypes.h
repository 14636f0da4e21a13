#pragma once
// What the game adds to the engine: every game component type in the world's registry, and the
// game's own demands on the project file.

#include <string>

namespace clover {

class TypeRegistry;
struct Project;

void RegisterGameTypes(TypeRegistry& registry);

// Run on assets/project.json right after it loads, before any world is made from it: false with
// one error line (naming `fileName`) when the project disagrees with what the game's rules take
// for granted (the layers the items lie on).
bool CheckGameProject(const Project& project, const std::string& fileName, std::string& error);

}  // namespace clover
