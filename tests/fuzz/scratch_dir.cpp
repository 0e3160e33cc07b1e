/*
 * Creates a uniquely named folder, writes input files below it, and deletes the whole tree on
 * destruction. Failing to create or write throws, so no caller carries on with a missing or
 * cut-short file.
 */
#include "scratch_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fuzz {

namespace fs = std::filesystem;

ScratchDir::ScratchDir(std::string_view purpose) {
    std::string pattern = (fs::temp_directory_path() / ("busgame-fuzz-" + std::string(purpose) + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp fills in the X's in place, so it needs a writable, terminated copy.
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot make a folder like " + pattern);
    }
    path_ = buffer.data();
}

ScratchDir::~ScratchDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

fs::path ScratchDir::write(const fs::path& relative, std::string_view bytes) const {
    const fs::path full = path_ / relative;
    fs::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here shows a write error the stream's destructor would swallow.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + full.string());
    }
    return full;
}

void ScratchDir::clear() const {
    for (const auto& entry : fs::directory_iterator(path_)) {
        fs::remove_all(entry.path());
    }
}

}  // namespace fuzz
