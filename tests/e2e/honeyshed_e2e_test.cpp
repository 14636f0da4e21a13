// Plays the honey shed through the headless runner with the pointer alone and checks the dump.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Runs a script of tests/e2e on `scene` in a fresh folder; returns the dumps it wrote, by name.
std::map<std::string, Json> Play(const std::string& scene, const std::string& script,
                                 const std::vector<std::string>& dumps) {
    fs::path dir = fs::temp_directory_path() / ("clover-e2e-" + script + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string cmd = "cd '" + dir.string() + "' && '" + CLOVER_BINARY + "' --headless --scene " + scene +
                      " --script '" + CLOVER_TEST_DIR + "/e2e/" + script + ".script' > run.log 2>&1";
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
    fs::remove_all(dir);
    return out;
}

const Json& Object(const Json& dump, const std::string& path) {
    static const Json none;
    for (const Json& o : dump["objects"])
        if (o["path"] == path) return o;
    ADD_FAILURE() << "no object " << path;
    return none;
}

int Requests(const Json& dump, const std::string& kind, const std::string& name) {
    int n = 0;
    for (const Json& r : dump["sounds"]["requests"]) n += r[1] == kind && r[2] == name;
    return n;
}

}  // namespace

TEST(HoneyShedE2E, TheBeesBringHoneyAndTheTapFillsTheJar) {
    auto dumps = Play("honeyshed", "honeyshed_honey", {"honeyshed-home.json", "honeyshed-honey.json"});
    const Json& home = dumps["honeyshed-home.json"];
    const Json& shed = Object(home, "HoneyShed")["components"]["HoneyShedController"];
    EXPECT_FALSE(shed["beeCollection"]) << "every bee is home";
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(Object(home, "Canvas/Bees/Bee" + std::to_string(i))["active"]);
        EXPECT_EQ(Object(home, "Canvas/Garden/Flower" + std::to_string(i))["components"]["Image"]["sprite"], "BeeFruit");
    }
    EXPECT_NEAR(Object(home, "Canvas/HoneyBar/Fill")["components"]["Image"]["fillAmount"].get<float>(), 0.7f, 1e-4)
        << "0.3 to start with and a tenth per bee";
    EXPECT_EQ(Requests(home, "Play", "Bee"), 1) << "the tap during the flight sent no bees";

    const Json& honey = dumps["honeyshed-honey.json"];
    EXPECT_EQ(Object(honey, "Canvas/HoneyBar/Fill")["components"]["Image"]["fillAmount"].get<float>(), 0.0f);
    EXPECT_NEAR(Object(honey, "Canvas/JarHolder/Jar/Honey")["components"]["Image"]["fillAmount"].get<float>(), 0.7f,
                1e-4);
    EXPECT_EQ(Requests(honey, "Stop", "Water"), 1);
}

TEST(HoneyShedE2E, TheWeighingMachineCountsUpToTheWeightOfWhatIsOnIt) {
    auto dumps = Play("honeyshed", "honeyshed_weigh", {"honeyshed-counting.json", "honeyshed-weigh.json"});
    const Json& counting = dumps["honeyshed-counting.json"];
    EXPECT_EQ(Object(counting, "Canvas/Readout")["components"]["Text"]["text"], "4");
    const Json& weigh = dumps["honeyshed-weigh.json"];
    Object(weigh, "Canvas/WeighingMachine/Jar");
    Object(weigh, "Canvas/WeighingMachine/Honeycomb");
    EXPECT_EQ(Object(weigh, "Canvas/Readout")["components"]["Text"]["text"], "50");
    EXPECT_NEAR(Object(weigh, "Canvas/WeighingMachine/Jar")["position"][1].get<float>(), 0.0f, 0.05f);
}
