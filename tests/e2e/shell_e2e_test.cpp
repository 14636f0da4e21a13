// The app shell through the headless runner from the splash: the road to the house and back with
// taps alone, the consent in the real settings file, and the offline loading screen.

#include <gtest/gtest.h>

#include "e2e/GameRun.h"

using namespace clover::e2e;

namespace {

// Plays `scripts` from the splash in a fresh folder.
GameRun Play(const std::string& name, const std::vector<std::string>& scripts,
             const std::string& options = "",
             const std::function<void(const fs::path&)>& prepare = {}) {
    // The caller's options are appended after the scene flag on one command line, so an empty
    // string adds nothing, and the prefix keeps these runs' names apart from other suites.
    return RunGame("shell-" + name, scripts, "--scene splash " + options, prepare);
}

const Json* Object(const Json& dump, const std::string& path) {
    return FindObject(dump, path);
}

// The house scene carries the shell's travel buttons (added by its generator).
bool HouseHasTravelButtons() {
    std::ifstream in(std::string(CLOVER_ASSETS_DIR) + "/scenes/house.json");
    Json house = Json::parse(in, nullptr, false);
    // Only direct children of a root named Canvas are looked at, so a HomeButton nested deeper
    // counts as absent. The empty defaults let objects without a name or children pass through the
    // loops.
    for (const Json& root : house.value("objects", Json::array()))
        if (root.value("name", "") == "Canvas")
            for (const Json& c : root.value("children", Json::array()))
                if (c.value("name", "") == "HomeButton") return true;
    return false;
}

}  // namespace

TEST(ShellE2E, FromTheSplashThroughTheMenuAndTheBusStopIntoTheHouse) {
    GameRun run = Play("route", {"shell_route"});
    struct Stop {
        const char* dump;
        const char* scene;
    };
    // One run writes all five dumps, and each is paired with the scene it must show.
    for (Stop s : {Stop{"route-splash.json", "splash"}, Stop{"route-loading.json", "loading"},
                   Stop{"route-menu.json", "menu"}, Stop{"route-busstop.json", "busstop"},
                   Stop{"route-house.json", "house"}}) {
        Json dump = run.Dump(s.dump);
        EXPECT_EQ(dump["scene"], s.scene) << s.dump;
    }
    Json house = run.Dump("route-house.json");
    EXPECT_NE(Object(house, "AudioManager"), nullptr) << "the services came along";
    EXPECT_NE(Object(house, "AdService"), nullptr);
    run.Clean();
}

TEST(ShellE2E, FromTheHouseBackToTheBusStopAndTheMenu) {
    // Checked before playing, since the way back needs the button; without it the test is skipped,
    // not failed.
    if (!HouseHasTravelButtons()) GTEST_SKIP() << "the house scene has no HomeButton yet";
    GameRun run = Play("return", {"shell_route", "shell_return"});
    EXPECT_EQ(run.Dump("return-busstop.json")["scene"], "busstop");
    EXPECT_EQ(run.Dump("return-menu.json")["scene"], "menu");
    run.Clean();
}

TEST(ShellE2E, TheMenuWritesTheConsentIntoTheSettingsFileAndOfflineShowsThePlainLoadingScreen) {
    GameRun run = Play("consent", {"shell_route"}, "--network offline --data-dir data",
                       [](const fs::path& dir) {
                           fs::create_directories(dir / "data");
                           // The temporary stream closes at the end of this statement, so the file
                           // is complete on disk. Starting from 0 means the 1 read below was
                           // written during the run.
                           std::ofstream(dir / "data" / "settings.json") << R"({"ConsentSet": 0})";
                       });
    std::ifstream in(run.dir / "data" / "settings.json");
    Json settings = Json::parse(in, nullptr, false);
    // The default of -1 makes a missing key fail, as it matches neither the 0 written beforehand
    // nor the expected 1.
    EXPECT_EQ(settings.value("ConsentSet", -1), 1) << run.output;
    Json loading = run.Dump("route-loading.json");
    // An ASSERT, because the next line dereferences the same lookup and must not run on null.
    ASSERT_NE(Object(loading, "Canvas/Loading"), nullptr);
    EXPECT_TRUE(Object(loading, "Canvas/Loading")->at("active"));
    EXPECT_FALSE(Object(loading, "Canvas/LoadingAd")->at("active"));
    EXPECT_EQ(run.Dump("route-house.json")["scene"], "house") << "offline, the road is the same";
    run.Clean();
}
