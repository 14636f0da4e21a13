// clover-farm in a browser page: the game on the page's canvas (BrowserRuntime), keeping its
// settings and places in the browser's storage (BrowserStorage), with the same assets and sounds
// as on the desktop, packed beside the program. The page's script reaches the running game only
// through the functions exported below.

#include <emscripten.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "app/StateDump.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "platform/web/BrowserDevicePlatform.h"
#include "platform/web/BrowserRuntime.h"
#include "platform/web/BrowserStorage.h"

namespace {

// The page's one game: made by main and kept for as long as the page is open. The exported
// functions are the page's only way in, so they find it here.
struct Game {
    std::unique_ptr<clover::World> world;
    std::unique_ptr<clover::BrowserRuntime> page;
    std::string state;  // the last state handed to the page
};
Game* game = nullptr;

}  // namespace

extern "C" {

// The world's state as the headless runner dumps it (JSON), for the page's tests.
EMSCRIPTEN_KEEPALIVE const char* clover_state() {
    if (!game) return "";
    game->state = clover::StateDump::Build(*game->world).dump();
    return game->state.c_str();
}

// Where a world point is on the canvas, in the canvas's pixels, as "[x, y]".
EMSCRIPTEN_KEEPALIVE const char* clover_to_screen(float x, float y) {
    clover::Input* input = game ? game->world->GetService<clover::Input>() : nullptr;
    if (!input) return "";
    clover::Vec2 at = input->WorldToScreen({x, y});
    game->state = fmt::format("[{}, {}]", at.x, at.y);
    return game->state.c_str();
}

// Microseconds of one frame of logic and physics in `scene`, in a world of its own made as the
// native benchmarks make theirs (headless, nothing drawn, trace off): 60 frames to settle, then
// `frames` timed. Negative when the scene does not load.
EMSCRIPTEN_KEEPALIVE double clover_bench_frame(const char* scene, int frames) {
    clover::GameConfig config;
    config.consoleLog = false;
    config.saveOnFrame = true;  // no threads here
    std::string error;
    auto world = clover::GameSetup::CreateWorld(config, error);
    if (!world || !world->LoadSceneNow(scene).ok) return -1;
    for (int i = 0; i < 60; ++i) world->Frame(1.0f / 60);
    const double start = emscripten_get_now();
    for (int i = 0; i < frames; ++i) world->Frame(1.0f / 60);
    return (emscripten_get_now() - start) * 1000.0 / std::max(1, frames);
}

// The page is being closed: what the child made is written now.
EMSCRIPTEN_KEEPALIVE void clover_page_closing() {
    if (game) game->page->Hidden();
}

}  // extern "C"

// The scene to open, from the page's address (?scene=house, as the desktop's --scene), or "" for
// the start scene. Only the game's own scenes can be named: OpenScene refuses anything else.
EM_JS(char*, PageSceneParameter, (), {
    var scene = new URLSearchParams(location.search).get("scene") || "";
    var size = lengthBytesUTF8(scene) + 1;
    var text = _malloc(size);
    stringToUTF8(scene, text, size);
    return text;
});

int main() {
    clover::GameConfig config;
    config.headless = false;
    config.dataDir = clover::BrowserStorage::kFolder;
    config.saveOnFrame = true;
    config.storageChanged = [] { clover::BrowserStorage::Persist(); };
    std::string error;
    auto world = clover::GameSetup::CreateWorld(config, error);
    if (!world) {
        fmt::print(stderr, "clover-farm: {}\n", error);
        return 1;
    }
    if (clover::Device* device = world->GetService<clover::Device>())
        device->SetPlatform(std::make_unique<clover::BrowserDevicePlatform>());
    char* asked = PageSceneParameter();
    std::string scene = asked;
    std::free(asked);
    // A scene file's path is the desktop's; the page opens scenes by name or build index only.
    if (scene.find('/') != std::string::npos || scene.ends_with(".json")) scene.clear();
    clover::LoadResult loaded = clover::GameSetup::OpenScene(*world, scene);
    if (!loaded.ok) {
        fmt::print(stderr, "clover-farm: {}\n", loaded.error);
        return 1;
    }
    auto page = std::make_unique<clover::BrowserRuntime>(*world);
    if (!page->Open(error)) {
        fmt::print(stderr, "clover-farm: {}\n", error);
        return 1;
    }
    game = new Game{std::move(world), std::move(page), {}};
    game->page->Run();
    return 0;
}
