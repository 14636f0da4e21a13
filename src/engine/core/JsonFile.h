#pragma once
// The one way the game reads JSON: scenes, templates, clips, project.json, the settings file and
// the save file all come through ReadJsonFile (or ParseJsonText for text in hand), and their
// readers take numbers out with JsonToInt / JsonToFloat. Nothing here throws: a syntax fault, a
// number past the range of a double, nesting deeper than kMaxDepth, a file too large for its kind,
// a whole number that would wrap and a number that turns infinite when narrowed to a float are all
// a message. A reader that still trips over the JSON library (a conversion someone forgot) runs
// inside GuardJson, which turns the library's exception into the same kind of message.
//
//   Json data;
//   if (!ReadJsonFile(file, JsonFileKind::Scene, data, error)) return {false, error, {}};
//
// A future save file is read the same way with JsonFileKind::Save (small, like the settings).

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace clover {

enum class JsonFileKind { Scene, Template, Clip, Project, Settings, Save };

// Arrays and objects inside each other, counted from the top value (real scenes reach about 20).
inline constexpr int kMaxJsonDepth = 256;

// The largest file of a kind that is read at all, in bytes.
size_t MaxJsonFileBytes(JsonFileKind kind);

[[nodiscard]] bool ReadJsonFile(const std::filesystem::path& file, JsonFileKind kind,
                                nlohmann::json& out, std::string& error);
// `fileName` starts every message: "house.json: line 3, column 7: malformed JSON: …".
[[nodiscard]] bool ParseJsonText(const std::string& text, const std::string& fileName,
                                 nlohmann::json& out, std::string& error);

// A whole number in int's range: integers, and numbers with no fraction ("2.0"). False with the
// reason ("expected a whole number, got a string", "4294967296 is past …").
[[nodiscard]] bool JsonToInt(const nlohmann::json& j, int& out, std::string* why = nullptr);
// A number that stays finite as a float. False with the reason.
[[nodiscard]] bool JsonToFloat(const nlohmann::json& j, float& out, std::string* why = nullptr);
// A value as it may appear in a message: short, never the whole of a deep or long value.
std::string JsonShort(const nlohmann::json& j);

// Runs `read`; a JSON library exception from inside it becomes false with its text in `what`.
[[nodiscard]] bool GuardJson(const std::function<bool()>& read, std::string& what);

}  // namespace clover
