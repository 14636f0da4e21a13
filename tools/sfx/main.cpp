// clover-sfx: turns sound recipes (JSON) into WAV files.
//   clover-sfx --out DIR RECIPE.json...
// Writes DIR/NAME.wav for each recipe, NAME being the recipe file's stem. A recipe that cannot
// be read or rendered is reported and skipped; the others are still written.
// Exit status: 0 all written, 2 a recipe or the command line was bad, 1 a file could not be
// written.

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "Recipe.h"
#include "Synth.h"
#include "Wav.h"

namespace {

constexpr const char* kUsage =
    "usage: clover-sfx --out DIR RECIPE.json...\n"
    "Renders each sound recipe into DIR/NAME.wav (16-bit mono, 44.1 kHz).\n";

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    using namespace clover::sfx;

    std::string outDir;
    std::vector<std::string> recipes;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--out" || arg == "-o") {
            if (i + 1 >= argc) {
                std::cerr << "clover-sfx: --out needs a folder\n" << kUsage;
                return 2;
            }
            outDir = argv[++i];
        } else if (arg.rfind("--out=", 0) == 0) {
            outDir = arg.substr(6);
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "clover-sfx: unknown option " << arg << "\n" << kUsage;
            return 2;
        } else {
            recipes.push_back(arg);
        }
    }
    if (outDir.empty() || recipes.empty()) {
        std::cerr << "clover-sfx: "
                  << (outDir.empty() ? "--out DIR is missing" : "no recipes given") << "\n"
                  << kUsage;
        return 2;
    }
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec) {
        std::cerr << "clover-sfx: cannot create " << outDir << ": " << ec.message() << "\n";
        return 1;
    }

    bool badRecipe = false, writeFailed = false;
    for (const std::string& path : recipes) {
        const RecipeResult loaded = LoadRecipe(path);
        if (loaded.error) {
            std::cerr << "clover-sfx: " << loaded.error->Describe() << "\n";
            badRecipe = true;
            continue;
        }
        const RenderResult rendered = Render(*loaded.recipe);
        if (!rendered.error.empty()) {
            std::cerr << "clover-sfx: " << path << ": " << rendered.error << "\n";
            badRecipe = true;
            continue;
        }
        std::string error;
        if (!WriteWav(fs::path(outDir) / (loaded.recipe->name + ".wav"), rendered.samples, error)) {
            std::cerr << "clover-sfx: " << error << "\n";
            writeFailed = true;
        }
    }
    return badRecipe ? 2 : writeFailed ? 1 : 0;
}
