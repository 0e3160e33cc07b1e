// A store the game cannot use as it is, met at launch: garbage, a truncated file, a directory or
// a pipe in its place, another program's database, rows whose type is not their key's, a data
// directory that cannot be written or made. Each ends in one clear error line naming the file,
// the file kept (moved aside beside itself, or left untouched where nothing may be written), and a
// game that starts and reaches its menu. Where the folder can be written, the game saves again in
// a new store.
//
// Each launch runs in a child process, so the rows that need a folder the game may not write can
// run it as a user without rights over it, even when the suite runs as root.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "app/run_options.h"
#include "common/child_game.h"
#include "common/temp_dir.h"
#include "engine/core/event_log.h"
#include "engine/settings/settings_store.h"

namespace damaged_store_test {

namespace {
namespace fs = std::filesystem;

std::string damaged_read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void damaged_write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A store of the game's own with a few pages' worth of rows: what a returning player has.
void damaged_good_store(const fs::path& path) {
    const auto store = engine::make_sqlite_store(path.string(), {});
    store->set_int("one", 1);
    store->set_string("name", "Amal");
    store->set_int("Levels", 3);
    store->set_string("ControlMode", "buttons");
    for (int i = 0; i < 40; ++i) {
        store->set_string("filler" + std::to_string(i), std::string(300, static_cast<char>('a' + i % 26)));
    }
    store->flush();
}

// A launch of ten simulated seconds (through the splash to the menu), by a user without rights
// over the test's folders when `as_nobody`.
fixtures::ChildGame damaged_launch(const fs::path& data_dir, bool as_nobody) {
    app::RunOptions options;
    options.data_dir = data_dir;
    options.seconds = 10.0;
    options.scenes = BUSGAME_SOURCE_DATA;
    return fixtures::run_game_in_child(options, [as_nobody] {
        return !as_nobody || geteuid() != 0 || fixtures::without_rights();
    });
}

// Where the damaged store goes once moved aside.
fs::path damaged_aside(const fs::path& store) { return store.string() + ".damaged"; }

void damaged_sql(const fs::path& path, const char* sql) {
    sqlite3* raw = nullptr;
    sqlite3_open(path.c_str(), &raw);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> db(raw, &sqlite3_close_v2);
    ASSERT_EQ(sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db.get());
}

std::string damaged_garbage() {
    std::string bytes(5000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 131 + 7);
    }
    return bytes;
}

// Tells whether what the launch kept is what was made.
using DamagedKept = std::function<bool(const fs::path& kept)>;

DamagedKept damaged_file_of(const fs::path& store, const std::string& bytes) {
    damaged_write(store, bytes);
    return [bytes](const fs::path& kept) { return fs::is_regular_file(kept) && damaged_read(kept) == bytes; };
}

enum class DamagedEnd {
    moved_aside,  // the store is moved aside, the game starts afresh and saves in a new store
    left_alone,   // nothing may be written: whatever is there stays as it was, and nothing is saved
};

struct DamagedRow {
    const char* name;
    // Makes the store (and its folder) as the launch must meet it.
    std::function<DamagedKept(const fs::path& store)> make;
    DamagedEnd end;
    const char* says;  // what the one error line says besides the file's name
    // The folder is made read-only before the launch (and the launch made by a user without
    // rights over it).
    bool read_only_folder = false;
};

const DamagedRow damaged_rows[] = {
    {"garbage bytes", [](const fs::path& store) { return damaged_file_of(store, damaged_garbage()); },
     DamagedEnd::moved_aside, "moved it aside"},
    {"a truncated store",
     [](const fs::path& store) {
         damaged_good_store(store);
         const std::string whole = damaged_read(store);
         return damaged_file_of(store, whole.substr(0, whole.size() / 2));
     },
     DamagedEnd::moved_aside, "moved it aside"},
    {"a directory in its place",
     [](const fs::path& store) {
         fs::create_directories(store);
         damaged_write(store / "photo.jpg", "a player's photo");
         return DamagedKept(
             [](const fs::path& kept) { return damaged_read(kept / "photo.jpg") == "a player's photo"; });
     },
     DamagedEnd::moved_aside, "it is a directory"},
    {"a pipe in its place",
     [](const fs::path& store) {
         mkfifo(store.c_str(), 0644);
         return DamagedKept([](const fs::path& kept) { return fs::is_fifo(kept); });
     },
     DamagedEnd::moved_aside, "not a regular file"},
    {"another program's database",
     [](const fs::path& store) {
         damaged_sql(store, "CREATE TABLE scores(player TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
         return damaged_file_of(store, damaged_read(store));
     },
     DamagedEnd::moved_aside, "no settings table"},
    {"a settings table of other columns",
     [](const fs::path& store) {
         damaged_sql(store, "CREATE TABLE settings(name TEXT, value REAL); INSERT INTO settings VALUES('one', 1);");
         return damaged_file_of(store, damaged_read(store));
     },
     DamagedEnd::moved_aside, "other columns"},
    {"rows of another type than their keys'",
     [](const fs::path& store) {
         damaged_sql(store, "CREATE TABLE settings(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
                            "INSERT INTO settings VALUES('coin', 1, 3000.0);"
                            "INSERT INTO settings VALUES('consent_status', 2, 'obtained');"
                            "INSERT INTO settings VALUES('Levels', 0, 3);");
         return damaged_file_of(store, damaged_read(store));
     },
     DamagedEnd::moved_aside, R"(2 row(s) of the wrong type ("coin", "consent_status"))"},
    {"a read-only folder holding a good store",
     [](const fs::path& store) {
         damaged_good_store(store);
         fs::permissions(store, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         return damaged_file_of(store, damaged_read(store));
     },
     DamagedEnd::left_alone, "not saving", true},
    {"a read-only folder with no store",
     [](const fs::path& /*store*/) {
         return DamagedKept([](const fs::path& kept) { return !fs::exists(fs::symlink_status(kept)); });
     },
     DamagedEnd::left_alone, "not saving", true},
    {"a folder that cannot be made",
     [](const fs::path& store) {
         // A file stands where the folder should be.
         const fs::path folder = store.parent_path();
         fs::remove(folder);
         return DamagedKept([folder, is_it = damaged_file_of(folder, "not a folder")](const fs::path& /*kept*/) {
             return is_it(folder);
         });
     },
     DamagedEnd::left_alone, "not saving"},
};
}  // namespace

// Rows in one test: each launch is a child process of about a tenth of a second.
TEST(DamagedStore, EachEndsInOneErrorLineTheFileKeptAndAGameThatStarts) {
    int n = 0;
    for (const DamagedRow& row : damaged_rows) {
        SCOPED_TRACE(row.name);
        const fixtures::TempDir dir("row" + std::to_string(n++));
        const fs::path data_dir = dir.path() / "player" / "data";
        const fs::path store = app::store_file(data_dir);
        fs::create_directories(data_dir);
        const DamagedKept kept_whole = row.make(store);
        if (row.read_only_folder) {
            fs::permissions(data_dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        }

        const fixtures::ChildGame launch = damaged_launch(data_dir, row.read_only_folder);
        if (row.read_only_folder) {
            fs::permissions(data_dir, fs::perms::owner_all, fs::perm_options::add);  // so the folder can go
        }
        EXPECT_EQ(launch.status, 0);
        std::vector<std::string> errors;
        bool menu = false;
        for (const engine::Json& event : launch.log.events) {
            if (event.value("ev", "") == "log" && event.value("level", "") == "error") {
                errors.push_back(event.value("msg", ""));
            }
            menu = menu || (event.value("ev", "") == "scene_loaded" && event.value("scene", -1) == 1);
        }
        EXPECT_TRUE(menu) << "the game did not reach its menu";
        ASSERT_EQ(errors.size(), 1U) << ::testing::PrintToString(errors);
        EXPECT_NE(errors[0].find(store.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(row.says), std::string::npos) << errors[0];

        if (row.end == DamagedEnd::moved_aside) {
            EXPECT_TRUE(kept_whole(damaged_aside(store))) << "what was there is not kept beside the store";
            std::vector<std::string> reopened;
            const auto saved = engine::make_sqlite_store(
                store.string(), [&reopened](const std::string& line) { reopened.push_back(line); });
            EXPECT_TRUE(reopened.empty()) << reopened.front();
            EXPECT_EQ(saved->get_int("one", 0), 1) << "the launch saved nothing in the new store";
        } else {
            EXPECT_TRUE(kept_whole(store)) << "what was there changed";
            EXPECT_FALSE(fs::exists(fs::symlink_status(damaged_aside(store))));
        }
    }
}

}  // namespace damaged_store_test
