#include "app/data_dir_lock.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

namespace app {

namespace {

std::string error_text(int error) { return std::error_code(error, std::generic_category()).message(); }

// Why something that stands where the lock file goes cannot be held as one.
std::string not_a_lock(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) {
        return "it is a directory, not a file";
    }
    if (S_ISLNK(info.st_mode)) {
        return "it is a symbolic link, not a file";
    }
    return "it is not a regular file";
}

// The folder takes no new file (read-only, not there, full): then no store can be written there
// either, so no run can write over another's.
bool folder_takes_no_file(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ENOENT || error == ENOTDIR ||
           error == ENOSPC || error == EDQUOT;
}

}  // namespace

std::variant<DataDirLock, std::string> DataDirLock::take(const std::filesystem::path& data_dir) {
    const std::filesystem::path path = data_dir / file_name;
    const auto refused = [&path](const std::string& why) {
        return fmt::format("cannot take the data directory's lock {} ({})", path.string(), why);
    };
    // O_NONBLOCK so that a pipe in its place cannot hold the launch up.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        const int error = errno;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (folder_takes_no_file(error)) {
                return DataDirLock(-1);
            }
            return refused(error_text(error));
        }
        if (!S_ISREG(info.st_mode)) {
            return refused(not_a_lock(info));
        }
        return refused(fmt::format("it cannot be opened for writing: {}", error_text(error)));
    }
    DataDirLock lock(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return refused(not_a_lock(info));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            return fmt::format("another run of the game is using {}", data_dir.string());
        }
        return refused(fmt::format("it cannot be locked: {}", error_text(error)));
    }
    return lock;
}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        // The moved-from object is left with -1, so its destructor closes nothing.
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) {
        ::close(fd_);  // closing the last descriptor lets go of the lock
    }
}

}  // namespace app
