/*
 * Stores each place's save as a JSON file in one folder, and reports failures through the result
 * and an `error` text. Load and Save check the place name before they touch the disk. Load hands
 * over the text unparsed, so judging it damaged and calling SetAside is up to the caller. ClearAll
 * removes saves but keeps those set aside.
 */
#include "platform/device/SaveFolder.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Assets.h"
#include "engine/core/JsonFile.h"
#include "platform/device/AtomicFile.h"

namespace clover {

namespace fs = std::filesystem;

// Only works out the path; the folder itself is made by the first Save.
SaveFolder::SaveFolder(fs::path dataFolder) : folder_(std::move(dataFolder) / kSubfolder) {}

fs::path SaveFolder::FileOf(const std::string& place) const {
    return folder_ / (place + ".json");
}

std::string SaveFolder::Describe(const std::string& place) const {
    return FileOf(place).string();
}

SaveStorage::ReadResult SaveFolder::Load(const std::string& place, std::string& text,
                                         std::string& error) {
    if (!Assets::IsSafeName(place)) {
        error = fmt::format("\"{}\" is not a place name", place);
        return ReadResult::Failed;
    }
    fs::path file = FileOf(place);
    std::error_code ec;
    // symlink_status does not follow links, so a link is seen as one and refused below, whatever
    // it points to.
    fs::file_status st = fs::symlink_status(file, ec);
    if (ec || st.type() == fs::file_type::not_found) return ReadResult::Missing;
    if (st.type() != fs::file_type::regular) {
        error = "not a regular file";
        return ReadResult::Failed;
    }
    // The reader's limit for saves (a place's save is a few tens of kilobytes).
    if (fs::file_size(file, ec) > MaxJsonFileBytes(JsonFileKind::Save) || ec) {
        // A failed file_size also lands here, and `ec` then chooses the message. A file of exactly
        // the limit passes.
        error = ec ? ec.message()
                   : fmt::format("larger than {} bytes", MaxJsonFileBytes(JsonFileKind::Save));
        return ReadResult::Failed;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    // Copying through rdbuf leaves the flags of `in` alone, so this catches a file that did not
    // open. An empty file gives Ok with empty text.
    if (!in && !in.eof()) {
        error = std::strerror(errno);
        return ReadResult::Failed;
    }
    text = s.str();
    return ReadResult::Ok;
}

bool SaveFolder::Save(const std::string& place, const std::string& text, std::string& error) {
    if (!Assets::IsSafeName(place)) {
        error = fmt::format("\"{}\" is not a place name", place);
        return false;
    }
    std::error_code ec;
    // Makes missing parents too, and an existing folder is no error.
    fs::create_directories(folder_, ec);
    if (ec) {
        error = fmt::format("cannot make {}: {}", folder_.string(), ec.message());
        return false;
    }
    std::string why;
    if (!AtomicFile::Write(FileOf(place), text, AtomicFile::kDurable, why)) {
        error = fmt::format("cannot write {} ({})", FileOf(place).string(), why);
        return false;
    }
    return true;
}

bool SaveFolder::SetAside(const std::string& place, std::string& error) {
    fs::path file = FileOf(place);
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    fs::path aside = file;
    aside += fmt::format(".damaged-{}", stamp);
    std::error_code ec;
    // rename would silently replace an existing file, so a free name is sought first. With stamp
    // 1000 the tries are .damaged-1000, .damaged-1000-1, .damaged-1000-2.
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) {
        aside = file;
        aside += fmt::format(".damaged-{}-{}", stamp, n);
    }
    if (std::rename(file.c_str(), aside.c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

bool SaveFolder::ClearAll(std::string& error) {
    std::error_code ec;
    if (!fs::exists(folder_, ec)) return true;
    bool ok = true;
    for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec)) {
        const fs::path& p = e.path();
        // Only saves and their temporaries; what was set aside stays for a person to look at.
        std::string name = p.filename().string();
        // A name such as farm.json.damaged-1000 has neither ending and so is kept.
        bool save = name.ends_with(".json") || name.ends_with(".json.tmp");
        if (!save) continue;
        // A failure does not end the loop, so the other saves still go; `error` keeps the last
        // one.
        if (::unlink(p.c_str()) != 0) {
            ok = false;
            error = fmt::format("cannot remove {}: {}", p.string(), std::strerror(errno));
        }
    }
    // Set when the folder could not be opened, in which case the loop had nothing to visit.
    if (ec) {
        error = ec.message();
        return false;
    }
    return ok;
}

}  // namespace clover
