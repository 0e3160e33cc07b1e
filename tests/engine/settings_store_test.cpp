/*
 * Checks the settings stores through their public interface and, for the disk store, through the
 * raw bytes of its files. One parameterised suite runs the same contract against the memory and
 * SQLite stores; a second fixture opens disk stores in a temporary folder. Most disk tests shape
 * the file with a second SQLite connection or raw bytes, open the store, then compare the reported
 * error lines, the values read and the files left behind. A store has to be closed before its file
 * is reopened or compared, hence the inner scopes and the reset calls. Error lines gather in the
 * fixture across reopens until a test clears them.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/temp_dir.h"
#include "engine/settings/settings_store.h"

namespace engine::settings_store_test {

namespace {
namespace fs = std::filesystem;
using namespace std::string_literals;
}  // namespace

namespace {
// Binary mode keeps every byte as it lies on disk. A file that cannot be opened reads as an empty
// string, so comparing a missing moved-aside copy with a non-empty original fails as it should.
std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and a
    // store opened next sees the whole content. Truncating matters when a longer file is already
    // there.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct DbCloser {
    // Closing also ends a transaction the connection still holds, so a test that returns early
    // does not leave its lock behind.
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

// A second connection, standing in for whatever else might hold or shape the file.
Db open_raw(const fs::path& path) {
    // SQLite normally hands back a handle even when opening fails, and that handle must be closed
    // too, so it goes into the owning pointer without a check. A failed open then shows up in the
    // first exec_raw call.
    sqlite3* raw = nullptr;
    sqlite3_open(path.c_str(), &raw);
    return Db(raw);
}

// A fatal assertion returns from this helper alone: the calling test is marked as failed but
// carries on with its next statement.
void exec_raw(sqlite3* db, const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
}

// Picks the setter from the alternative the variant holds and passes on its result, which is true
// when the call changed the stored value. Tables of mixed values can so be written in one loop.
bool set_value(SettingsStore& store, const std::string& key, const SettingValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        return store.set_int(key, *i);
    }
    if (const auto* f = std::get_if<float>(&value)) {
        return store.set_float(key, *f);
    }
    // Whatever is neither an int nor a float is taken to be a string; std::get throws if
    // SettingValue ever holds a further type, so a new type needs its own branch above.
    return store.set_string(key, std::get<std::string>(value));
}

// Bit-exact, so -0 and NaN are held to the same standard as every other value.
bool identical(const std::optional<SettingValue>& got, const SettingValue& want) {
    // An absent value matches nothing, and the type must agree before the value is looked at: an
    // int 1 is not identical to a float 1.0.
    if (!got || got->index() != want.index()) {
        return false;
    }
    if (const auto* f = std::get_if<float>(&want)) {
        // With the ordinary comparison NaN would differ from itself and -0 would equal 0, so both
        // kinds of mistake would be judged wrongly. Comparing the 32 bits avoids that.
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(*got));
    }
    return *got == want;
}

const float nan = std::numeric_limits<float>::quiet_NaN();
}  // namespace

// --- The contract every store keeps -------------------------------------------------------------

enum class Kind { memory, sqlite };

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Kind.
// Failure messages then show a name in place of raw bytes.
void PrintTo(Kind kind, std::ostream* os) { *os << (kind == Kind::memory ? "memory" : "sqlite"); }

class StoreContract : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        // Only the disk store takes a path and an error callback; with the memory store errors_
        // simply stays empty, so one TearDown check serves both.
        store_ = GetParam() == Kind::memory
                     ? make_memory_store()
                     : make_sqlite_store((dir_.path() / "settings.db").string(),
                                         [this](const std::string& line) { errors_.push_back(line); });
    }
    // The streamed part is evaluated only when the assertion fails, so front() is not called on an
    // empty vector. The same pattern is used in the tests further down.
    void TearDown() override { EXPECT_TRUE(errors_.empty()) << errors_.front(); }

    // Members are destroyed in reverse order: the store closes first, then the error list its
    // callback writes to, then the folder its file lies in. Keep store_ last.
    fixtures::TempDir dir_;
    std::vector<std::string> errors_;
    std::unique_ptr<SettingsStore> store_;
};

TEST_P(StoreContract, AbsentKeyGivesFallbacks) {
    EXPECT_EQ(store_->get_int("missing", 7), 7);
    EXPECT_EQ(store_->get_float("missing", 1.5f), 1.5f);
    EXPECT_EQ(store_->get_string("missing", "dflt"), "dflt");
    EXPECT_FALSE(store_->has_key("missing"));
    EXPECT_FALSE(store_->get("missing").has_value());
}

// Stores one value of each type and reads each key through all three getters. For the key "float"
// holding 2.5, get_int gives -1, get_float gives 2.5 and get_string gives "fallback": a getter of
// another type does not convert, it answers with its fallback.
TEST_P(StoreContract, ReadsAnswerOnlyForTheStoredType) {
    const std::vector<std::pair<std::string, SettingValue>> cases{
        {"int", std::int32_t{42}}, {"float", 2.5f}, {"string", "hi"s}};
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(set_value(*store_, key, value));
        EXPECT_TRUE(store_->has_key(key));
        EXPECT_TRUE(identical(store_->get(key), value));
        const auto* i = std::get_if<std::int32_t>(&value);
        const auto* f = std::get_if<float>(&value);
        const auto* s = std::get_if<std::string>(&value);
        EXPECT_EQ(store_->get_int(key, -1), i ? *i : -1);
        EXPECT_EQ(store_->get_float(key, -1.5f), f ? *f : -1.5f);
        EXPECT_EQ(store_->get_string(key, "fallback"), s ? *s : "fallback");
    }
}

// A write counts as a change when the type or the bits differ. Going from 0.0 to -0.0 is a change
// although the two compare equal, while writing the same NaN again is not, although NaN does not
// equal itself.
TEST_P(StoreContract, OnlyRealChangesAreBuffered) {
    struct Case {
        const char* name;
        SettingValue first;
        SettingValue second;
        bool changes;
    };
    const std::vector<Case> cases{
        {"same int", std::int32_t{1}, std::int32_t{1}, false},
        {"other int", std::int32_t{1}, std::int32_t{2}, true},
        {"int to equal float", std::int32_t{1}, 1.0f, true},
        {"zero to negative zero", 0.0f, -0.0f, true},
        {"nan again", nan, nan, false},
        {"same empty string", ""s, ""s, false},
        {"string to int", "1"s, std::int32_t{1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(set_value(*store_, c.name, c.first));
        // The case name doubles as the key, so each case begins with an absent key and this flush
        // must write exactly one value. It also empties the buffer, so the next flush counts only
        // the second write.
        ASSERT_EQ(store_->flush(), 1);
        EXPECT_EQ(set_value(*store_, c.name, c.second), c.changes);
        EXPECT_EQ(store_->flush(), c.changes ? 1 : 0);
        EXPECT_TRUE(identical(store_->get(c.name), c.second));
    }
}

// Flush counts keys, not calls: three writes to "a" and one to "b" give 2. The second flush gives
// 0 because the first one emptied the buffer.
TEST_P(StoreContract, FlushCountsEachChangedKeyOnce) {
    store_->set_int("a", 1);
    store_->set_int("a", 2);
    store_->set_int("a", 1);
    store_->set_string("b", "x");
    EXPECT_EQ(store_->flush(), 2);
    EXPECT_EQ(store_->flush(), 0);
}

// The generator turns each parameter into the last part of the test name, such as
// AbsentKeyGivesFallbacks/sqlite. Those names must be unique and may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, ::testing::Values(Kind::memory, Kind::sqlite),
                         [](const auto& param_info) { return param_info.param == Kind::memory ? "memory"s : "sqlite"s; });

// --- What only the disk store does ---------------------------------------------------------------

class SqliteStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<SettingsStore> open(const fs::path& path) {
        // The callback holds a pointer to the fixture, so a store must not outlive it. This
        // fixture has no check in TearDown, so each test has to look at errors_ itself.
        return make_sqlite_store(path.string(), [this](const std::string& line) { errors_.push_back(line); });
    }
    std::unique_ptr<SettingsStore> open() { return open(path_); }

    fixtures::TempDir dir_;
    // Initialised from dir_, so it must stay declared after it.
    fs::path path_ = dir_.path() / "settings.db";
    std::vector<std::string> errors_;
};

TEST_F(SqliteStoreTest, ValuesSurviveReopenBitForBit) {
    // Edge values for each type: both ends of the int range, floats that a detour through text or
    // rounding would alter, and strings with quotes, multi-byte characters and an embedded NUL.
    // The s suffix matters for the last: it keeps all 12 bytes, where a plain literal would stop
    // after "before". An empty key is a key like any other.
    const std::vector<std::pair<std::string, SettingValue>> cases{
        {"int.min", std::numeric_limits<std::int32_t>::min()},
        {"int.max", std::numeric_limits<std::int32_t>::max()},
        {"int.zero", std::int32_t{0}},
        {"float.tenth", 0.1f},
        {"float.negative_zero", -0.0f},
        {"float.denormal", std::numeric_limits<float>::denorm_min()},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.lowest", std::numeric_limits<float>::lowest()},
        {"float.infinity", std::numeric_limits<float>::infinity()},
        {"float.nan", nan},
        {"string.empty", ""s},
        {"string.quotes", "it's \"quoted\"'); DROP TABLE settings; --"s},
        {"string.utf8", "Ünïcödé 🚌 日本語 Ελληνικά"s},
        {"string.nul", "before\0after"s},
        {"string.long", std::string(100000, 'x')},
        {"", "empty key"s},
        {"key with 'quotes' and 🚌", std::int32_t{5}},
    };
    auto store = open();
    for (const auto& [key, value] : cases) {
        set_value(*store, key, value);
    }
    EXPECT_EQ(store->flush(), static_cast<int>(cases.size()));

    // The assignment below would run open() while the old store was still alive, so the old one is
    // closed first and the new one has to read everything from disk.
    store.reset();
    store = open();
    for (const auto& [key, value] : cases) {
        EXPECT_TRUE(identical(store->get(key), value)) << "key: " << key;
    }
    EXPECT_TRUE(errors_.empty());
}

namespace {
// The header's change counter moves once per committed write transaction.
std::uint32_t change_counter(const fs::path& path) {
    // The counter is a four-byte big-endian number at offset 24 of the database header, so bytes
    // 0, 0, 1, 2 give 1 * 256 + 2 = 258. The size check lets an empty file, which has no header
    // yet, count as 0.
    const std::string header = read_bytes(path);
    std::uint32_t counter = 0;
    for (std::size_t i = 24; i < 28 && i < header.size(); ++i) {
        counter = (counter << 8) | static_cast<unsigned char>(header[i]);
    }
    return counter;
}
}  // namespace

// Fifty changed keys must move the counter by one; a transaction for each key would move it by
// fifty. The flush with nothing pending must leave it where it is, so it commits no write at all.
TEST_F(SqliteStoreTest, FlushWritesEverythingInOneTransaction) {
    auto store = open();
    const std::uint32_t before = change_counter(path_);
    for (int i = 0; i < 50; ++i) {
        store->set_int("key" + std::to_string(i), i);
    }
    ASSERT_EQ(store->flush(), 50);
    EXPECT_EQ(change_counter(path_), before + 1);
    EXPECT_EQ(store->flush(), 0);
    EXPECT_EQ(change_counter(path_), before + 1);
}

// The file keeps what was last flushed: "kept" goes back from 2 to 1 and "dropped" was never
// there. Closing the store does not flush it.
TEST_F(SqliteStoreTest, UnflushedWritesAreLostOnReopen) {
    auto store = open();
    store->set_int("kept", 1);
    ASSERT_EQ(store->flush(), 1);
    store->set_int("kept", 2);
    store->set_string("dropped", "x");

    store.reset();
    store = open();
    EXPECT_EQ(store->get_int("kept", 0), 1);
    EXPECT_FALSE(store->has_key("dropped"));
}

TEST_F(SqliteStoreTest, MissingParentDirectoriesAreCreated) {
    const fs::path nested = dir_.path() / "a" / "b" / "settings.db";
    open(nested)->set_int("x", 1);  // an unflushed store may leave the file empty, but it must exist
    auto store = open(nested);
    store->set_int("x", 3);
    ASSERT_EQ(store->flush(), 1);
    store.reset();
    EXPECT_EQ(open(nested)->get_int("x", 0), 3);
    EXPECT_TRUE(errors_.empty());
}

// A flush that fails returns 0, reports once and keeps its changes, which stay readable in the
// meantime. The changes gathered over two failed flushes then go out together in the first one
// that succeeds.
TEST_F(SqliteStoreTest, FailedFlushKeepsChangesForRetry) {
    auto store = open();
    const Db other = open_raw(path_);
    // Takes the lock at once instead of at the first write, so the store's flush meets a busy file
    // until the COMMIT below.
    exec_raw(other.get(), "BEGIN EXCLUSIVE");

    EXPECT_EQ(store->flush(), 0) << "nothing pending must not even touch the locked file";
    EXPECT_TRUE(errors_.empty());

    store->set_int("a", 1);
    store->set_float("b", 2.0f);
    EXPECT_EQ(store->flush(), 0);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(path_.string()), std::string::npos) << errors_[0];
    EXPECT_EQ(store->get_int("a", 0), 1);
    store->set_int("c", 3);
    EXPECT_EQ(store->flush(), 0);
    EXPECT_EQ(errors_.size(), 1u) << "a failure that goes on is told once, not at every flush";

    exec_raw(other.get(), "COMMIT");
    // Counts "a" and "b" from the first failed flush and "c", which was set after it.
    EXPECT_EQ(store->flush(), 3);
    EXPECT_EQ(errors_.size(), 1u);
    store.reset();
    store = open();
    EXPECT_EQ(store->get_int("a", 0), 1);
    EXPECT_EQ(store->get_float("b", 0.0f), 2.0f);
}

// A lock says nothing about the contents, so the file must stay where it is.
TEST_F(SqliteStoreTest, LockedFileIsNotTakenForDamage) {
    auto store = open();
    store->set_int("volume", 7);
    ASSERT_EQ(store->flush(), 1);
    store.reset();
    // Taken after the store is closed, so these are the final bytes that the comparison at the end
    // relies on.
    const std::string before = read_bytes(path_);

    const Db other = open_raw(path_);
    exec_raw(other.get(), "BEGIN EXCLUSIVE");
    // Opening under the lock reports one error and still gives a working store, which holds
    // changes in memory. Nothing is moved aside.
    store = open();
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_FALSE(fs::exists(path_.string() + ".damaged"));
    store->set_int("volume", 1);
    EXPECT_EQ(store->get_int("volume", 0), 1);
    exec_raw(other.get(), "COMMIT");

    // The lock is already released, so closing could have written to the file. Equal bytes show
    // that the unflushed change was dropped and the old value 7 is still there.
    store.reset();
    EXPECT_EQ(read_bytes(path_), before);
    EXPECT_EQ(open()->get_int("volume", 0), 7);
}

// SQLite treats a file of zero bytes as an empty database, so it must not be reported or moved
// aside as damage.
TEST_F(SqliteStoreTest, EmptyFileIsAFreshStore) {
    write_bytes(path_, "");
    auto store = open();
    EXPECT_TRUE(errors_.empty());
    EXPECT_FALSE(fs::exists(path_.string() + ".damaged"));
    store->set_int("x", 1);
    EXPECT_EQ(store->flush(), 1);
}

namespace {
void make_db(const fs::path& path, const std::string& sql) {
    const Db db = open_raw(path);
    exec_raw(db.get(), sql);
}

std::string garbage() {
    std::string bytes(3000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The cast keeps the low eight bits: index 0 gives 11, index 1 gives 48 and index 7 gives
        // 270 - 256 = 14. The bytes are the same on every run, so a failure can be repeated.
        bytes[i] = static_cast<char>(i * 37 + 11);
    }
    return bytes;
}
}  // namespace

TEST_F(SqliteStoreTest, DamagedFileIsMovedAsideAndStoreStartsEmpty) {
    // The table layout the store accepts. In the rows below type 0 is an int, 1 a float and 2 a
    // string, so 9 matches none of them. The out-of-range int is 2 to the 32nd, which would turn
    // into a believable 0 if it were simply cut down to 32 bits.
    const std::string good_schema = "CREATE TABLE settings(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);";
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cases{
        {"garbage bytes", [](const fs::path& p) { write_bytes(p, garbage()); }},
        {"text file", [](const fs::path& p) { write_bytes(p, "volume=3\nmusic=on\n"); }},
        {"header then garbage", [](const fs::path& p) { write_bytes(p, "SQLite format 3\0"s + garbage()); }},
        {"foreign database", [](const fs::path& p) { make_db(p, "CREATE TABLE scores(volume INTEGER);"); }},
        {"header naming an unknown schema format",
         [&](const fs::path& p) {
             // Starts from a database the store would accept and changes only the header, so that
             // the header alone is what makes the file unusable.
             make_db(p, good_schema);
             std::string bytes = read_bytes(p);
             // Overwrites the four-byte schema format number at offset 44. The length is
             // unchanged, so everything behind it stays in place.
             bytes.replace(44, 4, "\xff\xff\xff\xff");
             write_bytes(p, bytes);
         }},
        {"wrong columns",
         [](const fs::path& p) { make_db(p, "CREATE TABLE settings(key TEXT, value REAL);"
                                            "INSERT INTO settings VALUES('volume', 1.0);"); }},
        {"int row holding text",
         [&](const fs::path& p) { make_db(p, good_schema + "INSERT INTO settings VALUES('volume', 0, 'loud');"); }},
        {"float row holding text",
         [&](const fs::path& p) { make_db(p, good_schema + "INSERT INTO settings VALUES('volume', 1, 'x');"); }},
        {"string row holding a number",
         [&](const fs::path& p) { make_db(p, good_schema + "INSERT INTO settings VALUES('volume', 2, 5);"); }},
        {"unknown type code",
         [&](const fs::path& p) { make_db(p, good_schema + "INSERT INTO settings VALUES('volume', 9, 1);"); }},
        {"int out of range",
         [&](const fs::path& p) { make_db(p, good_schema + "INSERT INTO settings VALUES('volume', 0, 4294967296);"); }},
    };
    int n = 0;
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        errors_.clear();
        // Each case has a folder of its own, case0, case1 and so on, so its copy is always named
        // ".damaged" with no number added.
        const fs::path path = dir_.path() / ("case" + std::to_string(n++)) / "settings.db";
        fs::create_directories(path.parent_path());
        damage(path);
        // Read before the store opens, because opening moves the file away from this path.
        const std::string original = read_bytes(path);

        auto store = open(path);
        // Reading errors_[0] from an empty list would be undefined, and a fatal assertion would
        // end the whole table. Recording the failure and going on lets the remaining cases run.
        if (errors_.size() != 1u) {
            ADD_FAILURE() << "expected one error line, got " << errors_.size();
            continue;
        }
        EXPECT_NE(errors_[0].find(path.string()), std::string::npos) << errors_[0];
        EXPECT_NE(errors_[0].find("moved it aside"), std::string::npos) << errors_[0];
        EXPECT_NE(errors_[0].find("defaults"), std::string::npos) << errors_[0];
        // Compared inside EXPECT_TRUE so that a mismatch prints the short message and not
        // thousands of binary bytes.
        EXPECT_TRUE(read_bytes(path.string() + ".damaged") == original) << "moved-aside bytes differ";
        EXPECT_FALSE(store->has_key("volume"));

        // The replacement must be a full store: it saves, reads back after reopening and causes no
        // second error line.
        store->set_int("volume", 3);
        EXPECT_EQ(store->flush(), 1);
        store.reset();
        EXPECT_EQ(open(path)->get_int("volume", 0), 3);
        EXPECT_EQ(errors_.size(), 1u);
    }
}

TEST_F(SqliteStoreTest, RepeatedDamageNeverOverwritesEarlierCopies) {
    const std::vector<std::string> asides{".damaged", ".damaged.1", ".damaged.2"};
    for (std::size_t i = 0; i < asides.size(); ++i) {
        // Overwrites the healthy store the previous turn left, which was closed at the end of that
        // turn. Each turn so damages the same path again, and the copy must take the next free
        // name.
        write_bytes(path_, "junk " + std::to_string(i));
        auto store = open();
        store->set_int("after", static_cast<std::int32_t>(i));
        EXPECT_EQ(store->flush(), 1);
    }
    EXPECT_EQ(errors_.size(), asides.size());
    for (std::size_t i = 0; i < asides.size(); ++i) {
        EXPECT_EQ(read_bytes(path_.string() + asides[i]), "junk " + std::to_string(i)) << asides[i];
    }
}

TEST_F(SqliteStoreTest, ABadRowCostsOnlyItselfAndTheFileIsKeptAside) {
    // The bad row lies between good ones, so the test also shows that loading goes on past it.
    make_db(path_, "CREATE TABLE settings(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
                   "INSERT INTO settings VALUES('Levels', 0, 7);"
                   "INSERT INTO settings VALUES('coin', 0, 'lots');"
                   "INSERT INTO settings VALUES('name', 2, 'Amal');"
                   "INSERT INTO settings VALUES('Music', 1, 0.25);");
    const std::string original = read_bytes(path_);
    {
        auto store = open();
        ASSERT_EQ(errors_.size(), 1U);
        EXPECT_NE(errors_[0].find("\"coin\""), std::string::npos) << errors_[0];
        EXPECT_NE(errors_[0].find("moved it aside"), std::string::npos) << errors_[0];
        EXPECT_EQ(store->get_int("coin", -1), -1) << "the bad row reads as its default";
        EXPECT_EQ(store->get_int("Levels", 0), 7);
        EXPECT_EQ(store->get_string("name", ""), "Amal");
        EXPECT_EQ(store->get_float("Music", 0.0F), 0.25F);
        // The good rows were copied when the store opened, and they are not pending changes. A
        // player who changes nothing therefore loses nothing.
        EXPECT_EQ(store->flush(), 0) << "the good rows are already in the new file";
    }
    EXPECT_TRUE(read_bytes(path_.string() + ".damaged") == original) << "the damaged file is kept as it was";
    auto reopened = open();
    EXPECT_EQ(errors_.size(), 1U) << "the new file is whole";
    EXPECT_EQ(reopened->get_int("Levels", 0), 7);
    EXPECT_EQ(reopened->get_string("name", ""), "Amal");
    EXPECT_FALSE(reopened->has_key("coin"));
}

TEST_F(SqliteStoreTest, AFileOfALaterFormatGoesAsideWithItsValuesKept) {
    make_db(path_, "CREATE TABLE settings(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
                   "INSERT INTO settings VALUES('Levels', 0, 7);");
    // The header's write version: above 2, SQLite reads the file and will not write it.
    std::string bytes = read_bytes(path_);
    bytes[18] = 3;
    write_bytes(path_, bytes);
    {
        auto store = open();
        ASSERT_EQ(errors_.size(), 1U);
        EXPECT_NE(errors_[0].find("can read but not write"), std::string::npos) << errors_[0];
        EXPECT_NE(errors_[0].find("moved it aside"), std::string::npos) << errors_[0];
        EXPECT_EQ(store->get_int("Levels", 0), 7);
        store->set_int("coin", 300);
        // Counts "coin" alone, since "Levels" was carried into the new file on opening.
        EXPECT_EQ(store->flush(), 1) << "the game saves again";
    }
    EXPECT_TRUE(read_bytes(path_.string() + ".damaged") == bytes) << "the old file is kept as it was";
    auto reopened = open();
    EXPECT_EQ(errors_.size(), 1U) << "the new file is whole";
    EXPECT_EQ(reopened->get_int("Levels", 0), 7);
    EXPECT_EQ(reopened->get_int("coin", 0), 300);
}

TEST_F(SqliteStoreTest, WhatTheGameNeverWroteInTheFileNeverRunsAndTheFileGoesAsideWithItsValues) {
    const std::string table = "CREATE TABLE settings(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
                              "INSERT INTO settings VALUES('Levels', 0, 5);";
    // The first trigger would set "Levels" to 0 as soon as another key is saved, the second would
    // abort each insert, and the constraint would turn down 300. The view and the index do no such
    // thing, yet they too are more than the one table and send the file aside.
    const std::vector<std::pair<const char*, std::string>> cases{
        {"a trigger that rewrites progress",
         table + "CREATE TRIGGER t AFTER INSERT ON settings BEGIN "
                 "UPDATE settings SET value = 0 WHERE key = 'Levels' AND NEW.key <> 'Levels'; END;"},
        {"a trigger that refuses every save",
         table + "CREATE TRIGGER t BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'no'); END;"},
        {"a constraint the game's values break",
         "CREATE TABLE settings(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value CHECK(value < 100));"
         "INSERT INTO settings VALUES('Levels', 0, 5);"},
        {"a view beside the table", table + "CREATE VIEW v AS SELECT * FROM settings;"},
        {"an index of its own", table + "CREATE INDEX i ON settings(value);"},
    };
    int n = 0;
    for (const auto& [name, sql] : cases) {
        SCOPED_TRACE(name);
        errors_.clear();
        const fs::path path = dir_.path() / ("extra" + std::to_string(n++)) / "settings.db";
        fs::create_directories(path.parent_path());
        make_db(path, sql);
        const std::string original = read_bytes(path);
        {
            auto store = open(path);
            ASSERT_EQ(errors_.size(), 1U);
            EXPECT_NE(errors_[0].find("holds more than the game's own table"), std::string::npos) << errors_[0];
            EXPECT_NE(errors_[0].find("moved it aside"), std::string::npos) << errors_[0];
            EXPECT_EQ(store->get_int("Levels", 0), 5);
            // This save would set off either trigger and break the constraint if they were still
            // in place; 300 is above the limit of 100 on purpose. "Levels" still reading 5 after
            // the reopen shows that the first trigger did not run.
            store->set_int("coin", 300);
            EXPECT_EQ(store->flush(), 1);
        }
        EXPECT_TRUE(read_bytes(path.string() + ".damaged") == original) << "the old file is kept as it was";
        auto reopened = open(path);
        EXPECT_EQ(errors_.size(), 1U) << "the new file holds only the game's table";
        EXPECT_EQ(reopened->get_int("Levels", 0), 5);
        EXPECT_EQ(reopened->get_int("coin", 0), 300);
    }
}

// SQLite keeps its rollback journal and write-ahead log beside the database under these suffixes,
// and a directory of that name stands in the way. Here the obstacle is moved, not the database, so
// the values stay where they are.
TEST_F(SqliteStoreTest, ADirectoryWhereTheJournalGoesIsMovedAsideAndTheStoreReadsOn) {
    for (const char* suffix : {"-journal", "-wal"}) {
        SCOPED_TRACE(suffix);
        errors_.clear();
        // Clears the database and the moved directory of the previous turn, so that each suffix
        // starts from the same state.
        fs::remove_all(dir_.path());
        fs::create_directories(dir_.path());
        make_db(path_, "CREATE TABLE settings(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
                       "INSERT INTO settings VALUES('Levels', 0, 5);");
        const fs::path side = path_.string() + suffix;
        // The inner folder gives the obstacle some content; finding it later under the new name
        // shows that the directory was moved whole.
        fs::create_directories(side / "inside");
        {
            auto store = open();
            ASSERT_EQ(errors_.size(), 1U);
            EXPECT_NE(errors_[0].find("moved it aside to " + side.string() + ".damaged"), std::string::npos)
                << errors_[0];
            EXPECT_EQ(store->get_int("Levels", 0), 5) << "the store's values are read";
            store->set_int("coin", 300);
            EXPECT_EQ(store->flush(), 1) << "and it saves";
        }
        EXPECT_TRUE(fs::is_directory(side.string() + ".damaged/inside")) << "kept as it was";
        EXPECT_EQ(open()->get_int("coin", 0), 300);
        EXPECT_EQ(errors_.size(), 1U);
    }
}

TEST_F(SqliteStoreTest, AFileRemovedWhileTheGameRunsIsWrittenAnewWithEveryValue) {
    const std::vector<std::pair<const char*, std::function<void()>>> removals{
        {"the file", [this] { fs::remove(path_); }},
        {"its folder", [this] { fs::remove_all(path_.parent_path()); }},
    };
    for (const auto& [what, remove] : removals) {
        SCOPED_TRACE(what);
        errors_.clear();
        // The second case may start from whatever the first one left. If its file stayed, "Levels"
        // would already be 5, setting it would be no change and the first flush would return 0
        // instead of 1.
        fs::create_directories(path_.parent_path());
        fs::remove(path_);
        auto store = open();
        store->set_int("Levels", 5);
        ASSERT_EQ(store->flush(), 1);
        remove();
        store->set_int("coin", 300);
        // "Levels" was saved before and is not pending, but the new file has nothing in it, so it
        // is written again along with "coin".
        EXPECT_EQ(store->flush(), 2) << "every value, not only the change";
        ASSERT_EQ(errors_.size(), 1U);
        EXPECT_NE(errors_[0].find("was removed while the game ran; wrote every value to a new one"),
                  std::string::npos)
            << errors_[0];
        store.reset();
        const auto reopened = open();
        EXPECT_EQ(reopened->get_int("Levels", 0), 5);
        EXPECT_EQ(reopened->get_int("coin", 0), 300);
    }
}

TEST_F(SqliteStoreTest, AStoreRemovedWhileTheGameRunsIsMadeAnewAtEachFlushUntilOneCan) {
    fs::create_directories(path_.parent_path());
    auto store = open();
    store->set_int("Levels", 5);
    ASSERT_EQ(store->flush(), 1);
    // The folder goes, and a file stands in its place for a while: no store can be made there.
    fs::remove_all(path_.parent_path());
    // A plain file under the folder's name means the folder cannot be created again, so the flush
    // has to fail until that file is removed.
    write_bytes(path_.parent_path(), "in the way");
    store->set_int("coin", 300);
    EXPECT_EQ(store->flush(), 0);
    ASSERT_EQ(errors_.size(), 1U);
    EXPECT_NE(errors_[0].find("will retry at every flush"), std::string::npos) << errors_[0];
    fs::remove(path_.parent_path());
    store->set_int("Music", 1);
    // Counts "Levels", saved before the loss, "coin" from the failed flush and "Music", set just
    // now.
    EXPECT_EQ(store->flush(), 3) << "the retry writes every value";
    store.reset();
    const auto reopened = open();
    EXPECT_EQ(reopened->get_int("Levels", 0), 5);
    EXPECT_EQ(reopened->get_int("coin", 0), 300);
    EXPECT_EQ(reopened->get_int("Music", 0), 1);
}

// A disk that refuses to start one file: the default VFS, except that the `fail_at`-th open of a
// main database named `file_name` fails.
class SettingsStoreTestRefusingVfs {
public:
    // Copies the default VFS and replaces its name, data pointer and open function; the other
    // functions stay those of the original. The slash put before the file name makes the match
    // cover a whole path component, so "/settings.db" does not match "mysettings.db". Registering
    // with 1 makes it the default, so stores use it without being told.
    SettingsStoreTestRefusingVfs(std::string file_name, int fail_at)
        : base_(sqlite3_vfs_find(nullptr)), vfs_(*base_), file_name_("/" + std::move(file_name)), fail_at_(fail_at) {
        vfs_.zName = "settings_store_test_refusing";
        vfs_.pAppData = this;
        vfs_.xOpen = &SettingsStoreTestRefusingVfs::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~SettingsStoreTestRefusingVfs() { sqlite3_vfs_unregister(&vfs_); }
    // SQLite holds the address of vfs_, and pAppData points back to this object, so it must stay
    // where it was built. A copy would still point to the first one.
    SettingsStoreTestRefusingVfs(const SettingsStoreTestRefusingVfs&) = delete;
    SettingsStoreTestRefusingVfs& operator=(const SettingsStoreTestRefusingVfs&) = delete;

private:
    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* out_flags) {
        auto* self = static_cast<SettingsStoreTestRefusingVfs*>(vfs->pAppData);
        // Journals and temporary files come through here as well, the latter without a name, so
        // both the flag and the null check are needed before the name is compared.
        const bool ours = (flags & SQLITE_OPEN_MAIN_DB) != 0 && name != nullptr &&
                          std::string_view(name).ends_with(self->file_name_);
        // The count goes up only for matching opens, since && stops early. With fail_at_ at 2 the
        // first open passes, the second fails and later ones pass again.
        if (ours && ++self->opens_ == self->fail_at_) {
            return SQLITE_CANTOPEN;
        }
        // The original VFS gets its own structure, not the copy, whose pAppData now points to this
        // object.
        return self->base_->xOpen(self->base_, name, file, flags, out_flags);
    }

    sqlite3_vfs* base_;
    sqlite3_vfs vfs_;
    std::string file_name_;
    int fail_at_;
    int opens_ = 0;
};

TEST_F(SqliteStoreTest, ABadRowKeepsItsFileInUseWhenNoNewFileCanBeStarted) {
    make_db(path_, "CREATE TABLE settings(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
                   "INSERT INTO settings VALUES('Levels', 0, 7);"
                   "INSERT INTO settings VALUES('coin', 0, 'lots');");
    {
        // The first open reads the bad row; the second, the new file beside the one moved aside, fails.
        const SettingsStoreTestRefusingVfs refusing(path_.filename().string(), 2);
        // Declared after the VFS guard and so closed before it is unregistered; the store's
        // connections must not outlive the VFS they were opened through.
        auto store = open();
        ASSERT_EQ(errors_.size(), 1U);
        EXPECT_NE(errors_[0].find("a new file could not be started"), std::string::npos) << errors_[0];
        EXPECT_NE(errors_[0].find("stays in use"), std::string::npos) << errors_[0];
        EXPECT_EQ(store->get_int("Levels", 0), 7);
        EXPECT_EQ(store->get_int("coin", -1), -1);
        store->set_int("coin", 300);
        EXPECT_EQ(store->flush(), 1);
    }
    // With no new file to go to, the original has to be back under its own name, and no copy may
    // remain. The save of "coin" then replaces the bad row in that same file.
    EXPECT_FALSE(fs::exists(path_.string() + ".damaged")) << "the file came back";
    auto reopened = open();
    EXPECT_EQ(reopened->get_int("Levels", 0), 7) << "nothing was lost";
    EXPECT_EQ(reopened->get_int("coin", -1), 300);
}

// A link leading out of the store's folder gives an empty store that does not save. Setting a
// value and flushing is what gives the unchanged target its meaning: even an attempt to write must
// not reach it.
TEST_F(SqliteStoreTest, AStoreLinkedOutOfItsFolderIsRefused) {
    const fs::path outside = dir_.path() / "elsewhere" / "other.db";
    fs::create_directories(outside.parent_path());
    make_db(outside, "CREATE TABLE settings(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
                     "INSERT INTO settings VALUES('Levels', 0, 3);");
    const std::string original = read_bytes(outside);
    const fs::path folder = dir_.path() / "data";
    fs::create_directories(folder);
    fs::create_symlink(outside, folder / "settings.db");
    {
        auto store = open(folder / "settings.db");
        ASSERT_EQ(errors_.size(), 1U);
        EXPECT_NE(errors_[0].find("symbolic link"), std::string::npos) << errors_[0];
        EXPECT_NE(errors_[0].find("not saving"), std::string::npos) << errors_[0];
        EXPECT_FALSE(store->has_key("Levels"));
        store->set_int("Levels", 9);
        store->flush();
    }
    EXPECT_TRUE(fs::is_symlink(folder / "settings.db")) << "the link is left alone";
    EXPECT_TRUE(read_bytes(outside) == original) << "and so is its target";

    // A link that stays inside the folder is only another name for a file of the folder.
    errors_.clear();
    fs::rename(outside, folder / "real.db");
    fs::remove(folder / "settings.db");
    // A relative target is resolved from the folder of the link, not from the working folder, so
    // this leads to the real.db beside it.
    fs::create_symlink("real.db", folder / "settings.db");
    EXPECT_EQ(open(folder / "settings.db")->get_int("Levels", 0), 3);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}


namespace {
// A link at `store` that leads out of its folder to where nothing is yet.
struct OutsideLink {
    const char* name;
    std::function<fs::path(const fs::path& store, const fs::path& outside)> plant;  // gives where it leads
};

// Ways to lead out of the folder when the target does not exist, so the store cannot simply ask
// the file system for the final file. Each entry plants a link and gives the path that must still
// be missing afterwards.
const OutsideLink outside_links[] = {
    {"to a file not yet made",
     [](const fs::path& store, const fs::path& outside) {
         fs::create_symlink(outside / "new.db", store);
         return outside / "new.db";
     }},
    {"to a file not yet made, by a relative path",
     [](const fs::path& store, const fs::path& outside) {
         // Resolved from the store's folder: with data1 and elsewhere1 the link reads
         // ../elsewhere1/new.db, so its text has to be joined to the right folder before it shows
         // that it leads out.
         fs::create_symlink(fs::path("..") / outside.filename() / "new.db", store);
         return outside / "new.db";
     }},
    {"to a link of the folder that leads out",
     [](const fs::path& store, const fs::path& outside) {
         // The store's own link stays inside the folder and only the second one leaves it, so
         // looking at the first step alone would accept it.
         fs::create_symlink(outside / "new.db", store.parent_path() / "hop.db");
         fs::create_symlink("hop.db", store);
         return outside / "new.db";
     }},
    {"into a folder not yet made",
     [](const fs::path& store, const fs::path& outside) {
         fs::create_symlink(outside / "later" / "new.db", store);
         // Gives the folder and not the file, so the test also notices if only the missing parent
         // folder was created outside.
         return outside / "later";
     }},
};

// The process's working folder, for as long as the guard lives.
class WorkingFolder {
public:
    // The old folder is stored by the initialiser before the body changes it; old_ is what the
    // destructor goes back to.
    explicit WorkingFolder(const fs::path& folder) : old_(fs::current_path()) { fs::current_path(folder); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    ~WorkingFolder() {
        // The overload with an error code reports failure without throwing, and an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        fs::current_path(old_, ec);
    }

private:
    fs::path old_;
};
}  // namespace

TEST_F(SqliteStoreTest, ALinkOutOfItsFolderToNothingYetIsRefusedAndNothingIsMadeThere) {
    int n = 0;
    for (const OutsideLink& link : outside_links) {
        SCOPED_TRACE(link.name);
        errors_.clear();
        const fs::path folder = dir_.path() / ("data" + std::to_string(n));
        const fs::path outside = dir_.path() / ("elsewhere" + std::to_string(n++));
        fs::create_directories(folder);
        fs::create_directories(outside);
        const fs::path store_path = folder / "settings.db";
        const fs::path target = link.plant(store_path, outside);
        {
            auto store = open(store_path);
            ASSERT_EQ(errors_.size(), 1U) << ::testing::PrintToString(errors_);
            EXPECT_NE(errors_[0].find("symbolic link to " + target.string()), std::string::npos) << errors_[0];
            EXPECT_NE(errors_[0].find("not saving"), std::string::npos) << errors_[0];
            store->set_int("Levels", 9);
            EXPECT_EQ(store->flush(), 0);
            EXPECT_FALSE(store->all_saved());
        }
        // Looks at the path itself without following links, so anything created under that name
        // would be noticed, even a link that leads nowhere.
        EXPECT_FALSE(fs::exists(fs::symlink_status(target))) << "made outside the folder";
        EXPECT_TRUE(fs::is_symlink(store_path)) << "the link is left alone";
    }
}

TEST_F(SqliteStoreTest, ALinkPlantedWhileTheGameRunsIsRefusedAtTheNextFlush) {
    const fs::path outside = dir_.path() / "elsewhere";
    fs::create_directories(outside);
    const fs::path store_path = dir_.path() / "data" / "settings.db";
    // The file gone and a link to nothing yet put in its place, or the store's own file taken out
    // of the folder and a link to it left behind.
    const std::vector<std::pair<std::string, std::function<void()>>> plants{
        {"to nothing yet",
         [&] {
             fs::remove(store_path);
             fs::create_symlink(outside / "new.db", store_path);
         }},
        {"to the store moved out",
         [&] {
             // The rename keeps the same file, so a connection opened earlier would still reach it
             // at its new place outside. The unchanged bytes checked below show that the flush did
             // not write through it.
             fs::rename(store_path, outside / "moved.db");
             fs::create_symlink(outside / "moved.db", store_path);
         }},
    };
    for (const auto& [name, plant] : plants) {
        SCOPED_TRACE(name);
        errors_.clear();
        // Removes the link planted by the previous case, not its target. Otherwise the store would
        // be refused on opening, before the part under test is reached.
        fs::remove(store_path);
        auto store = open(store_path);
        store->set_int("Levels", 1);
        ASSERT_EQ(store->flush(), 1);
        ASSERT_TRUE(errors_.empty()) << errors_.front();
        plant();
        // The file exists only in the second case. Its bytes are taken after the move and before
        // the flush that must be refused.
        const std::string moved = fs::exists(outside / "moved.db") ? read_bytes(outside / "moved.db") : "";
        store->set_int("Levels", 2);
        EXPECT_EQ(store->flush(), 0);
        EXPECT_FALSE(store->all_saved()) << "a win now would be told as lost";
        ASSERT_EQ(errors_.size(), 1U) << ::testing::PrintToString(errors_);
        EXPECT_NE(errors_[0].find("symbolic link"), std::string::npos) << errors_[0];
        EXPECT_EQ(store->flush(), 0);
        EXPECT_EQ(errors_.size(), 1U) << "said once, not at every flush";
        EXPECT_FALSE(fs::exists(outside / "new.db")) << "made outside the folder";
        EXPECT_TRUE(!fs::exists(outside / "moved.db") || read_bytes(outside / "moved.db") == moved)
            << "written outside the folder";
        store.reset();
        std::error_code ec;
        fs::remove(outside / "moved.db", ec);
    }
}

// A name SQLite would read as a URI ("file:" first, a query after "?") still names a folder.
TEST_F(SqliteStoreTest, APathThatReadsLikeAUriIsAPath) {
    // The paths below are relative, since a name must begin with "file:" to look like a URI. The
    // working folder is restored when the test body ends, before the fixture's temporary folder is
    // destroyed.
    const WorkingFolder here(dir_.path());
    for (const std::string folder : {"file:a", "file:b?mode=memory", "file:c?vfs=nonesuch"}) {
        SCOPED_TRACE(folder);
        // Position 5 is the first character after "file:", so the three names give the folders
        // "a", "b" and "c". They must exist, so that a store misreading the name could put a file
        // there and be caught by the emptiness check.
        fs::create_directories(folder.substr(5, 1));  // where a URI would have put it
        const std::string path = folder + "/settings.db";
        {
            auto store = open(path);
            store->set_int("Levels", 4);
            EXPECT_EQ(store->flush(), 1);
        }
        EXPECT_TRUE(fs::is_regular_file(fs::path(path))) << "not written where it was named";
        EXPECT_TRUE(fs::is_empty(folder.substr(5, 1))) << "written where a URI points";
        EXPECT_EQ(open(path)->get_int("Levels", 0), 4);
        EXPECT_TRUE(errors_.empty()) << errors_.front();
    }
}

// A row can fit its own type code and still not be what its key holds: the game reads "coin" as a
// whole number, so a float "coin" would read as the default, the player's coins gone unsaid.
TEST_F(SqliteStoreTest, ARowOfAnotherTypeThanItsKeyIsARowOfTheWrongType) {
    make_db(path_, "CREATE TABLE settings(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
                   "INSERT INTO settings VALUES('coin', 1, 3000.0);"
                   "INSERT INTO settings VALUES('consent_status', 2, 'obtained');"
                   "INSERT INTO settings VALUES('Music', 0, 1);"
                   "INSERT INTO settings VALUES('Levels', 0, 7);"
                   "INSERT INTO settings VALUES('name', 2, 'Amal');"
                   "INSERT INTO settings VALUES('undeclared', 1, 0.5);");
    const std::string original = read_bytes(path_);
    // States which type each key must hold. By this table "coin" is stored as a float instead of
    // an int, "consent_status" as text instead of an int and "Music" as an int instead of a float,
    // although each row is sound by its own type code. "undeclared" is left out on purpose.
    const KeyTypes types{{"coin", setting_type<std::int32_t>},
                         {"consent_status", setting_type<std::int32_t>},
                         {"Music", setting_type<float>},
                         {"Levels", setting_type<std::int32_t>},
                         {"name", setting_type<std::string>}};
    const auto store =
        make_sqlite_store(path_.string(), [this](const std::string& line) { errors_.push_back(line); }, types);
    ASSERT_EQ(errors_.size(), 1U) << ::testing::PrintToString(errors_);
    // The message gives the number of rejected rows and names each key, so the two good rows and
    // the undeclared one must not appear in it.
    EXPECT_NE(errors_[0].find(R"(3 row(s) of the wrong type ("coin", "consent_status", "Music"))"),
              std::string::npos)
        << errors_[0];
    EXPECT_NE(errors_[0].find("moved it aside"), std::string::npos) << errors_[0];
    for (const char* key : {"coin", "consent_status", "Music"}) {
        EXPECT_FALSE(store->has_key(key)) << key << " reads as its default";
    }
    EXPECT_EQ(store->get_int("Levels", 0), 7);
    EXPECT_EQ(store->get_string("name", ""), "Amal");
    EXPECT_EQ(store->get_float("undeclared", 0.0F), 0.5F) << "a key of no stated type keeps what it holds";
    EXPECT_TRUE(read_bytes(path_.string() + ".damaged") == original) << "the file is kept as it was";
}

}  // namespace engine::settings_store_test
