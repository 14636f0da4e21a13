#pragma once
// Plays the game through the headless runner, as a scene author does: clover-farm --headless in a
// fresh folder with scripts of tests/e2e, then reads the dumps it wrote there.
//
//   GameRun run = RunGame("fridge", {"house_fridge"}, "--scene house");
//   Json dump = run.Dump("house-fridge.json");   // fails the test if missing or it logged errors
//   const Json* milk = FindObject(dump, "Canvas/Scroll
//   View/Content/Fridge/FridgeSpot1L/MilkBottle"); run.Clean();

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace clover::e2e {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct GameRun {
    fs::path dir;        // the run's working folder (screenshots and dumps land here)
    std::string output;  // what the program printed
    int rc = -1;

    // The dump `file` of this run; an empty object and a test failure when it is missing. A dump
    // that counts error lines fails the test too.
    Json Dump(const std::string& file) const {
        std::ifstream in(dir / file);
        if (!in) {
            ADD_FAILURE() << "no dump " << file << "\n" << output;
            return Json::object();
        }
        Json dump = Json::parse(in, nullptr, false);
        if (dump.is_discarded()) {
            ADD_FAILURE() << "the dump " << file << " is no JSON";
            return Json::object();
        }
        EXPECT_EQ(dump["log"]["errors"], 0) << file << "\n" << output;
        return dump;
    }
    void Clean() const { fs::remove_all(dir); }
};

// Runs clover-farm --headless with `scripts` (names of tests/e2e/*.script, played one after the
// other) and `options` (more command-line options, e.g. "--scene house --window 1024x768") in a
// fresh folder named after `name`; `prepare` fills the folder first. Expects exit code 0.
inline GameRun RunGame(const std::string& name, const std::vector<std::string>& scripts,
                       const std::string& options,
                       const std::function<void(const fs::path&)>& prepare = {}) {
    GameRun run;
    run.dir = fs::temp_directory_path() / ("clover-e2e-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(run.dir);
    fs::create_directories(run.dir);
    if (prepare) prepare(run.dir);
    std::string script;
    if (!scripts.empty()) {
        std::ofstream all(run.dir / "all.script");
        for (const std::string& s : scripts) {
            std::ifstream in(std::string(CLOVER_TEST_DIR) + "/e2e/" + s + ".script");
            EXPECT_TRUE(in) << "no script " << s;
            all << in.rdbuf() << "\n";
        }
        script = " --script all.script";
    }
    std::string cmd = "cd '" + run.dir.string() + "' && '" + CLOVER_BINARY + "' --headless" +
                      script + " " + options + " > run.log 2>&1";
    run.rc = std::system(cmd.c_str());
    std::ifstream log(run.dir / "run.log");
    run.output.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    EXPECT_EQ(run.rc, 0) << run.output;
    return run;
}

// The object of `dump` at `path`, or nullptr.
inline const Json* FindObject(const Json& dump, const std::string& path) {
    if (!dump.contains("objects")) return nullptr;
    for (const Json& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

inline size_t ChildCount(const Json& dump, const std::string& path) {
    size_t n = 0;
    if (!dump.contains("objects")) return n;
    for (const Json& o : dump["objects"])
        if (o["parent"] == path) ++n;
    return n;
}

// A sound request of `kind` ("Play", "PlaySingleShot", "Stop") for `name` during the run.
inline bool Requested(const Json& dump, const std::string& kind, const std::string& name) {
    for (const Json& r : dump["sounds"]["requests"])
        if (r[1] == kind && r[2] == name) return true;
    return false;
}

}  // namespace clover::e2e
