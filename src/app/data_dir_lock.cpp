/*
 * Ties an exclusive flock on a file in the data directory to one descriptor, which moves with the
 * object and is closed once; -1 stands for holding none.
 */
#include "app/data_dir_lock.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fmt/format.h>

namespace app {

std::variant<DataDirLock, std::string> DataDirLock::take(const std::filesystem::path& data_dir) {
    const std::filesystem::path path = data_dir / file_name;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        return DataDirLock(-1);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept before close, which may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return fmt::format("another run of the game is using {}", data_dir.string());
        }
        return DataDirLock(-1);
    }
    return DataDirLock(fd);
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
