/*
 * Opens small game folders through GameSetup and checks what stands in the world afterwards.
 * Opening a scene other than the start scene first brings in the start scene's surviving services,
 * so the roots are those services followed by the scene's own objects. The scene fault cases
 * expect an error in the result and a world with no roots. Two tests damage a temporary copy of a
 * folder, so the test data itself stays unchanged.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/GameSetup.h"

using namespace clover;

namespace {

std::unique_ptr<World> Make(const char* folder) {
    GameConfig c;
    c.assetsDir = std::string(CLOVER_TEST_DIR) + "/data/app/" + folder;
    c.consoleLog = false;
    c.captureLog = true;
    std::string error;
    auto w = GameSetup::CreateWorld(c, error);
    // Non-fatal because gtest's fatal assertions work only in functions that return void.
    EXPECT_TRUE(w) << error;
    return w;
}

std::vector<std::string> Roots(World& w) {
    std::vector<std::string> out;
    for (const Transform* t : w.roots()) out.push_back(t->gameObject().name());
    return out;
}

}  // namespace

TEST(GameSetup, AnotherSceneFirstGetsTheStartScenesSurvivors) {
    // The same scene is asked for by name and by build index; both must end at index 1 with the
    // name "other".
    for (const char* scene : {"other", "1"}) {
        auto w = Make("survivors");
        LoadResult r = GameSetup::OpenScene(*w, scene);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(w->sceneName(), "other");
        EXPECT_EQ(w->buildIndex(), 1);
        EXPECT_EQ(Roots(*w),
                  (std::vector<std::string>{"Sound Service", "Ad Service", "Main Camera", "Barn"}))
            << scene;
        EXPECT_NE(w->Find("Sound Service/Channel"), nullptr);
        w->Frame(1.0f / 60);

        // They stay through later scene changes, and a second switch builds them no second time.
        ASSERT_TRUE(w->LoadSceneNow(0).ok);
        ASSERT_TRUE(GameSetup::OpenScene(*w, "other").ok);
        EXPECT_EQ(Roots(*w),
                  (std::vector<std::string>{"Sound Service", "Ad Service", "Main Camera", "Barn"}));
    }
}

// An empty scene name opens the start scene. Splash is no survivor: it is gone after the change to
// "other", while the two services remain.
TEST(GameSetup, TheStartSceneMakesItsOwnSurvivors) {
    auto w = Make("survivors");
    ASSERT_TRUE(GameSetup::OpenScene(*w, "").ok);
    EXPECT_EQ(Roots(*w), (std::vector<std::string>{"Splash", "Sound Service", "Ad Service"}));
    ASSERT_TRUE(w->LoadSceneNow("other").ok);
    EXPECT_EQ(Roots(*w),
              (std::vector<std::string>{"Sound Service", "Ad Service", "Main Camera", "Barn"}));
}

TEST(GameSetup, SceneFaultsAreOneMessage) {
    struct Case {
        const char* folder;
        const char* scene;
        const char* message;
    };
    // A number is looked up as a build index, a word as a scene name and a path as a file, each
    // with its own message. The last case fails on the start scene although "other" was asked for.
    const Case cases[] = {
        {"survivors", "7", "no scene at build index 7"},
        {"survivors", "pasture", "no scene named \"pasture\""},
        {"survivors", "/nonexistent/scene.json", "no scene file /nonexistent/scene.json"},
        {"broken_survivors", "other", "the services that survive scene changes: start.json"},
    };
    for (const Case& c : cases) {
        auto w = Make(c.folder);
        LoadResult r = GameSetup::OpenScene(*w, c.scene);
        EXPECT_FALSE(r.ok) << c.scene;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
        EXPECT_EQ(w->roots().size(), 0u) << c.scene << " " << r.error;  // nothing half-built
    }
}

TEST(GameSetup, ASurvivorsTemplateFaultIsTheLoadersMessage) {
    // A copy of the "survivors" game whose advertising service template is damaged.
    struct Case {
        const char* what;
        const char* adService;
        const char* message;
    };
    // The templates are raw text so that they can fail at different stages. 1e999999 follows the
    // JSON grammar but lies beyond the double range of about 1.8e308, so the parser already
    // refuses it.
    const Case cases[] = {
        {"a component type that is not a name",
         R"({"object": {"name": "Ad Service", "components": [{"type": "Persistent"}, {"type": 5}]}})",
         "the services that survive scene changes: AdService.json: object \"Ad Service\": each "
         "component needs a \"type\""},
        {"not a template", R"({"type": 5})", "template \"AdService\" must be"},
        {"no object at all", R"({"object": 0})",
         "the services that survive scene changes: start.json: object \"Ad Service\": template "
         "\"AdService\" must be"},
        {"a number past double range", R"({"object": {"name": "Ad Service", "layer": 1e999999}})",
         "AdService.json: malformed JSON: number overflow"},
    };
    namespace fs = std::filesystem;
    const fs::path source = std::string(CLOVER_TEST_DIR) + "/data/app/survivors";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The process id keeps test processes that run side by side out of each other's folder. A
        // leftover is removed first, since a fatal assertion further down skips the cleanup at the
        // end.
        fs::path copy = fs::temp_directory_path() / fmt::format("clover-survivors-{}", ::getpid());
        fs::remove_all(copy);
        fs::copy(source, copy, fs::copy_options::recursive);
        std::ofstream(copy / "prefabs" / "AdService.json", std::ios::trunc) << c.adService;
        GameConfig config;
        config.assetsDir = copy.string();
        config.consoleLog = false;
        config.captureLog = true;
        std::string error;
        auto w = GameSetup::CreateWorld(config, error);
        ASSERT_TRUE(w) << error;
        // Opening "other" still reads the damaged AdService.json, because the start scene's
        // survivors are built from it.
        LoadResult r = GameSetup::OpenScene(*w, "other");
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
        EXPECT_EQ(w->roots().size(), 0u) << r.error;
        fs::remove_all(copy);
    }
}

// The item rules take layers 9 and 10 for free and held items; a project that names them
// otherwise is refused before any scene is built on it.
TEST(GameSetup, ProjectLayersMustBeTheOnesTheItemsUse) {
    GameConfig config;
    config.consoleLog = false;
    config.captureLog = true;
    std::string error;
    EXPECT_TRUE(GameSetup::CreateWorld(config, error)) << error;  // the real project.json

    namespace fs = std::filesystem;
    fs::path copy = fs::temp_directory_path() / fmt::format("clover-layers-{}", ::getpid());
    fs::remove_all(copy);
    fs::copy(fs::path(CLOVER_TEST_DIR) / "data/app/survivors", copy, fs::copy_options::recursive);
    // The file is replaced as a whole, so it repeats the start scene and build list; the name of
    // layer 9 is what the expected error reports.
    std::ofstream(copy / "project.json", std::ios::trunc)
        << R"({"startScene": "start", "buildList": ["menu", "other"],
               "layers": {"0": "Default", "9": "Pickups", "10": "HeldItems"}})";
    config.assetsDir = copy.string();
    error.clear();
    EXPECT_FALSE(GameSetup::CreateWorld(config, error));
    EXPECT_EQ(error,
              "project.json: layer 9 is named \"Pickups\" but the items take it as \"Items\"");
    fs::remove_all(copy);
}
