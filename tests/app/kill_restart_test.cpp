// A player's phone may kill the game at any moment. Whatever the log says was won must still be
// won when the game comes back: the session is played by the autopilot, killed at seeded moments
// picked by the log's own progress (never by the wall clock, so a slow build kills at the same
// places), and each restart goes on from the store the kill left behind.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/paths.h"
#include "app/run_options.h"
#include "common/temp_dir.h"
#include "engine/core/event_log.h"
#include "engine/settings/settings_store.h"
#include "game/level/game_play.h"
#include "game/shell/level_selection.h"

namespace kill_restart_test {

namespace {
namespace fs = std::filesystem;

// What one killed run left: every whole line it wrote, and how it ended.
struct KilledRun {
    engine::EventLogContents log;
    bool killed = false;
};

// Runs the game in a child process with its event log on a pipe, and kills it with SIGKILL once
// `kill_after` lines have arrived (a run that ends first is simply over).
KilledRun kill_run_after(const fs::path& data_dir, bool fresh, long kill_after) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipe_ends[1], STDOUT_FILENO);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        if (std::FILE* null = std::freopen("/dev/null", "w", stderr); null == nullptr) {
            _exit(3);
        }
        // A launch starts from the process-wide values of a new app, not from what earlier tests left.
        game::Level_Selection::Level_No = 0;
        game::GamePlay::coin = 0;
        app::RunOptions options;
        options.data_dir = data_dir;
        options.fresh = fresh;
        options.autoplay = true;
        options.events = "-";
        options.scenes = BUSGAME_SOURCE_DATA;
        _exit(app::run_game(options));
    }
    close(pipe_ends[1]);
    std::string bytes;
    long lines = 0;
    bool killed = false;
    char buffer[4096];
    for (ssize_t n = 0; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
        for (ssize_t i = 0; i < n; ++i) {
            lines += buffer[i] == '\n' ? 1 : 0;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (!killed && lines >= kill_after) {
            kill(child, SIGKILL);
            killed = true;
        }
    }
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    std::istringstream text(bytes);
    return {engine::read_event_log(text), killed};
}

struct StoredProgress {
    std::string integrity;
    std::optional<int> levels;
    std::optional<int> coin;
};

std::optional<int> stored_int(sqlite3* db, const char* key) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &raw, nullptr);
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> stmt(raw, &sqlite3_finalize);
    sqlite3_bind_text(stmt.get(), 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(stmt.get()) != SQLITE_ROW) {
        return std::nullopt;
    }
    return sqlite3_column_int(stmt.get(), 0);
}

// The store as the next launch finds it, read beside the game's own code.
StoredProgress stored_progress(const fs::path& store) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(store.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> db(raw, &sqlite3_close_v2);
    StoredProgress progress;
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db.get(), "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
        progress.integrity = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    }
    sqlite3_finalize(check);
    progress.levels = stored_int(db.get(), "Levels");
    progress.coin = stored_int(db.get(), "coin");
    return progress;
}
}  // namespace

TEST(KillAndRestart, EveryLevelWonBeforeAKillIsStillWonAfterTheRestart) {
    const fixtures::TempDir dir;
    std::mt19937 seeded(20240611);
    // A launch, the menu and a level take some 300 lines: kills land all over a level and the way
    // to it, some after its win; a restart plays on from the highest open level.
    std::uniform_int_distribution<long> moment(10, 400);

    int won_levels = 0;     // "Levels" as the wins told so far require it
    int last_balance = -1;  // the balance of the last win told
    int kills = 0;
    int wins_seen = 0;
    for (int run = 0; run < 30; ++run) {
        const long kill_after = moment(seeded);
        SCOPED_TRACE("run " + std::to_string(run) + ", killed after line " + std::to_string(kill_after));
        const KilledRun result = kill_run_after(dir.path(), run == 0, kill_after);
        kills += result.killed ? 1 : 0;
        EXPECT_LE(result.log.notes.size(), 1U) << "only the last line can be torn";
        for (const engine::Json& event : result.log.events) {
            if (event.value("ev", "") == "level_win") {
                won_levels = std::max(won_levels, event.value("level", 0) + 1);
                last_balance = event.value("coins", 0);
                ++wins_seen;
            }
        }

        const StoredProgress stored = stored_progress(app::store_file(dir.path()));
        ASSERT_EQ(stored.integrity, "ok");
        if (won_levels > 0) {
            ASSERT_TRUE(stored.levels && stored.coin) << "a win was told, yet the store holds no progress";
            EXPECT_GE(*stored.levels, won_levels) << "a won level was lost";
            EXPECT_GE(*stored.coin, last_balance) << "a win's coins were lost";
        }
        std::vector<std::string> errors;
        (void)engine::make_sqlite_store(app::store_file(dir.path()).string(),
                                        [&errors](const std::string& line) { errors.push_back(line); });
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
    EXPECT_GE(kills, 25) << "most runs must be killed, or the test kills nothing";
    EXPECT_GE(wins_seen, 5) << "the kills must fall after some wins, or the test checks nothing";
}

}  // namespace kill_restart_test
