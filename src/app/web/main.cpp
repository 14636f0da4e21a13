// clover-farm in a browser page: the game on the page's canvas (BrowserRuntime), keeping its
// settings and places in the browser's storage (BrowserStorage), with the same assets and sounds
// as on the desktop, packed beside the program. The page's script reaches the running game only
// through the functions exported below.

#include <emscripten.h>
#include <fmt/format.h>

#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "app/StateDump.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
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

// The page is being closed: what the child made is written now.
EMSCRIPTEN_KEEPALIVE void clover_page_closing() {
    if (game) game->page->Hidden();
}

}  // extern "C"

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
    clover::LoadResult loaded = clover::GameSetup::OpenScene(*world, "");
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
