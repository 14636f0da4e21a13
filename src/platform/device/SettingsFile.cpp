#include "platform/device/SettingsFile.h"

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
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        reason = text.empty() ? "the file is empty" : "not valid JSON (cut short or garbage)";
        return false;
    }
    if (!j.is_object()) {
        reason = "expected a JSON object of whole numbers by key";
        return false;
    }
    SettingsValues values;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        bool whole =
            v.is_number_integer() &&
            (v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                                    : v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                          v.get<int64_t>() <= std::numeric_limits<int>::max());
        if (!whole) {
            reason =
                fmt::format("the value of \"{}\" is {}, not a whole number", it.key(), v.dump());
            return false;
        }
        values[it.key()] = static_cast<int>(v.get<int64_t>());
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
    std::stringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        keepOff_ = true;
        error =
            fmt::format("cannot read {} ({}); it is left as it is and the settings stay in memory",
                        file_.string(), std::strerror(errno));
        return false;
    }
    std::string reason;
    if (Parse(text.str(), out, reason)) return true;
    MoveAside(reason, error);
    return false;
}

namespace {
bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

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
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values) j[k] = v;
    std::string text = j.dump(2) + "\n";

    fs::path temp = file_;
    temp += kTempSuffix;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = fmt::format("cannot write {} ({}); the old file is unchanged", temp.string(),
                            std::strerror(errno));
        return false;
    }
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && std::rename(temp.c_str(), file_.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        error = fmt::format("cannot write {} ({}); the old file is unchanged", file_.string(),
                            std::strerror(savedErrno));
        return false;
    }
    // The rename itself reaches the disk with the folder's entry.
    int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace clover
