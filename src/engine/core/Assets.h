#pragma once
// Finds assets by name under the assets folder and refuses names that would lead outside it.
// Parsed templates and clips are cached: each file is read once per run.

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/AssetRef.h"
#include "engine/core/Math.h"

namespace clover {

class Assets {
  public:
    // soundDir holds the WAV files built from the recipes in assets/sounds.
    explicit Assets(std::filesystem::path root, std::filesystem::path soundDir = {});

    const std::filesystem::path& root() const { return root_; }
    const std::filesystem::path& soundDir() const { return soundDir_; }

    // The file of an asset, or nothing with a reason: unsafe name or missing file.
    [[nodiscard]] std::optional<std::filesystem::path> Resolve(AssetKind kind,
                                                               const std::string& name,
                                                               std::string* error = nullptr) const;
    // The real path of `p` (links followed) when it lies inside the assets folder, or nothing.
    [[nodiscard]] std::optional<std::filesystem::path> Inside(const std::filesystem::path& p) const;

    // Templates and clips: the parsed file, cached. nullptr with a message when it cannot be read.
    [[nodiscard]] const nlohmann::json* Json(AssetKind kind, const std::string& name,
                                             std::string* error);
    // Native size of a sprite in canvas units (its SVG width and height, or PNG pixels).
    [[nodiscard]] std::optional<Vec2> SpriteSize(const std::string& name);

    [[nodiscard]] static bool IsSafeName(const std::string& name);

  private:
    static std::optional<std::filesystem::path> Within(const std::filesystem::path& folder,
                                                       const std::filesystem::path& p);

    std::filesystem::path root_;
    std::filesystem::path soundDir_;
    std::map<std::string, std::shared_ptr<nlohmann::json>> jsonCache_;
    std::map<std::string, std::optional<Vec2>> sizeCache_;
};

}  // namespace clover
