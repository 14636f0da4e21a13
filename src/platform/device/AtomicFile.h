#pragma once
// Writes a file whole or not at all, and only ever a regular file. The bytes go to "<file>.tmp"
// beside it, created new (never opened through a link, never an existing file: a leftover
// temporary or a link planted there is removed first, the link and not what it names), then the
// temporary is renamed over `file`. `file` must be a regular file or absent: a device, a folder, a
// pipe or a link there is left alone and the write refused.
//
//   std::string why;
//   if (!AtomicFile::Write(path, text, AtomicFile::kDurable, why)) … "cannot write PATH (why)"

#include <filesystem>
#include <functional>
#include <string>

namespace clover {

class AtomicFile {
  public:
    static constexpr const char* kTempSuffix = ".tmp";
    // Flush the file and its folder entry to the disk before returning (the settings), or leave
    // that to the system (dumps, pictures).
    static constexpr bool kDurable = true;
    static constexpr bool kQuick = false;

    // `write` fills the open temporary (a file descriptor, still owned by AtomicFile) and returns
    // false with errno set, or with `why` filled, when it cannot. False with the reason.
    static bool Write(const std::filesystem::path& file,
                      const std::function<bool(int fd, std::string& why)>& write, bool durable,
                      std::string& why);
    static bool Write(const std::filesystem::path& file, const std::string& text, bool durable,
                      std::string& why);

    // Why `file` cannot be written over ("" when it is a regular file or absent).
    static std::string NotRegular(const std::filesystem::path& file);
};

}  // namespace clover
