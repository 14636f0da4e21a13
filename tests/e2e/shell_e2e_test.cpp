// The app shell through the headless runner from the splash: the road to the house and back with
// taps alone, the consent in the real settings file, and the offline loading screen.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

struct ShellRun {
    fs::path dir;
    std::string output;
    int rc = -1;

    Json Dump(const std::string& name) const {
        std::ifstream in(dir / name);
        if (!in) {
            ADD_FAILURE() << "no dump " << name << "\n" << output;
            return Json::object();
        }
        Json dump = Json::parse(in);
        EXPECT_EQ(dump["log"]["errors"], 0) << name << "\n" << output;
        return dump;
    }
};

// Runs clover-farm from the splash with `scripts` (of tests/e2e, played one after the other) in a
// fresh folder; `options` are more command-line options; `prepare` fills the folder first.
ShellRun Play(const std::string& name, const std::vector<std::string>& scripts,
              const std::string& options = "",
              const std::function<void(const fs::path&)>& prepare = {}) {
    ShellRun run;
    run.dir =
        fs::temp_directory_path() / ("clover-shell-e2e-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(run.dir);
    fs::create_directories(run.dir);
    if (prepare) prepare(run.dir);
    {
        std::ofstream all(run.dir / "all.script");
        for (const std::string& s : scripts) {
            std::ifstream in(std::string(CLOVER_TEST_DIR) + "/e2e/" + s + ".script");
            EXPECT_TRUE(in) << s;
            all << in.rdbuf() << "\n";
        }
    }
    std::string cmd = "cd '" + run.dir.string() + "' && '" + CLOVER_BINARY +
                      "' --headless --scene splash --script all.script " + options +
                      " > run.log 2>&1";
    run.rc = std::system(cmd.c_str());
    std::ifstream log(run.dir / "run.log");
    run.output.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    EXPECT_EQ(run.rc, 0) << run.output;
    return run;
}

const Json* Object(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

// The house scene carries the shell's travel buttons (added by its generator).
bool HouseHasTravelButtons() {
    std::ifstream in(std::string(CLOVER_ASSETS_DIR) + "/scenes/house.json");
    Json house = Json::parse(in, nullptr, false);
    for (const Json& root : house.value("objects", Json::array()))
        if (root.value("name", "") == "Canvas")
            for (const Json& c : root.value("children", Json::array()))
                if (c.value("name", "") == "HomeButton") return true;
    return false;
}

}  // namespace

TEST(ShellE2E, FromTheSplashThroughTheMenuAndTheBusStopIntoTheHouse) {
    ShellRun run = Play("route", {"shell_route"});
    struct Stop {
        const char* dump;
        const char* scene;
    };
    for (Stop s : {Stop{"route-splash.json", "splash"}, Stop{"route-loading.json", "loading"},
                   Stop{"route-menu.json", "menu"}, Stop{"route-busstop.json", "busstop"},
                   Stop{"route-house.json", "house"}}) {
        Json dump = run.Dump(s.dump);
        EXPECT_EQ(dump["scene"], s.scene) << s.dump;
    }
    Json house = run.Dump("route-house.json");
    EXPECT_NE(Object(house, "AudioManager"), nullptr) << "the services came along";
    EXPECT_NE(Object(house, "AdService"), nullptr);
    fs::remove_all(run.dir);
}

TEST(ShellE2E, FromTheHouseBackToTheBusStopAndTheMenu) {
    if (!HouseHasTravelButtons()) GTEST_SKIP() << "the house scene has no HomeButton yet";
    ShellRun run = Play("return", {"shell_route", "shell_return"});
    EXPECT_EQ(run.Dump("return-busstop.json")["scene"], "busstop");
    EXPECT_EQ(run.Dump("return-menu.json")["scene"], "menu");
    fs::remove_all(run.dir);
}

TEST(ShellE2E, TheMenuWritesTheConsentIntoTheSettingsFileAndOfflineShowsThePlainLoadingScreen) {
    ShellRun run = Play("consent", {"shell_route"}, "--network offline --data-dir data",
                        [](const fs::path& dir) {
                            fs::create_directories(dir / "data");
                            std::ofstream(dir / "data" / "settings.json") << R"({"ConsentSet": 0})";
                        });
    std::ifstream in(run.dir / "data" / "settings.json");
    Json settings = Json::parse(in, nullptr, false);
    EXPECT_EQ(settings.value("ConsentSet", -1), 1) << run.output;
    Json loading = run.Dump("route-loading.json");
    ASSERT_NE(Object(loading, "Canvas/Loading"), nullptr);
    EXPECT_TRUE(Object(loading, "Canvas/Loading")->at("active"));
    EXPECT_FALSE(Object(loading, "Canvas/LoadingAd")->at("active"));
    EXPECT_EQ(run.Dump("route-house.json")["scene"], "house") << "offline, the road is the same";
    fs::remove_all(run.dir);
}
