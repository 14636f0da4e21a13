#pragma once
// The game as the program runs it headless, for frame benchmarks: GameSetup's world (the place
// saver included, its saves kept in memory so the once-a-second collect and its queue are paid as
// in play), the scripted pointer, and a scene opened with the services that survive scene changes.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/save/MemorySaveStorage.h"
#include "engine/save/WorldSaver.h"

namespace clover::bench {

struct RealGame {
    std::unique_ptr<World> world;
    ScriptedPointer* pointer = nullptr;  // owned by the world's Input service
};

// nullptr world (and the reason on standard error) when the game or the scene cannot be built.
inline RealGame OpenRealGame(const std::string& scene) {
    RealGame game;
    GameConfig config;
    config.headless = true;
    config.consoleLog = false;
    config.seed = 20270102;
    std::string error;
    game.world = GameSetup::CreateWorld(config, error);
    if (!game.world) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return game;
    }
    World& w = *game.world;
    if (auto* saver = w.GetService<WorldSaver>())
        saver->SetStorage(std::make_unique<MemorySaveStorage>());
    if (auto* input = w.GetService<Input>()) game.pointer = &input->UseSource<ScriptedPointer>();
    if (LoadResult r = GameSetup::OpenScene(w, scene); !r.ok) {
        std::fprintf(stderr, "%s\n", r.error.c_str());
        game.world.reset();
    }
    return game;
}

}  // namespace clover::bench
