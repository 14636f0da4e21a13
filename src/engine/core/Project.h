#pragma once
// assets/project.json: which scene starts, the build list, the reference resolution, the canvas
// scale, the physics layers and which of them collide, the default font.

#include <array>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace clover {

struct Project {
    std::string startScene;
    // Position = build index, value = scene name (assets/scenes/NAME.json).
    std::vector<std::string> buildList;
    Vec2 referenceResolution{1920, 1080};
    float canvasUnitsPerWorldUnit = 100;
    std::array<std::string, 32> layerNames{};
    // Bit j of row i: layers i and j meet. Symmetric; every pair meets unless the file says not.
    std::array<uint32_t, 32> layerMatrix{};
    std::string font = "DejaVuSans";

    Project();
    bool LayersMeet(int a, int b) const;
    int BuildIndexOf(const std::string& sceneName) const;

    // False with a message naming the file and the field.
    [[nodiscard]] static bool Load(const std::filesystem::path& file, Project& out,
                                   std::string& error);

  private:
    [[nodiscard]] static bool Read(const nlohmann::json& j, const std::string& fileName,
                                   Project& out, std::string& error);
};

}  // namespace clover
