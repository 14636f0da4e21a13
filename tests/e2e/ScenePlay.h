#pragma once
// Plays a real scene through the headless runner with a script of tests/e2e (pointer only) and
// reads the dumps it wrote.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace clover::test {

using Json = nlohmann::json;

// Runs a script of tests/e2e on `scene` in a fresh folder; returns the dumps it wrote, by name.
inline std::map<std::string, Json> Play(const std::string& scene, const std::string& script,
                                        const std::vector<std::string>& dumps) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("clover-e2e-" + script + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string cmd = "cd '" + dir.string() + "' && '" + CLOVER_BINARY + "' --headless --scene " +
                      scene + " --script '" + CLOVER_TEST_DIR + "/e2e/" + script +
                      ".script' > run.log 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream log(dir / "run.log");
    std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rc, 0) << output;
    std::map<std::string, Json> out;
    for (const std::string& name : dumps) {
        std::ifstream in(dir / name);
        if (!in) {
            ADD_FAILURE() << "no dump " << name << "\n" << output;
            continue;
        }
        out[name] = Json::parse(in);
        EXPECT_EQ(out[name]["log"]["errors"], 0) << output;
    }
    std::filesystem::remove_all(dir);
    return out;
}

inline const Json& Object(const Json& dump, const std::string& path) {
    static const Json none;
    for (const Json& o : dump["objects"])
        if (o["path"] == path) return o;
    ADD_FAILURE() << "no object " << path;
    return none;
}

inline int Requests(const Json& dump, const std::string& kind, const std::string& name) {
    int n = 0;
    for (const Json& r : dump["sounds"]["requests"]) n += r[1] == kind && r[2] == name;
    return n;
}

}  // namespace clover::test
