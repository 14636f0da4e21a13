/*
 * Writes faulty project.json texts to a temporary file one at a time and checks that Project::Load
 * turns each away with a message that names the fault. Each case starts with a fresh Project and
 * error string, so nothing carries over between them.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Project.h"

using namespace clover;
namespace fs = std::filesystem;

TEST(ProjectFile, FaultsAreOneMessageAndNothingWrapsOrOverflows) {
    struct Case {
        const char* json;
        const char* message;
    };
    // 1e999999 is too big even for a double, so parsing itself fails, while 1e39 fits a double but
    // not a float. 4294967296 is 2^32 and 4294967305 is 2^32 + 9: cut to 32 bits they would pass
    // as layers 0 and 9.
    const Case cases[] = {
        {R"({"startScene": "splash", "canvasUnitsPerWorldUnit": 1e999999})",
         "project.json: malformed JSON: number overflow parsing '1e999999'"},
        {R"({"startScene": "splash", "canvasUnitsPerWorldUnit": 1e39})",
         "project.json: field \"canvasUnitsPerWorldUnit\": expected a positive number"},
        {R"({"startScene": "splash", "referenceResolution": [1e39, 1080]})",
         "project.json: field \"referenceResolution\": expected [width, height]"},
        {R"({"startScene": "splash", "ignoreLayerPairs": [[4294967296, 0]]})",
         "project.json: field \"ignoreLayerPairs\": expected an array of [layer, layer] pairs"},
        {R"({"startScene": "splash", "layers": {"4294967305": "Items"}})",
         "project.json: field \"layers\": layer \"4294967305\" must be 0..31"},
        {R"({"startScene": [[[[[[1]]]]]]})",
         "project.json: field \"startScene\": expected a scene name"},
    };
    // The process id keeps parallel runs out of each other's folder.
    fs::path file =
        fs::temp_directory_path() / fmt::format("clover-project-{}", ::getpid()) / "project.json";
    fs::create_directories(file.parent_path());
    for (const Case& c : cases) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.json;
        Project p;
        std::string error;
        EXPECT_FALSE(Project::Load(file, p, error)) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.json << "\n  got: " << error;
    }
    fs::remove_all(file.parent_path());
}
