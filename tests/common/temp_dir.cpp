/*
 * Derives a folder path from the running test, empties and creates that folder, and edits files
 * below it. Setting up, writing and replacing report failure by throwing, while the destructor
 * drops errors. replace() reads the whole file into memory first and then saves it through
 * write().
 */
#include "common/temp_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

namespace fixtures {

namespace fs = std::filesystem;

namespace {
// The folder's name: the test's suite and name (a parameterised one carries slashes), the purpose
// and the process, in characters every file system takes.
std::string temp_dir_name(std::string_view purpose) {
    // Null when no test is running, as in a global set-up.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "busgame_";
    name += info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "outside_a_test";
    if (!purpose.empty()) {
        name += ".";
        name += purpose;
    }
    for (char& c : name) {
        // "Roads/Load.Opens/2" becomes "Roads_Load.Opens_2", so a slash can't add a folder level.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-' || c == '.';
        c = plain ? c : '_';
    }
    return name + "." + std::to_string(::getpid());
}
}  // namespace

TempDir::TempDir(std::string_view purpose) : path_(fs::temp_directory_path() / temp_dir_name(purpose)) {
    // What a killed earlier run of the same test left is no part of this one.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

// The first constructor has finished by the time the copy runs, so if the copy throws, the
// destructor still removes the folder.
TempDir::TempDir(std::string_view purpose, const fs::path& start_from) : TempDir(purpose) {
    fs::copy(start_from, path_, fs::copy_options::recursive);
}

TempDir TempDir::with_shipped_data() { return TempDir({}, BUSGAME_SOURCE_DATA); }

TempDir::~TempDir() {
    // The overload with an error code doesn't throw; an exception leaving a destructor would end
    // the program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

fs::path TempDir::write(const fs::path& relative, std::string_view text) const {
    const fs::path file = path_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // A failed open or write leaves the stream failed, so this one check covers both.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
    return file;
}

std::size_t TempDir::replace(const fs::path& relative, std::string_view from, std::string_view to) const {
    const fs::path file = path_ / relative;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::size_t count = 0;
    // The search goes on after the text put in: "a" to "aa" turns "aba" into "aabaa" and counts 2.
    // An empty `from` replaces nothing, as it would match forever.
    for (auto at = text.find(from); !from.empty() && at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
        ++count;
    }
    write(relative, text);
    return count;
}

}  // namespace fixtures
