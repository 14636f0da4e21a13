/*
 * Replaces a file by way of a temporary: the target is checked, the temporary created, filled and
 * closed, the target checked again and the temporary renamed over it. A failure once the temporary
 * exists removes it and leaves the old file alone. The helpers report through errno, which Write
 * turns into the text in `why`.
 */
#include "platform/device/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace clover {

namespace fs = std::filesystem;

namespace {

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        // A write may take only part of the bytes: if 4 of 10 go out, `p` moves on by 4 and 6 are
        // left. Empty text skips the loop and succeeds.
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

// A new file at `temp`, never through a link; a file or link left there is removed first.
int CreateTemp(const fs::path& temp) {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temp.c_str(), flags, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
    struct stat st {};
    // A folder is not removed; errno is set by hand so that the caller reports the real cause.
    if (::lstat(temp.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return -1;
    }
    if (::unlink(temp.c_str()) != 0) return -1;
    return ::open(temp.c_str(), flags, 0644);
}

}  // namespace

std::string AtomicFile::NotRegular(const fs::path& file) {
    struct stat st {};
    // lstat looks at a link itself, not at what it points to.
    if (::lstat(file.c_str(), &st) != 0) return errno == ENOENT ? "" : std::strerror(errno);
    if (S_ISREG(st.st_mode)) return "";
    if (S_ISLNK(st.st_mode)) return "it is a link, not a regular file; left as it is";
    if (S_ISDIR(st.st_mode)) return "it is a folder; left as it is";
    return "it is a device or pipe, not a regular file; left as it is";
}

bool AtomicFile::Write(const fs::path& file,
                       const std::function<bool(int fd, std::string& why)>& write, bool durable,
                       std::string& why) {
    if (file.empty() || !file.has_filename()) {
        why = "no file name";
        return false;
    }
    if (std::string refused = NotRegular(file); !refused.empty()) {
        why = refused;
        return false;
    }
    fs::path temp = file;
    temp += kTempSuffix;
    int fd = CreateTemp(temp);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    // Cleared so that an error left by CreateTemp is not blamed on the callback; if the callback
    // gives no reason at all, EIO is reported.
    errno = 0;
    bool ok = write(fd, why);
    if (!ok && why.empty()) why = std::strerror(errno ? errno : EIO);
    // The data must be on the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (ok && durable && ::fsync(fd) != 0) {
        ok = false;
        why = std::strerror(errno);
    }
    // close runs even after a failure, but then the first reason is kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    // Checked again just before: the rename must not replace something that turned up meanwhile.
    if (ok) {
        if (std::string refused = NotRegular(file); !refused.empty()) {
            ok = false;
            why = refused;
        } else if (std::rename(temp.c_str(), file.c_str()) != 0) {
            ok = false;
            why = std::strerror(errno);
        }
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    if (durable) {
        // The rename itself reaches the disk with the folder's entry.
        fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
        // A bare file name has an empty parent path, so "." is opened for it.
        int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return true;
}

bool AtomicFile::Write(const fs::path& file, const std::string& text, bool durable,
                       std::string& why) {
    return Write(
        file, [&](int fd, std::string&) { return WriteAll(fd, text); }, durable, why);
}

}  // namespace clover
