#pragma once
// Reading a JSON file with a message that names the file, line and column of a syntax fault.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace clover {

bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error);
bool ParseJsonText(const std::string& text, const std::string& fileName, nlohmann::json& out,
                   std::string& error);

}  // namespace clover
