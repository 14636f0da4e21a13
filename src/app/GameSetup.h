#pragma once
// Builds one running game for the program and for tests: a world over the game's assets with every
// type registered and the services installed, the desktop's device services in place of the test
// ones, and the scene to start with.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/device/NetworkReachability.h"

namespace clover {

struct GameConfig {
    bool headless = true;
    // The settings file's folder. Empty: the user's data folder with a window; memory only headless
    // (runs of tests and scene authors leave the player's settings alone).
    std::string dataDir;
    std::optional<NetworkReachability> network;
    bool testAds = false;
    std::optional<uint64_t> seed;
    bool trace = false;
    bool consoleLog = true;   // error lines (and trace lines when on) to standard error
    bool captureLog = false;  // keep every line in memory (tests)
    std::string assetsDir;    // empty: the game's assets folder
    // The browser: places' saves are written on the frame (there are no threads), and
    // `storageChanged` is called after each change to the settings file or a save.
    bool saveOnFrame = false;
    std::function<void()> storageChanged;
};

class GameSetup {
  public:
    // Where the game's data is: installed, beside the program (<prefix>/share/clover-farm/assets
    // and …/sounds, found from the program's own folder); otherwise the build's folders.
    static std::filesystem::path AssetsFolder();
    static std::filesystem::path SoundFolder();

    // nullptr with the reason when the project cannot be read.
    static std::unique_ptr<World> CreateWorld(const GameConfig& config, std::string& error);

    // Loads `scene`: a build index ("3"), a scene name ("farmyard") or a scene file
    // ("tests/data/drag.json"); empty is the start scene. Any other scene than the start scene
    // first gets the objects that survive scene changes, built from the start scene's roots marked
    // Persistent, so that scene plays as it would after the start scene.
    static LoadResult OpenScene(World& world, const std::string& scene);

    // The start scene's roots marked Persistent, built and kept across scene changes. Nothing when
    // the start scene has none or they exist already.
    static LoadResult CreateSurvivors(World& world);
};

}  // namespace clover
