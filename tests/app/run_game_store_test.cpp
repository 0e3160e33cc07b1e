// What the runner does with the store it is given: a fresh start that cannot be one stops, and a
// level index that is no level is refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "app/data_dir_lock.h"
#include "app/paths.h"
#include "app/run_options.h"
#include "common/captured_run.h"
#include "common/temp_dir.h"
#include "game/shell/level_selection.h"

namespace run_game_store_test {

namespace {
namespace fs = std::filesystem;

}  // namespace

// Gives each test a temporary directory and run options that point into it. The framework builds a
// new fixture object per test, so options changed in one do not reach the next. The data directory
// is named but not created; tests that put something in it create it first.
class RunnerStore : public ::testing::Test {
protected:
    void SetUp() override {
        options_.data_dir = dir_.path() / "data";
        options_.scenes = BUSGAME_SOURCE_DATA;
        options_.seconds = 1.0;
    }
    // The level number is a static that outlives a run in this process; the script test, for one,
    // sets it to 9. This is called even after a failed ASSERT, so the reset still happens.
    void TearDown() override {
        game::Level_Selection::Level_No = 0;  // a launch's value, for whatever runs next
    }

    fixtures::TempDir dir_;
    app::RunOptions options_;
};

TEST_F(RunnerStore, AFreshStartThatCannotRemoveTheOldStoreSaysSoAndStops) {
    // Something the removal cannot take away, even for a user who may write anywhere.
    const fs::path store = app::store_file(options_.data_dir);
    // A folder with a file inside stands where the store file belongs. Removing a directory that
    // is not empty fails whatever the user's rights, while a read-only folder would not stop root.
    fs::create_directories(store);
    std::ofstream(store / "keep.txt") << "kept";
    // An earlier run's log. Opening it for writing before the removal has succeeded would empty
    // it, which the last check would catch.
    const fs::path events = dir_.write("events.jsonl", "{\"ev\":\"level_win\"}\n");
    options_.events = events.string();
    options_.fresh = true;
    const fixtures::CapturedRun result = fixtures::run_game_captured(options_);
    // Status 2 means the run was refused before it began; a script that fails while running gives
    // 1.
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("--fresh: cannot remove " + store.string()), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("nothing was run"), std::string::npos) << result.err;
    EXPECT_TRUE(fs::exists(store / "keep.txt")) << "nothing is lost";
    std::ifstream kept(events);
    // Stream buffer iterators read every byte, the final newline included, so the whole file is
    // compared.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "{\"ev\":\"level_win\"}\n")
        << "nor the last run's event log";
}

TEST_F(RunnerStore, AFreshStartThatMeetsAFullDirectoryBesideTheStoreRemovesNothing) {
    const fs::path store = app::store_file(options_.data_dir);
    fs::create_directories(store.parent_path());
    // The store is a plain file here and could be removed; the obstacle is its neighbour.
    std::ofstream(store) << "the player's store";
    // SQLite keeps its rollback journal beside the database under this suffix, so a fresh start
    // has to clear it too. Deleting the store first and then failing on the journal would lose the
    // store.
    const fs::path journal = store.string() + "-journal";
    fs::create_directories(journal / "inside");
    options_.fresh = true;
    const fixtures::CapturedRun result = fixtures::run_game_captured(options_);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("--fresh: cannot remove " + journal.string()), std::string::npos) << result.err;
    std::ifstream kept(store);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the player's store") << "nothing is lost";
}

TEST_F(RunnerStore, AnEventLogPointedAtTheStoreIsRefusedBeforeItCanWipeIt) {
    const fs::path store = app::store_file(options_.data_dir);
    fs::create_directories(store.parent_path());
    std::ofstream(store) << "the player's store";
    fs::create_symlink(store, dir_.path() / "link.jsonl");
    // Four names for the same store: its plain path, a detour through the parent folder, a
    // symbolic link, and its journal. Comparing text would miss the second and third, and the
    // journal does not exist yet, so it has to be known by its path.
    const std::vector<fs::path> names{store, options_.data_dir / ".." / "data" / store.filename(),
                                      dir_.path() / "link.jsonl", fs::path(store.string() + "-journal")};
    for (const auto& name : names) {
        SCOPED_TRACE(name.string());
        options_.events = name.string();
        // With a fresh start asked for as well, the refusal must come before the removal of the
        // old store, not just before the log is opened.
        options_.fresh = true;
        const fixtures::CapturedRun result = fixtures::run_game_captured(options_);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find("is the saved game's store; nothing was run"), std::string::npos) << result.err;
        std::ifstream kept(store);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the player's store");
    }
}

TEST_F(RunnerStore, ASecondRunOnTheSameDataDirectoryIsRefusedUntilTheFirstEnds) {
    fs::create_directories(options_.data_dir);
    {
        // The result is a variant that holds the lock on success. It keeps the directory taken
        // until the end of this block.
        auto first = app::DataDirLock::take(options_.data_dir);
        ASSERT_TRUE(std::holds_alternative<app::DataDirLock>(first));
        options_.fresh = true;  // and so removes nothing
        std::ofstream(app::store_file(options_.data_dir)) << "the first run's store";
        const fixtures::CapturedRun refused = fixtures::run_game_captured(options_);
        EXPECT_EQ(refused.status, 2);
        // The whole error text is compared, so the refusal is the one thing printed there.
        EXPECT_EQ(refused.err, "busgame: another run of the game is using " + options_.data_dir.string() +
                                   "; nothing was run\n");
        std::ifstream kept(app::store_file(options_.data_dir));
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the first run's store");
    }
    // Leaving the block destroyed the lock. The fresh option is still set, so this run may discard
    // the text written as the first run's store and start on a new one.
    EXPECT_EQ(fixtures::run_game_captured(options_).status, 0) << "the lock goes with the run that held it";
}

TEST_F(RunnerStore, AWinTheStoreCannotKeepIsNeverToldAsKept) {
    // A data folder under a file: no store can be made, so nothing the game writes reaches a disk.
    const fs::path blocker = dir_.write("not-a-folder", "");
    // No directory can be made below a regular file, whatever the user's rights.
    options_.data_dir = blocker / "data";
    options_.autoplay = true;
    options_.start_scene = 2;
    // The fixture's one second is too short to win a level; this leaves the autopilot time to
    // finish.
    options_.seconds = 300.0;
    // The log lies outside the blocked data folder, so it can be written although the store
    // cannot.
    options_.events = (dir_.path() / "events.jsonl").string();
    const fixtures::CapturedRun result = fixtures::run_game_captured(options_);
    EXPECT_NE(result.err.find("not saving"), std::string::npos) << result.err;
    EXPECT_NE(result.out.find("level 1 won at "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("1000 coins (not saved: the store cannot be written)\n"), std::string::npos)
        << result.out;
    std::ifstream log(options_.events);
    const std::string events(std::istreambuf_iterator<char>(log), {});
    const auto win = events.find("\"ev\":\"level_win\"");
    ASSERT_NE(win, std::string::npos);
    // The search starts at the win, so an earlier event with the same field cannot satisfy it.
    EXPECT_NE(events.find("\"saved\":false", win), std::string::npos) << events.substr(win, 200);
}

TEST_F(RunnerStore, ADamagedStoreIsSaidOnTheTerminalAsWellAsInTheLog) {
    const fs::path store = app::store_file(options_.data_dir);
    fs::create_directories(store.parent_path());
    // The fresh option stays off here; with it the damaged file would be removed before anyone
    // tried to read it.
    std::ofstream(store) << "garbage, not a store";
    const fixtures::CapturedRun result = fixtures::run_game_captured(options_);
    EXPECT_EQ(result.status, 0) << "the game starts on a fresh store";
    // One newline, together with the prefix at position 0 below, means the message is a single
    // line with nothing before it.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(result.err.rfind("busgame: ", 0), 0U) << result.err;
    EXPECT_NE(result.err.find(store.string()), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("moved it aside"), std::string::npos) << result.err;
}

TEST_F(RunnerStore, ALevelIndexOutsideTheTenLevelsIsRefused) {
    options_.script = dir_.write("level.play", "set Level_Selection.Level_No 9\nset Level_Selection.Level_No 10\n");
    options_.fresh = true;
    const fixtures::CapturedRun result = fixtures::run_game_captured(options_);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("FAIL line 2"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("int from 0 to 9"), std::string::npos) << result.out;
}

}  // namespace run_game_store_test
