#include "engine/core/JsonFile.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace clover {

bool ParseJsonText(const std::string& text, const std::string& fileName, nlohmann::json& out,
                   std::string& error) {
    try {
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is one past the offending character; turn it into a line and column.
        size_t at = e.byte > 0 ? e.byte - 1 : 0;
        int line = 1, column = 1;
        for (size_t i = 0; i < at && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        auto colon = what.rfind(": ");
        if (colon != std::string::npos) what = what.substr(colon + 2);
        error = fmt::format("{}: line {}, column {}: malformed JSON: {}", fileName, line, column, what);
        return false;
    }
}

bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot be read", file.string());
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseJsonText(ss.str(), file.filename().string(), out, error);
}

}  // namespace clover
