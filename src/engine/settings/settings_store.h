#pragma once
// The persistent key-value store that holds every saved value of the game. Writes are visible at
// once; they reach the disk only on flush(), which the runner calls on pause, background and quit.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

using SettingValue = std::variant<std::int32_t, float, std::string>;

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // A read of a key that is absent, or that holds another type, returns the default.
    [[nodiscard]] virtual std::int32_t get_int(std::string_view key, std::int32_t fallback) const = 0;
    [[nodiscard]] virtual float get_float(std::string_view key, float fallback) const = 0;
    [[nodiscard]] virtual std::string get_string(std::string_view key, std::string_view fallback) const = 0;
    [[nodiscard]] virtual bool has_key(std::string_view key) const = 0;
    // The raw value, whatever its type; empty when absent. For the console and tests.
    [[nodiscard]] virtual std::optional<SettingValue> get(std::string_view key) const = 0;

    // Each returns whether the stored value changed; an unchanged write is not buffered, so a
    // caller that writes the same value every frame costs no disk work.
    virtual bool set_int(std::string_view key, std::int32_t value) = 0;
    virtual bool set_float(std::string_view key, float value) = 0;
    virtual bool set_string(std::string_view key, std::string_view value) = 0;

    // Writes every buffered change in one go; returns how many keys it wrote (0 costs nothing).
    virtual int flush() = 0;
    // True when no change waits for a flush: after one, whether every value written is on disk
    // (a store that cannot save, or a flush that failed, keeps them waiting).
    [[nodiscard]] virtual bool all_saved() const = 0;
};

// Receives the store's own error lines (a damaged file moved aside, a failed flush).
using StoreErrorSink = std::function<void(const std::string&)>;

// A value's type, as its alternative's place in SettingValue: what the store's file keeps beside it.
template <class T>
inline constexpr std::size_t setting_type = std::is_same_v<T, std::int32_t> ? 0 : std::is_same_v<T, float> ? 1 : 2;
static_assert(std::is_same_v<std::variant_alternative_t<setting_type<float>, SettingValue>, float> &&
              std::is_same_v<std::variant_alternative_t<setting_type<std::string>, SettingValue>, std::string>);
// The type every key the program reads is kept as. A row of one of these keys that holds another
// type would read as its reader's default without a word, so it counts as a row of the wrong type.
using KeyTypes = std::map<std::string, std::size_t, std::less<>>;

[[nodiscard]] std::unique_ptr<SettingsStore> make_memory_store();
// Opens (or creates) the SQLite file at `path`. A file that cannot be read as a store (or a
// directory or anything else in its place) is renamed beside itself (never deleted), an error line
// goes to `errors`, and the store starts empty. A store that cannot be written (a read-only file
// or folder, a lock, a full disk) says so in one line, not at every flush.
// A row of a key in `key_types` that holds another type is one of the wrong type too.
[[nodiscard]] std::unique_ptr<SettingsStore> make_sqlite_store(const std::string& path, StoreErrorSink errors,
                                                              KeyTypes key_types = {});
// The files SQLite keeps beside a store, named by these suffixes to its path: whatever removes,
// moves or guards the store deals with them too.
inline constexpr std::array<const char*, 3> sqlite_side_files{"-journal", "-wal", "-shm"};

}  // namespace engine
