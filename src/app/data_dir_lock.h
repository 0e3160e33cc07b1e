#pragma once
// One run of the game at a time on a data directory. Two runs on one store would each keep their
// own copy of the player's progress and flush it over the other's: the later run's older values
// would silently win. The lock is the kernel's, so a run that dies (even killed) lets go of it.

#include <filesystem>
#include <string>
#include <utility>
#include <variant>

namespace app {

class DataDirLock {
public:
    // The lock, or why the run may not go on: another run holds it, or what stands where the lock
    // file goes cannot be held (a directory, a link, a pipe, a file that cannot be opened for
    // writing), which would let two runs share the store unseen. A folder that takes no new file
    // (read-only, or one that cannot be made) gets no lock and no complaint: nothing can be saved
    // there anyway, so no run can write over another's, and the store says so itself.
    [[nodiscard]] static std::variant<DataDirLock, std::string> take(const std::filesystem::path& data_dir);

    DataDirLock(DataDirLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    DataDirLock& operator=(DataDirLock&& other) noexcept;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    ~DataDirLock();

    // The lock file's name inside a data directory.
    static constexpr const char* file_name = "busgame.lock";

private:
    explicit DataDirLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace app
