#pragma once
// A folder of the fuzz target's own below the system's temporary folder, for the files a reader
// under test opens by name. It goes, with everything below it, when the process ends normally;
// after a crash it stays for whoever looks into it.

#include <filesystem>
#include <string_view>

namespace fuzz {

class ScratchDir {
public:
    explicit ScratchDir(std::string_view purpose);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ScratchDir(ScratchDir&&) = delete;
    ScratchDir& operator=(ScratchDir&&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    // Writes `bytes` to `relative` below the folder, replacing what was there; gives the full path.
    std::filesystem::path write(const std::filesystem::path& relative, std::string_view bytes) const;
    // Empties the folder, keeping the folder itself.
    void clear() const;

private:
    std::filesystem::path path_;
};

}  // namespace fuzz
