/*
 * Loads and saves the settings as one JSON object of whole numbers. Load hands the text to Parse,
 * and a file that is too large or does not parse goes to MoveAside, which renames it so that a
 * later Save starts a new one. When the old file can be neither used nor moved, `keepOff_` is set
 * and Save refuses from then on, so Load has to run before the first Save for this to protect the
 * file.
 */
#include "platform/device/SettingsFile.h"

#include "engine/core/JsonFile.h"
#include "platform/device/AtomicFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace clover {

namespace fs = std::filesystem;

SettingsFile::SettingsFile(fs::path folder)
    : folder_(std::move(folder)), file_(folder_ / kFileName) {}

bool SettingsFile::Parse(const std::string& text, SettingsValues& out, std::string& reason) {
    if (text.empty()) {
        reason = "the file is empty";
        return false;
    }
    nlohmann::json j;
    if (!ParseJsonText(text, kFileName, j, reason)) {
        // The message starts with the file's name, which the caller names in full.
        const std::string prefix = std::string(kFileName) + ": ";
        if (reason.starts_with(prefix)) reason = reason.substr(prefix.size());
        return false;
    }
    if (!j.is_object()) {
        reason = "expected a JSON object of whole numbers by key";
        return false;
    }
    // Filled apart from `out`, so one bad value leaves the caller's settings untouched.
    SettingsValues values;
    for (auto it = j.begin(); it != j.end(); ++it) {
        int v = 0;
        // 3.0 and true are refused, as JSON holds them as a float and a boolean.
        if (!it->is_number_integer() || !JsonToInt(*it, v)) {
            reason = fmt::format("the value of \"{}\" is {}, not a whole number",
                                 it.key().size() > 40 ? it.key().substr(0, 40) + "…" : it.key(),
                                 JsonShort(*it));
            return false;
        }
        values[it.key()] = v;
    }
    out = std::move(values);
    return true;
}

bool SettingsFile::MoveAside(const std::string& reason, std::string& error) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    fs::path aside = file_;
    aside += fmt::format(".damaged-{}", stamp);
    std::error_code ec;
    // The stamp counts whole seconds, so a second damaged file within the same second gets "-2",
    // the next "-3".
    for (int n = 2; fs::exists(aside, ec); ++n) {
        aside = file_;
        aside += fmt::format(".damaged-{}-{}", stamp, n);
    }
    if (std::rename(file_.c_str(), aside.c_str()) != 0) {
        keepOff_ = true;
        error = fmt::format(
            "{} is damaged ({}) and could not be moved aside ({}); it is left as it is and "
            "the settings stay in memory",
            file_.string(), reason, std::strerror(errno));
        return false;
    }
    // `error` is filled on success as well, as the user should hear where the old file went.
    error = fmt::format("{} was damaged ({}); kept it as {} and started with empty settings",
                        file_.string(), reason, aside.string());
    return true;
}

bool SettingsFile::Load(SettingsValues& out, std::string& error) {
    out.clear();
    std::error_code ec;
    fs::file_status st = fs::status(file_, ec);
    if (!fs::exists(st)) return true;  // nothing saved yet
    if (!fs::is_regular_file(st)) {
        keepOff_ = true;
        error = fmt::format("{} is not a file; it is left as it is and the settings stay in memory",
                            file_.string());
        return false;
    }
    std::ifstream in(file_, std::ios::binary);
    const size_t limit = MaxJsonFileBytes(JsonFileKind::Settings);
    // The one byte beyond the limit shows that a file is too large: with a limit of 100, a file of
    // 100 bytes gives 100 and passes, a longer one gives 101 and is refused.
    std::string text(limit + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    // A file shorter than the buffer sets both the end and fail bits, which is normal; a fail bit
    // without the end bit means it could not be opened or read.
    if (in.bad() || (!in && !in.eof())) {
        keepOff_ = true;
        error =
            fmt::format("cannot read {} ({}); it is left as it is and the settings stay in memory",
                        file_.string(), std::strerror(errno));
        return false;
    }
    std::string reason;
    if (text.size() > limit) {
        reason = fmt::format("larger than {} bytes", limit);
    } else if (Parse(text, out, reason)) {
        return true;
    }
    // Moved or not, `error` is filled and `out` is still empty, so the result of the move is not
    // needed.
    MoveAside(reason, error);
    return false;
}

bool SettingsFile::Save(const SettingsValues& values, std::string& error) {
    if (keepOff_) {
        error =
            fmt::format("not writing over {}: it could not be read or moved aside", file_.string());
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        error = fmt::format("cannot create the folder {} ({})", folder_.string(), ec.message());
        return false;
    }
    // Starts as an object so that empty settings are written as {}; a plain json value would be
    // written as null, which Parse refuses.
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values) j[k] = v;
    // Bytes that are not valid UTF-8 are replaced in the output; by default dump would throw on
    // them.
    std::string text = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::string why;
    if (!AtomicFile::Write(file_, text, AtomicFile::kDurable, why)) {
        error = fmt::format("cannot write {} ({}); the old file is unchanged", file_.string(), why);
        return false;
    }
    return true;
}

}  // namespace clover
