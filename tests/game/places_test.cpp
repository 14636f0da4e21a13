/*
 * Checks that a place's row in places.json is also its build index in project.json, and that a
 * table breaking the rules is refused with a message pointing at the fault. The first test reads
 * the real assets and gathers the bus stop's ride buttons to compare them with the table. The
 * others use small made-up tables, either written to a temporary file for LoadPlaces or filled in
 * directly for CheckPlaces. Error texts are compared whole, so rewording one in the loader means
 * changing it here too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "TestWorld.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Project.h"
#include "game/Places.h"

using namespace clover;
namespace fs = std::filesystem;

namespace {

const fs::path kAssets = CLOVER_ASSETS_DIR;

// Gives an empty string for a table that was taken, so a faulty one let through fails the
// comparison with its expected text. The file's name is fixed because the messages begin with it.
std::string PlacesError(const std::string& text) {
    const fs::path file = fs::temp_directory_path() / "clover_places_test.json";
    std::ofstream(file) << text;
    std::vector<Place> places;
    std::string error;
    const bool ok = LoadPlaces(file, places, error);
    fs::remove(file);
    return ok ? "" : error;
}

}  // namespace

// The table, the project's build list and the bus stop's board are one list of places: the
// board has a button for each place with a picture, named after it, riding to its build index.
TEST(Places, TheTableTheBuildListAndTheBusStopsBoardAgree) {
    std::vector<Place> places;
    std::string error;
    ASSERT_TRUE(LoadPlaces(kAssets / "places.json", places, error)) << error;
    Project project;
    ASSERT_TRUE(Project::Load(kAssets / "project.json", project, error)) << error;
    EXPECT_TRUE(CheckPlaces(project, places, error)) << error;

    Json busStop;
    ASSERT_TRUE(
        ReadJsonFile(kAssets / "scenes" / "busstop.json", JsonFileKind::Scene, busStop, error))
        << error;
    std::map<std::string, int> onBoard;
    // Goes through the whole tree, as a button may sit at any depth. A ride without an argument is
    // noted as -1, which equals no row's index and so fails the comparison.
    std::function<void(const Json&)> walk = [&](const Json& o) {
        for (const Json& c : o.value("components", Json::array()))
            for (const Json& call : c.value("onClick", Json::array()))
                if (call.value("operation", "") == "RideTo")
                    onBoard[o.value("name", "")] = call.value("argument", -1);
        for (const Json& child : o.value("children", Json::array())) walk(child);
    };
    for (const Json& o : busStop["objects"]) walk(o);
    std::map<std::string, int> wanted;
    for (size_t i = 0; i < places.size(); ++i)
        if (!places[i].picture.empty()) {
            // A picture in row 3 needs a button of that name riding to 3.
            wanted[places[i].picture] = static_cast<int>(i);
            EXPECT_TRUE(fs::is_regular_file(kAssets / "sprites" / (places[i].picture + ".svg")))
                << places[i].picture;
        }
    // Comparing the whole maps catches a missing button, an extra one and a wrong index alike.
    EXPECT_EQ(onBoard, wanted);
    // Keeps two empty maps from passing as agreement.
    EXPECT_GE(wanted.size(), 5u);
}

TEST(Places, AFaultyTableIsRefusedNamingTheRow) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"places": [{"scene": "menu"}, {"scene": "menu"}]})",
         "clover_places_test.json: place 1: \"menu\" again"},
        {R"({"places": [{"scene": "menu", "colour": 3}]})",
         "clover_places_test.json: place 0: field \"colour\" unknown or of the wrong kind"},
        {R"({"places": [{"scene": "farm", "picture": "PlaceFarm"}]})",
         "clover_places_test.json: place 0: a picture without a place on the board"},
        {R"({"places": [{"picture": "PlaceFarm", "board": [0, 0]}]})",
         "clover_places_test.json: place 0: no scene"},
        {R"({"places": [{"scene": "menu", "board": [0]}]})",
         "clover_places_test.json: place 0: field \"board\" unknown or of the wrong kind"},
        {R"({"rows": []})", "clover_places_test.json: expected {\"places\": [...]}"},
    };
    for (const Case& c : cases) EXPECT_EQ(PlacesError(c.text), c.error) << c.text;
}

TEST(Places, ABuildListThatDisagreesIsRefusedAtTheIndexAtFault) {
    Project project;
    project.buildList = {"menu", "loading", "busstop", "house"};
    // Rows 0 to 2 match the build list, which has one entry more, so index 3 is compared with no
    // row at all.
    std::vector<Place> places = {{"menu", "", {}}, {"loading", "", {}}, {"busstop", "", {}}};
    std::string error;
    EXPECT_FALSE(CheckPlaces(project, places, error));
    EXPECT_EQ(error,
              "project.json: build index 3 is \"house\" but places.json has \"nothing\" there");
    // Now both lists have four entries and differ only in the name at index 3.
    places.push_back({"shop", "PlaceShop", {0, 0}});
    EXPECT_FALSE(CheckPlaces(project, places, error));
    EXPECT_EQ(error, "project.json: build index 3 is \"house\" but places.json has \"shop\" there");
    places.back().scene = "house";
    EXPECT_TRUE(CheckPlaces(project, places, error));
}
