#include <sqlite3.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/file_paths.h"
#include "engine/settings/buffered_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

struct Failure {
    // Damaged means the bytes are not a store of ours; anything else (a lock, a full or read-only
    // disk) says nothing about the file, which must then be left where it is.
    bool damaged = false;
    std::string reason;
    bool moved = false;  // the file was removed or renamed under an open handle
};

Failure sqlite_failure(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    // Our statements are fixed and sound, so a plain SQLITE_ERROR comes from the file itself: a
    // header naming a schema format no SQLite knows reads as "unsupported file format".
    const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
                         primary == SQLITE_ERROR;
    return {damaged, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc),
            db != nullptr && sqlite3_extended_errcode(db) == SQLITE_READONLY_DBMOVED};
}

std::optional<Failure> exec(sqlite3* db, const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return sqlite_failure(db, rc);
    }
    return std::nullopt;
}

std::optional<Failure> prepare(sqlite3* db, const char* sql, Stmt& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    out.reset(raw);
    if (rc != SQLITE_OK) {
        return sqlite_failure(db, rc);
    }
    return std::nullopt;
}

std::string column_text(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// The type column holds the variant index, so the two cannot drift apart.
constexpr int type_int = 0;
constexpr int type_float = 1;
constexpr int type_string = 2;

// False when the row's storage class does not fit its type code.
bool read_value(sqlite3_stmt* stmt, SettingValue& out) {
    const int storage = sqlite3_column_type(stmt, 2);
    switch (sqlite3_column_int64(stmt, 1)) {
        case type_int: {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            if (storage != SQLITE_INTEGER || v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max()) {
                return false;
            }
            out.emplace<std::int32_t>(static_cast<std::int32_t>(v));
            return true;
        }
        case type_float:
            // SQLite turns a bound NaN into NULL, so NULL is how a NaN comes back.
            if (storage == SQLITE_NULL) {
                out.emplace<float>(std::numeric_limits<float>::quiet_NaN());
                return true;
            }
            out.emplace<float>(static_cast<float>(sqlite3_column_double(stmt, 2)));
            return storage == SQLITE_FLOAT;
        case type_string:
            out.emplace<std::string>(column_text(stmt, 2));
            return storage == SQLITE_TEXT;
        default:
            return false;
    }
}

// Every store the game ever wrote was made by exactly this statement, which SQLite keeps as written.
constexpr const char* settings_table = "CREATE TABLE settings(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)";

// A brand-new database has no tables; one with other tables but not ours belongs to someone else.
std::optional<Failure> ensure_schema(sqlite3* db) {
    Stmt stmt;
    if (auto failure = prepare(db, "SELECT name, type FROM pragma_table_info('settings') ORDER BY cid", stmt)) {
        return failure;
    }
    constexpr std::array<std::pair<const char*, const char*>, 3> expected{
        {{"key", "TEXT"}, {"type", "INTEGER"}, {"value", ""}}};
    std::size_t columns = 0;
    bool matches = true;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        matches = matches && columns < expected.size() && column_text(stmt.get(), 0) == expected[columns].first &&
                  column_text(stmt.get(), 1) == expected[columns].second;
        ++columns;
    }
    if (rc != SQLITE_DONE) {
        return sqlite_failure(db, rc);
    }
    if (columns > 0) {
        if (!matches || columns != expected.size()) {
            return Failure{true, "the settings table has other columns"};
        }
        return std::nullopt;
    }
    if (auto failure = prepare(db, "SELECT count(*) FROM sqlite_master", stmt)) {
        return failure;
    }
    if ((rc = sqlite3_step(stmt.get())) != SQLITE_ROW) {
        return sqlite_failure(db, rc);
    }
    if (sqlite3_column_int64(stmt.get(), 0) != 0) {
        return Failure{true, "the database has no settings table"};
    }
    return exec(db, settings_table);
}

// True when the file holds the game's table, its key's index and nothing else. Whatever else a
// file holds (a trigger, a view, a constraint on a column) was never written by the game, and
// could change or refuse every save: such a file goes aside, its values carried over.
std::optional<Failure> holds_only_our_table(sqlite3* db, bool& only_ours) {
    Stmt stmt;
    if (auto failure = prepare(db, "SELECT type, name, sql FROM sqlite_master", stmt)) {
        return failure;
    }
    only_ours = true;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        const std::string type = column_text(stmt.get(), 0);
        const std::string name = column_text(stmt.get(), 1);
        const bool ours = (type == "table" && name == "settings" && column_text(stmt.get(), 2) == settings_table) ||
                          (type == "index" && name == "sqlite_autoindex_settings_1" &&
                           sqlite3_column_type(stmt.get(), 2) == SQLITE_NULL);
        only_ours = only_ours && ours;
    }
    return rc == SQLITE_DONE ? std::nullopt : std::optional<Failure>(sqlite_failure(db, rc));
}

// What the file itself holds never runs: no trigger fires, no view is read, no function it names
// is trusted, and no statement can write past what SQLite's own format allows.
void distrust_the_file(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

// The full check, not the quick one: some damage (a table's rows out of order) only the full one
// sees, and a flush onto it leaves a file that no longer opens.
std::optional<Failure> check_integrity(sqlite3* db) {
    Stmt stmt;
    if (auto failure = prepare(db, "PRAGMA integrity_check", stmt)) {
        return failure;
    }
    const int rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW) {
        return sqlite_failure(db, rc);
    }
    if (std::string result = column_text(stmt.get(), 0); result != "ok") {
        return Failure{true, result};
    }
    return std::nullopt;
}

// True when the key has a stated type and the row holds another.
bool not_its_keys_type(const KeyTypes& key_types, const std::string& key, const SettingValue& value) {
    const auto stated = key_types.find(key);
    return stated != key_types.end() && stated->second != value.index();
}

// One bad row costs only itself: the other rows are read, and the bad row's key is named in
// `bad_keys` so that its reader gets the default.
std::optional<Failure> read_all(sqlite3* db, const KeyTypes& key_types, SettingMap& out,
                                std::vector<std::string>& bad_keys) {
    Stmt stmt;
    if (auto failure = prepare(db, "SELECT key, type, value FROM settings", stmt)) {
        return failure;
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        std::string key = column_text(stmt.get(), 0);
        SettingValue value;
        if (sqlite3_column_type(stmt.get(), 0) != SQLITE_TEXT || !read_value(stmt.get(), value) ||
            not_its_keys_type(key_types, key, value)) {
            bad_keys.push_back(std::move(key));
        } else {
            out.insert_or_assign(std::move(key), std::move(value));
        }
    }
    return rc == SQLITE_DONE ? std::nullopt : std::optional<Failure>(sqlite_failure(db, rc));
}

// Where a link leads, followed link by link to its end, even where nothing is there yet: SQLite
// makes the file a dangling link names, so that is where the store would be. Empty when the
// links cannot be read or go round in a loop.
std::optional<fs::path> link_end(fs::path path) {
    constexpr int most_links = 40;  // as many as the kernel follows
    for (int hops = 0; hops < most_links; ++hops) {
        std::error_code ec;
        const fs::file_type type = fs::symlink_status(path, ec).type();
        if (type == fs::file_type::none) {
            return std::nullopt;
        }
        if (type != fs::file_type::symlink) {
            fs::path end = fs::weakly_canonical(path, ec);
            return ec ? std::nullopt : std::optional<fs::path>(std::move(end));
        }
        fs::path to = fs::read_symlink(path, ec);
        if (ec) {
            return std::nullopt;
        }
        path = to.is_absolute() ? std::move(to) : path.parent_path() / to;
    }
    return std::nullopt;
}

// A store that is a symbolic link pointing out of its folder would write the player's state
// somewhere nobody chose; it is refused, and the link and its target are left alone. Asked at
// open and before every flush, as a link may be put in the store's place while the game runs.
std::optional<Failure> refuse_outside_link(const fs::path& path) {
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() != fs::file_type::symlink) {
        return std::nullopt;
    }
    const fs::path absolute = fs::absolute(path, ec);
    const fs::path folder = fs::weakly_canonical(absolute.parent_path(), ec);
    const std::optional<fs::path> target = ec ? std::nullopt : link_end(absolute);
    if (target && lies_below(*target, folder)) {
        return std::nullopt;
    }
    return Failure{false, "it is a symbolic link to " +
                              (target ? target->string() : std::string("a place that cannot be resolved")) +
                              ", outside its folder"};
}

// SQLite takes a name that begins with "file:" for a URI wherever it may (Debian's may), which
// would put the store wherever the URI points: a relative name written from "./" is only a path.
std::string plain_path(const std::string& path) { return fs::path(path).is_relative() ? "./" + path : path; }

// A directory, a pipe or a device where the file should be is nothing SQLite can open (a pipe
// would even block the launch): it goes aside like a damaged file, so the game saves again.
std::optional<Failure> refuse_other_kinds(const fs::path& path) {
    std::error_code ec;
    switch (fs::status(path, ec).type()) {
        case fs::file_type::not_found:
        case fs::file_type::regular:
        case fs::file_type::none:
            return std::nullopt;
        case fs::file_type::directory:
            return Failure{true, "it is a directory, not a file"};
        default:
            return Failure{true, "it is not a regular file"};
    }
}

// Hands over the handle and the values only when the file made sense; rows of the wrong type are
// left out and named in `bad_keys`.
struct Loaded {
    SettingMap values;
    std::vector<std::string> bad_keys;
    bool only_ours = true;  // see holds_only_our_table
};

std::optional<Failure> load(const std::string& path, const KeyTypes& key_types, Db& db_out, Loaded& out) {
    if (auto failure = refuse_outside_link(path)) {
        return failure;
    }
    if (auto failure = refuse_other_kinds(path)) {
        return failure;
    }
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) {
            return Failure{false, "cannot create " + parent.string() + ": " + ec.message()};
        }
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(plain_path(path).c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        return sqlite_failure(db.get(), rc);
    }
    distrust_the_file(db.get());
    Loaded loaded;
    if (auto failure = check_integrity(db.get())) {
        return failure;
    }
    if (auto failure = ensure_schema(db.get())) {
        return failure;
    }
    if (auto failure = holds_only_our_table(db.get(), loaded.only_ours)) {
        return failure;
    }
    if (auto failure = read_all(db.get(), key_types, loaded.values, loaded.bad_keys)) {
        return failure;
    }
    db_out = std::move(db);
    out = std::move(loaded);
    return std::nullopt;
}

// The header's write version (byte 18): above 2, a later SQLite wrote the file in a form this one
// reads and will not write. Decided from the bytes, as the file's rights (an append-only file, a
// user who may write anywhere) say nothing of it.
bool later_format(const std::string& path) {
    constexpr std::string_view magic("SQLite format 3\0", 16);
    constexpr std::size_t write_version_at = 18;
    std::array<char, write_version_at + 1> header{};
    std::ifstream file(path, std::ios::binary);
    if (!file.read(header.data(), static_cast<std::streamsize>(header.size()))) {
        return false;
    }
    return std::string_view(header.data(), magic.size()) == magic &&
           static_cast<unsigned char>(header[write_version_at]) > 2;
}

bool taken(const std::string& path) {
    std::error_code ec;
    // symlink_status so that even a dangling link counts as taken; a failed look-up does too.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// False when the file itself stays where it was.
bool move_store(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        return false;
    }
    for (const char* suffix : sqlite_side_files) {
        if (taken(from + suffix)) {
            fs::rename(from + suffix, to + suffix, ec);
        }
    }
    return true;
}

// Returns where the file went. Its journal goes along: left behind, SQLite would replay it into
// the fresh file.
std::optional<std::string> move_aside(const std::string& path) {
    for (int n = 0; n < 1000; ++n) {
        std::string aside = path + ".damaged";
        if (n > 0) {
            aside += '.';
            aside += std::to_string(n);
        }
        bool vacant = !taken(aside);
        for (const char* suffix : sqlite_side_files) {
            vacant = vacant && !taken(aside + suffix);
        }
        if (!vacant) {
            continue;
        }
        if (!move_store(path, aside)) {
            return std::nullopt;
        }
        return aside;
    }
    return std::nullopt;
}

std::optional<Failure> write_rows(sqlite3* db, const SettingMap& rows) {
    Stmt stmt;
    if (auto failure = prepare(db, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, ?2, ?3)", stmt)) {
        return failure;
    }
    for (const auto& [key, value] : rows) {
        sqlite3_bind_text64(stmt.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_int(stmt.get(), 2, static_cast<int>(value.index()));
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_int(stmt.get(), 3, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            sqlite3_bind_double(stmt.get(), 3, static_cast<double>(*f));
        } else {
            const auto& s = std::get<std::string>(value);
            sqlite3_bind_text64(stmt.get(), 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        if (const int rc = sqlite3_step(stmt.get()); rc != SQLITE_DONE) {
            return sqlite_failure(db, rc);
        }
        sqlite3_reset(stmt.get());
    }
    return std::nullopt;
}

class SqliteStore final : public BufferedStore {
public:
    SqliteStore(std::string path, StoreErrorSink errors, KeyTypes key_types)
        : path_(std::move(path)), errors_(std::move(errors)), key_types_(std::move(key_types)) {
        set_aside_odd_side_files();
        Loaded loaded;
        auto failure = load(path_, key_types_, db_, loaded);
        if (!failure && !loaded.bad_keys.empty()) {
            keep_good_rows(std::move(loaded.values), loaded.bad_keys);
            return;
        }
        if (!failure && !loaded.only_ours) {
            start_afresh(std::move(loaded.values),
                         {"holds more than the game's own table (a trigger, a view or a constraint the game never "
                          "wrote)",
                          "its values", "kept its values"});
            return;
        }
        if (failure && failure->damaged) {
            const auto aside = move_aside(path_);
            if (!aside) {
                report("settings: " + path_ + " is damaged (" + failure->reason +
                       ") and could not be moved aside; using defaults and not saving");
                return;
            }
            report("settings: " + path_ + " is damaged (" + failure->reason + "); moved it aside to " + *aside +
                   " and using defaults");
            loaded = Loaded{};
            failure = load(path_, key_types_, db_, loaded);
        }
        if (failure) {
            report("settings: cannot open " + path_ + " (" + failure->reason + "); using defaults and not saving");
            return;
        }
        if (sqlite3_db_readonly(db_.get(), "main") == 1) {
            db_.reset();
            if (later_format(path_)) {
                // Nothing stops the game writing the file but its header, which names a later
                // format that this SQLite reads and will not write: kept as it is, it would never
                // save again. Its values go into a new file beside it.
                start_afresh(std::move(loaded.values),
                             {"is in a file format this game can read but not write", "its values", "kept its values"});
                return;
            }
            // Its values are the player's all the same; only the changes cannot be kept.
            report("settings: " + path_ + " can only be read; using its values and not saving");
        }
        adopt(std::move(loaded.values));
    }

    // A store that could not be opened said so once, "not saving"; a flush that fails says so once
    // until one succeeds again. Every flush would otherwise repeat the same line.
    int flush() override {
        if (pending().empty() || (!db_ && !lost_)) {
            return 0;
        }
        auto failure = refuse_outside_link(path_);
        if (!failure) {
            failure = lost_ ? write_anew() : write_pending();
        }
        if (failure && failure->moved) {
            lost_ = true;
            failure = write_anew();
        }
        if (failure) {
            if (!failing_) {
                report("settings: saving " + path_ + " failed (" + failure->reason + "); will retry at every flush");
            }
            failing_ = true;
            return 0;
        }
        failing_ = false;
        lost_ = false;
        const auto written = static_cast<int>(pending().size());
        clear_pending();
        return written;
    }

private:
    // How a file that goes aside for a new one is spoken of: what is wrong with it, what of it the
    // game uses, and what the new file holds.
    struct Afresh {
        std::string what;
        std::string used;
        std::string kept;
    };

    // A directory (or a pipe, or a device) where SQLite keeps its journal beside the store leaves a
    // whole store unopenable: its values unread, nothing saved. SQLite never makes one, so it
    // goes aside as it is, like a damaged file. A link is left to SQLite, which refuses it itself.
    void set_aside_odd_side_files() {
        for (const char* suffix : sqlite_side_files) {
            const std::string side = path_ + suffix;
            std::error_code ec;
            const fs::file_type type = fs::symlink_status(side, ec).type();
            if (ec || type == fs::file_type::not_found || type == fs::file_type::regular ||
                type == fs::file_type::symlink) {
                continue;
            }
            if (const auto aside = move_aside(side)) {
                report("settings: " + side + " is no file SQLite keeps beside a store; moved it aside to " + *aside);
            }
        }
    }

    void keep_good_rows(SettingMap good, const std::vector<std::string>& bad_keys) {
        std::string keys;
        for (const auto& key : bad_keys) {
            keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
        }
        start_afresh(std::move(good), {"holds " + std::to_string(bad_keys.size()) + " row(s) of the wrong type (" +
                                           keys + ")",
                                       "its other rows", "kept the other rows and using defaults for those"});
    }

    // The file goes aside as it is; a new file gets every good row at once, so what was wrong with
    // the old one is the only thing lost from now on. Only a new file that holds them all is said
    // to: one that cannot be written goes, and the old one comes back.
    void start_afresh(SettingMap good, const Afresh& why) {
        db_.reset();
        const auto aside = move_aside(path_);
        if (!aside) {
            report("settings: " + path_ + " " + why.what + " and could not be moved aside; using " + why.used +
                   " and not saving");
            adopt(std::move(good));
            return;
        }
        Loaded none;
        auto failure = load(path_, key_types_, db_, none);
        if (!failure) {
            for (const auto& row : good) {
                std::visit([this, &row](const auto& v) { put_value(row.first, v); }, row.second);
            }
            failure = write_pending();
            clear_pending();
        }
        if (failure) {
            db_.reset();
            keep_in_place(*aside, why, failure->reason, std::move(good));
            return;
        }
        report("settings: " + path_ + " " + why.what + "; moved it aside to " + *aside + ", " + why.kept);
        adopt(std::move(good));
    }

    // No new file could be started beside the old one: the old one comes back and stays in use as
    // it is, so that what it holds is still where the next launch reads it.
    void keep_in_place(const std::string& aside, const Afresh& why, const std::string& reason, SettingMap good) {
        std::error_code ec;
        fs::remove(path_, ec);
        for (const char* suffix : sqlite_side_files) {
            fs::remove(path_ + suffix, ec);
        }
        Loaded again;
        const std::string start = "settings: " + path_ + " " + why.what + "; a new file could not be started (" + reason;
        if (!move_store(aside, path_) || load(path_, key_types_, db_, again)) {
            db_.reset();
            report(start + ") and the old one is left at " + aside + "; using " + why.used + " and not saving");
        } else if (sqlite3_db_readonly(db_.get(), "main") == 1) {
            db_.reset();
            report(start + "), so it stays in use as it reads; using " + why.used + " and not saving");
        } else {
            report(start + "), so it stays in use as it is");
        }
        adopt(std::move(good));
    }

    // The file was removed (or renamed) under the running game, its folder perhaps with it: what
    // was written to it is gone with it, and writes to the open handle go nowhere. The game's
    // values are the player's state while it runs, so a new file at the store's place gets every
    // one of them, not only the changes since the last flush.
    std::optional<Failure> write_anew() {
        db_.reset();
        Loaded ignored;
        if (auto failure = load(path_, key_types_, db_, ignored)) {
            db_.reset();
            return Failure{false, path_ + " was removed while the game ran, and a new one cannot be made: " +
                                      failure->reason};
        }
        all_pending();
        if (auto failure = write_pending()) {
            return failure;
        }
        report("settings: " + path_ + " was removed while the game ran; wrote every value to a new one");
        return std::nullopt;
    }

    void put_value(const std::string& key, std::int32_t v) { set_int(key, v); }
    void put_value(const std::string& key, float v) { set_float(key, v); }
    void put_value(const std::string& key, const std::string& v) { set_string(key, v); }

    std::optional<Failure> write_pending() {
        // IMMEDIATE takes the write lock up front, so a busy file fails before any row is written.
        auto failure = exec(db_.get(), "BEGIN IMMEDIATE");
        if (failure) {
            return failure;
        }
        failure = write_rows(db_.get(), pending());
        if (!failure) {
            failure = exec(db_.get(), "COMMIT");
        }
        if (failure && !sqlite3_get_autocommit(db_.get())) {
            exec(db_.get(), "ROLLBACK");
        }
        return failure;
    }

    void report(const std::string& line) const {
        if (errors_) {
            errors_(line);
        }
    }

    std::string path_;
    StoreErrorSink errors_;
    KeyTypes key_types_;
    Db db_;
    bool failing_ = false;
    bool lost_ = false;  // the file went under the running game: each flush makes it anew until one can
};

}  // namespace

std::unique_ptr<SettingsStore> make_sqlite_store(const std::string& path, StoreErrorSink errors,
                                                 KeyTypes key_types) {
    return std::make_unique<SqliteStore>(path, std::move(errors), std::move(key_types));
}

}  // namespace engine
