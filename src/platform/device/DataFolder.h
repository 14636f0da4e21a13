#pragma once
// The folder where the game keeps its settings: the user's data folder
// (~/.local/share/CloverFarm/CloverFarm on Linux), or the one given with --data-dir.

#include <filesystem>
#include <optional>
#include <string>

namespace clover {

// Empty path with a message when there is none (the settings then stay in memory).
std::filesystem::path UserDataFolder(const std::optional<std::filesystem::path>& override,
                                     std::string& error);

}  // namespace clover
