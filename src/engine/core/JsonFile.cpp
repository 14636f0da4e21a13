/*
 * Turns JSON files and text into values, and values into range-checked numbers, with each refusal
 * explained in a message. ReadJsonFile reads in chunks up to the size limit of the file's kind and
 * passes the text to ParseJsonText, which checks nesting on the raw text before the library parses
 * it. Readers then take numbers out with JsonToInt and JsonToFloat, whose messages quote the value
 * through JsonShort. GuardJson wraps a whole reader to catch library exceptions that the other
 * functions did not prevent.
 */
#include "engine/core/JsonFile.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace clover {

namespace {

// Line and column (from 1) of byte `at`.
std::pair<int, int> LineColumn(const std::string& text, size_t at) {
    int line = 1, column = 1;
    for (size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// The library's message without its "[json.exception.parse_error.101] …: " prefix.
std::string LibraryMessage(const std::string& what) {
    std::string m = what;
    if (m.starts_with("[json.exception.")) {
        auto close = m.find("] ");
        if (close != std::string::npos) m = m.substr(close + 2);
    }
    // A parse error carries its own position before the last ": ". It is dropped because
    // ParseJsonText reports line and column itself.
    if (m.starts_with("parse error")) {
        auto colon = m.rfind(": ");
        if (colon != std::string::npos) m = m.substr(colon + 2);
    }
    return m;
}

// The byte where nesting passes the limit, or npos. Strings are skipped, so brackets inside them
// do not count; anything malformed is left for the parser to report.
size_t TooDeepAt(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 256, the 256th open bracket passes and the 257th is reported.
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

}  // namespace

// Settings and saves get 1 MiB (1 << 20 bytes), the other kinds 64 MiB. The last return covers a
// value that is not one of the listed kinds.
size_t MaxJsonFileBytes(JsonFileKind kind) {
    switch (kind) {
        case JsonFileKind::Settings:
        case JsonFileKind::Save:
            return size_t{1} << 20;
        case JsonFileKind::Scene:
        case JsonFileKind::Template:
        case JsonFileKind::Clip:
        case JsonFileKind::Project:
            return size_t{64} << 20;
    }
    return size_t{1} << 20;
}

bool ParseJsonText(const std::string& text, const std::string& fileName, nlohmann::json& out,
                   std::string& error) {
    // Done before parsing, so no value nested past the limit is built. On this failure out keeps
    // what it held.
    if (size_t at = TooDeepAt(text); at != std::string::npos) {
        auto [line, column] = LineColumn(text, at);
        error = fmt::format("{}: line {}, column {}: values nest more than {} deep", fileName, line,
                            column, kMaxJsonDepth);
        return false;
    }
    try {
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is one past the offending character.
        auto [line, column] = LineColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        error = fmt::format("{}: line {}, column {}: malformed JSON: {}", fileName, line, column,
                            LibraryMessage(e.what()));
    } catch (const nlohmann::json::exception& e) {
        // A number past the range of a double ("1e999999") and the like.
        error = fmt::format("{}: malformed JSON: {}", fileName, LibraryMessage(e.what()));
    }
    // When parse throws, the assignment to out never happens; this replaces any earlier value with
    // JSON null.
    out = nullptr;
    return false;
}

bool ReadJsonFile(const std::filesystem::path& file, JsonFileKind kind, nlohmann::json& out,
                  std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot be read", file.string());
        return false;
    }
    const size_t limit = MaxJsonFileBytes(kind);
    std::string text;
    char buffer[1 << 16];
    // The last chunk is usually short, which makes read fail although bytes arrived; gcount keeps
    // the loop going so that tail is not lost.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        // Checked per chunk, so an oversized file costs at most one 64 KiB buffer beyond the
        // limit. A file of exactly the limit is accepted.
        if (text.size() > limit) {
            error =
                fmt::format("{}: larger than {} bytes; not read", file.filename().string(), limit);
            return false;
        }
    }
    // Reaching the end of the file also stops the loop, but only a real read error sets bad.
    if (in.bad()) {
        error = fmt::format("{}: cannot be read", file.string());
        return false;
    }
    return ParseJsonText(text, file.filename().string(), out, error);
}

// On failure out is left alone, and why may be null when the caller needs no reason.
bool JsonToInt(const nlohmann::json& j, int& out, std::string* why) {
    auto fail = [&](std::string m) {
        if (why) *why = std::move(m);
        return false;
    };
    constexpr auto lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // Must come before the signed test, which is also true for unsigned values:
    // 18446744073709551615 read as int64_t would become -1 and pass the range check.
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi))
            return fail(fmt::format("{} is past the range of whole numbers ({}..{})", u, lo, hi));
        out = static_cast<int>(u);
        return true;
    }
    if (j.is_number_integer()) {
        int64_t i = j.get<int64_t>();
        if (i < lo || i > hi)
            return fail(fmt::format("{} is past the range of whole numbers ({}..{})", i, lo, hi));
        out = static_cast<int>(i);
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // Infinity equals its own trunc, so it needs the separate finite test. 2.0 passes and
        // becomes 2, while 2.5 is refused.
        if (!std::isfinite(d) || d != std::trunc(d))
            return fail(fmt::format("expected a whole number, got {}", JsonShort(j)));
        // Converting a double outside int's range is undefined behaviour, so the range is checked
        // before the cast.
        if (d < lo || d > hi)
            return fail(fmt::format("{} is past the range of whole numbers ({}..{})", JsonShort(j),
                                    lo, hi));
        out = static_cast<int>(d);
        return true;
    }
    return fail("expected a whole number, got " + JsonShort(j));
}

bool JsonToFloat(const nlohmann::json& j, float& out, std::string* why) {
    if (!j.is_number()) {
        if (why) *why = "expected a number, got " + JsonShort(j);
        return false;
    }
    double d = j.get<double>();
    // 1e39 is finite as a double but above the largest float, about 3.4e38, so it is refused. A
    // tiny value such as 1e-50 is accepted and becomes 0.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        if (why) *why = fmt::format("{} is past the range of numbers", JsonShort(j));
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

std::string JsonShort(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::array:
            return j.empty() ? "an empty array" : fmt::format("an array of {} elements", j.size());
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::string: {
            const std::string& s = j.get_ref<const std::string&>();
            // Strings up to 40 bytes fall through to dump and appear in quotes; longer ones are
            // described by their size.
            if (s.size() > 40) return fmt::format("a string of {} bytes", s.size());
            break;
        }
        case nlohmann::json::value_t::discarded:
            return "nothing";
        default:
            break;
    }
    // The replace handler substitutes invalid UTF-8, which would otherwise make dump throw while a
    // message is being built.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// False means either that read returned false or that the library threw; what is set only in the
// second case. Other exceptions pass through.
bool GuardJson(const std::function<bool()>& read, std::string& what) {
    try {
        return read();
    } catch (const nlohmann::json::exception& e) {
        what = LibraryMessage(e.what());
        return false;
    }
}

}  // namespace clover
