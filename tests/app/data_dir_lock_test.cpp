// A run that cannot hold the data directory's lock does not run: whatever stands where the lock
// file goes (a directory, a link, a pipe, a file it may not write) is named with why, and nothing
// in the folder changes. Where the folder takes no file at all, nothing can be saved there either,
// and the run goes on reading its store.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <variant>

#include "app/data_dir_lock.h"
#include "app/paths.h"
#include "app/run_options.h"
#include "common/captured_run.h"
#include "common/child_game.h"
#include "common/temp_dir.h"

namespace data_dir_lock_test {

namespace {
namespace fs = std::filesystem;

std::string lock_read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct LockRow {
    const char* name;
    std::function<void(const fs::path& lock)> make;
    const char* why;  // what the line says of the lock file
};

const LockRow lock_rows[] = {
    {"a directory", [](const fs::path& lock) { fs::create_directories(lock / "inside"); }, "it is a directory"},
    {"a dangling link", [](const fs::path& lock) { fs::create_symlink(lock.parent_path() / "nowhere", lock); },
     "it is a symbolic link"},
    {"a link to a file of the folder",
     [](const fs::path& lock) {
         std::ofstream(lock.parent_path() / "real.lock") << "";
         fs::create_symlink("real.lock", lock);
     },
     "it is a symbolic link"},
    {"a pipe", [](const fs::path& lock) { ASSERT_EQ(mkfifo(lock.c_str(), 0644), 0); }, "not a regular file"},
};
}  // namespace

class DataDirLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        options_.scenes = BUSGAME_SOURCE_DATA;
        options_.seconds = 1.0;
        new_data_dir("data");
    }
    // A data directory of its own, holding a player's store.
    void new_data_dir(const std::string& name) {
        options_.data_dir = dir_.path() / name;
        fs::create_directories(options_.data_dir);
        std::ofstream(app::store_file(options_.data_dir)) << "the player's store";
    }
    [[nodiscard]] fs::path lock_file() const { return options_.data_dir / app::DataDirLock::file_name; }

    fixtures::TempDir dir_;
    app::RunOptions options_;
};

TEST_F(DataDirLockTest, ALockFileThatCannotBeHeldStopsTheRunWithOneLineAndLosesNothing) {
    int n = 0;
    for (const LockRow& row : lock_rows) {
        SCOPED_TRACE(row.name);
        new_data_dir("row" + std::to_string(n++));
        row.make(lock_file());
        EXPECT_TRUE(std::holds_alternative<std::string>(app::DataDirLock::take(options_.data_dir)));

        options_.fresh = true;  // which would remove the store, had the run gone on
        const fixtures::CapturedRun result = fixtures::run_game_captured(options_);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
        EXPECT_EQ(result.err.rfind("busgame: ", 0), 0U) << result.err;
        EXPECT_NE(result.err.find(lock_file().string()), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(row.why), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("nothing was run"), std::string::npos) << result.err;
        EXPECT_TRUE(lock_read(app::store_file(options_.data_dir)) == "the player's store") << "the store changed";
        EXPECT_TRUE(fs::exists(fs::symlink_status(lock_file()))) << "what stood there is left alone";
    }
}

// The lock file stays root's, and the run is somebody else's: the file is there and may not be
// opened for writing, so the run cannot hold it.
TEST_F(DataDirLockTest, ALockFileTheRunMayNotWriteStopsTheRun) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root, to run as a user the lock file does not let in";
    }
    std::ofstream(lock_file()) << "";
    fs::permissions(lock_file(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                     fs::perms::others_read);
    fs::permissions(options_.data_dir, fs::perms::all);
    const fixtures::ChildGame refused = fixtures::run_game_in_child(
        options_, fixtures::without_rights);
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.log.events.empty()) << "nothing was run";

    fs::permissions(lock_file(), fs::perms::all);
    const fixtures::ChildGame allowed = fixtures::run_game_in_child(
        options_, fixtures::without_rights);
    EXPECT_EQ(allowed.status, 0) << "the same run, once it may write the lock file";
}

}  // namespace data_dir_lock_test
