// A player's phone may kill the game at any moment. Whatever was on disk before the kill must
// still be there when the game comes back, in a store SQLite finds whole: a session with ads is
// played by the autopilot and killed with SIGKILL at seeded moments picked by the log's own
// progress (never by the wall clock, so a slow build kills at the same places), and each restart
// goes on from the store the kill left behind.
//
// What counts as flushed is read from the log itself: every `setting` event before a
// `settings_flushed` one is on disk from then on. A flush the kill cut short may or may not have
// landed, so a value written after the last flush the log tells of may be found too, and nothing
// else.
//
// Cost: no kill replays a whole session. A run goes from the launch to its kill, at most some 520
// log lines, a launch, the menu and about one level; a session the kills carry to its end starts
// over on a new store. Fifty kills take about two seconds in a release build and half a minute
// under the sanitizers.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/paths.h"
#include "app/run_options.h"
#include "common/child_game.h"
#include "common/temp_dir.h"
#include "engine/core/event_log.h"
#include "engine/settings/settings_store.h"

namespace kill_restart_test {

namespace {
namespace fs = std::filesystem;

// A run of the autopilot on the store in `data_dir`, killed once `kill_after` lines have arrived.
fixtures::ChildGame kill_run_after(const fs::path& data_dir, long kill_after) {
    app::RunOptions options;
    options.data_dir = data_dir;
    options.autoplay = true;
    options.scenes = BUSGAME_SOURCE_DATA;
    return fixtures::run_game_in_child(options, {}, kill_after);
}

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using KillDb = std::unique_ptr<sqlite3, DbCloser>;
using KillStmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// A stored value as the log writes it: a float compares by its bits, so 1.3 in the log and the
// float 1.3 on disk are one value.
struct KillValue {
    std::string type;
    engine::Json value;
    friend bool operator==(const KillValue& a, const KillValue& b) {
        if (a.type != b.type) {
            return false;
        }
        if (a.type == "float" && a.value.is_number() && b.value.is_number()) {
            return std::bit_cast<std::uint32_t>(a.value.get<float>()) ==
                   std::bit_cast<std::uint32_t>(b.value.get<float>());
        }
        return a.value == b.value;
    }
};

std::string describe(const KillValue& v) { return v.type + " " + v.value.dump(); }

// The store as the next launch finds it, read beside the game's own code: SQLite's full integrity
// check, and every row.
struct KillStore {
    std::string integrity;
    std::map<std::string, KillValue> rows;
};

KillStore read_kill_store(const fs::path& store) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(store.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const KillDb db(raw);
    KillStore out;
    sqlite3_stmt* stmt_raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), "PRAGMA integrity_check", -1, &stmt_raw, nullptr) == SQLITE_OK) {
        const KillStmt check(stmt_raw);
        if (sqlite3_step(check.get()) == SQLITE_ROW) {
            out.integrity = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        }
    }
    if (sqlite3_prepare_v2(db.get(), "SELECT key, type, value FROM settings", -1, &stmt_raw, nullptr) != SQLITE_OK) {
        return out;
    }
    const KillStmt rows(stmt_raw);
    static const char* const types[] = {"int", "float", "string"};
    while (sqlite3_step(rows.get()) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
        const int type = sqlite3_column_int(rows.get(), 1);
        KillValue value{type >= 0 && type < 3 ? types[type] : "unknown", nullptr};
        if (type == 0) {
            value.value = sqlite3_column_int(rows.get(), 2);
        } else if (type == 1) {
            value.value = static_cast<float>(sqlite3_column_double(rows.get(), 2));
        } else {
            value.value = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 2));
        }
        out.rows.insert_or_assign(key, std::move(value));
    }
    return out;
}

// What the store may hold for each key, given every run's log so far.
class KillExpectation {
public:
    // One run's log: a flush puts every value written so far where nothing takes it away; a
    // value written after the last flush told of may have reached the disk or not.
    void follow(const std::vector<engine::Json>& events) {
        std::map<std::string, KillValue> written;
        std::map<std::string, std::vector<KillValue>> since_flush;
        for (const engine::Json& event : events) {
            const std::string ev = event.value("ev", "");
            if (ev == "setting") {
                KillValue v{event.value("type", ""), event["value"]};
                since_flush[event.value("key", "")].push_back(v);
                written.insert_or_assign(event.value("key", ""), std::move(v));
            } else if (ev == "settings_flushed") {
                for (const auto& [key, value] : written) {
                    allowed_[key] = {value};
                }
                since_flush.clear();
            }
        }
        for (auto& [key, values] : since_flush) {
            auto& allowed = allowed_[key];
            allowed.insert(allowed.end(), values.begin(), values.end());
        }
    }

    // Empty when the store holds what it may; what it lost otherwise. The store's values are then
    // what the next run starts from.
    std::string lost(const KillStore& store) {
        std::string problems;
        for (auto& [key, allowed] : allowed_) {
            const auto found = store.rows.find(key);
            if (found == store.rows.end()) {
                problems += "\"" + key + "\" is gone; ";
                continue;
            }
            if (std::find(allowed.begin(), allowed.end(), found->second) == allowed.end()) {
                problems += "\"" + key + "\" holds " + describe(found->second) + ", flushed was " +
                            describe(allowed.front()) + "; ";
            }
            allowed = {found->second};
        }
        return problems;
    }

    void forget() { allowed_.clear(); }

private:
    std::map<std::string, std::vector<KillValue>> allowed_;
};

int stored_int(const KillStore& store, const std::string& key) {
    const auto found = store.rows.find(key);
    return found != store.rows.end() && found->second.value.is_number_integer() ? found->second.value.get<int>() : 0;
}

// A store as a player who bought the second bus before the session left it: it must stay owned.
void seed_kill_store(const fs::path& data_dir) {
    fs::remove_all(data_dir);
    const auto store = engine::make_sqlite_store(app::store_file(data_dir).string(), {});
    store->set_int("car2", 1);
    store->set_int("coin", 250);
    store->flush();
}
}  // namespace

TEST(KillAndRestart, FiftyKillsLeaveAWholeStoreThatHoldsEveryFlushedValue) {
    const fixtures::TempDir dir;
    const fs::path data_dir = dir.path() / "data";
    const fs::path store_path = app::store_file(data_dir);
    std::mt19937 seeded(20240611);
    // A launch and the menu take some 100 lines, a level some 300: kills land all over a level
    // and the way to it, and a run that gets far enough wins its level before it dies.
    std::uniform_int_distribution<long> moment(10, 520);

    KillExpectation expected;
    seed_kill_store(data_dir);
    int levels = 0;
    int coins = 250;
    int kills = 0;
    int wins_seen = 0;
    int full_screen_ads = 0;
    int sessions = 1;
    for (int run = 0; kills < 50 && run < 120; ++run) {
        const long kill_after = moment(seeded);
        SCOPED_TRACE("run " + std::to_string(run) + ", killed after line " + std::to_string(kill_after));
        const fixtures::ChildGame result = kill_run_after(data_dir, kill_after);
        kills += result.killed ? 1 : 0;
        EXPECT_LE(result.log.notes.size(), 1U) << "only the last line can be torn";
        expected.follow(result.log.events);
        for (const engine::Json& event : result.log.events) {
            wins_seen += event.value("ev", "") == "level_win" ? 1 : 0;
            full_screen_ads += event.value("ev", "") == "ads_opened" ? 1 : 0;
        }

        const KillStore stored = read_kill_store(store_path);
        ASSERT_EQ(stored.integrity, "ok");
        EXPECT_EQ(expected.lost(stored), "");
        EXPECT_GE(stored_int(stored, "Levels"), levels) << "progress went backward";
        EXPECT_GE(stored_int(stored, "coin"), coins) << "coins went backward";
        EXPECT_EQ(stored_int(stored, "car2"), 1) << "the bought bus is no longer owned";
        levels = stored_int(stored, "Levels");
        coins = stored_int(stored, "coin");

        std::vector<std::string> errors;
        (void)engine::make_sqlite_store(store_path.string(),
                                        [&errors](const std::string& line) { errors.push_back(line); });
        EXPECT_TRUE(errors.empty()) << errors.front();

        if (!result.killed) {
            // The kills carried the session to its end: the next one starts over.
            seed_kill_store(data_dir);
            expected.forget();
            levels = 0;
            coins = 250;
            ++sessions;
        }
    }
    EXPECT_EQ(kills, 50);
    EXPECT_GE(wins_seen, 10) << "the kills must fall after some wins, or the test checks little";
    EXPECT_GE(full_screen_ads, 10) << "the session must show its ads";
    RecordProperty("sessions", sessions);
}

}  // namespace kill_restart_test
