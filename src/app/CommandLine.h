#pragma once
// The options of clover-farm:
//
//   clover-farm [--headless] [--scene INDEX|NAME|FILE] [--script FILE] [--frames N] [--dt S]
//               [--screenshot FILE.png] [--dump FILE.json] [--log trace|error]
//               [--network offline|lan|carrier] [--data-dir DIR] [--seed N] [--window WxH]
//               [--fullscreen] [--drawing auto|gpu|software] [--ads none|test] [--demo]
//
// Bad options are a message and exit code 2; --help prints the usage and exits 0.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/NetworkReachability.h"

namespace clover {

struct Options {
    bool headless = false;
    std::string scene;   // build index, scene name or scene file; empty: the start scene
    std::string script;  // script file; empty: none
    std::optional<int> frames;
    float dt = 1.0f / 60.0f;  // seconds per frame of a headless run
    std::string screenshot;   // written when the run ends
    std::string dump;         // written when the run ends
    bool trace = false;       // --log trace
    std::optional<NetworkReachability> network;
    std::string dataDir;
    std::optional<uint64_t> seed;
    int windowWidth = 0, windowHeight = 0;  // 0: the default size
    bool fullscreen = false;
    std::string drawing = "auto";  // auto, gpu or software (see SdlWindow)
    bool testAds = false;          // --ads test
    bool demo = false;
    // No option at all was given (the README's play command).
    bool bare = false;
};

struct CommandLineResult {
    bool run = false;  // false: exit with `exitCode` after printing `message`
    int exitCode = 0;
    std::string message;  // to stdout for --help, stderr otherwise
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args, Options& out);
// "1280x720" → 1280, 720. False for anything else.
bool ParseWindowSize(const std::string& text, int& width, int& height);

}  // namespace clover
