#pragma once
// A folder of the running test's own below the system's temporary folder, named after the test's
// suite and name and the process, so tests that run side by side never meet in one. It starts
// empty and goes, with everything below it, when the fixture does, however the test ends.

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace fixtures {

class TempDir {
public:
    // `purpose` tells apart the folders one test holds at the same time.
    explicit TempDir(std::string_view purpose = {});
    // A folder that starts as a copy of the data folder the game ships.
    [[nodiscard]] static TempDir with_shipped_data();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    TempDir(TempDir&&) = delete;
    TempDir& operator=(TempDir&&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    // Writes `text`, byte for byte, to `relative` below the folder, making the folders it needs;
    // gives the file's full path.
    std::filesystem::path write(const std::filesystem::path& relative, std::string_view text) const;
    // Replaces every `from` in the file at `relative` by `to`, left to right and never inside
    // what was put in. Gives how many were replaced, so an edit that missed can fail its test.
    [[nodiscard]] std::size_t replace(const std::filesystem::path& relative, std::string_view from,
                                      std::string_view to) const;

private:
    TempDir(std::string_view purpose, const std::filesystem::path& start_from);

    std::filesystem::path path_;
};

}  // namespace fixtures
