#pragma once
// The game's world for benchmarks: the real project, assets and sounds, every engine and game type
// and the engine's services, as the program builds it (without a window).

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"

namespace clover::bench {

inline std::unique_ptr<World> MakeGameWorld() {
    Project p;
    std::string error;
    // A world on a project that did not load measures something else than the game: stop.
    if (!Project::Load(std::string(CLOVER_ASSETS_DIR) + "/project.json", p, error) ||
        !CheckGameProject(p, "project.json", error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    auto w = std::make_unique<World>(p, Assets(CLOVER_ASSETS_DIR, CLOVER_SOUND_DIR));
    RegisterEngineTypes(w->types());
    RegisterGameTypes(w->types());
    InstallEngineServices(*w);
    return w;
}

}  // namespace clover::bench
