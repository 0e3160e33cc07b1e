// The settings store opening a file of any bytes in its place: opened, read, written and flushed,
// then opened again. Whatever the file held, a flush that reported nothing must be there on the
// next open, read back unchanged and without an error line: a player's saved state is never lost
// to what was in the file before.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/settings/settings_store.h"
#include "broken.h"
#include "common/temp_dir.h"

namespace {

// Keys of each type the game keeps, and one nobody wrote.
constexpr std::array<std::string_view, 6> store_keys{"Levels", "coin", "name", "Sound", "ControlMode", "absent"};

fixtures::TempDir& store_dir() {
    static fixtures::TempDir dir("settings-store");
    return dir;
}

void read_every_key(const engine::SettingsStore& store) {
    for (const auto key : store_keys) {
        (void)store.get(key);
        (void)store.has_key(key);
        (void)store.get_int(key, -1);
        (void)store.get_float(key, -1.0F);
        (void)store.get_string(key, "fallback");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fixtures::TempDir& dir = store_dir();
    // What the last input left (a file moved aside, a journal) is no part of this one.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        std::filesystem::remove_all(entry.path());
    }
    const std::string path = dir.write("settings.db", {reinterpret_cast<const char*>(data), size}).string();

    std::vector<std::string> errors;
    const auto collect = [&errors](const std::string& line) { errors.push_back(line); };
    bool saved = false;
    {
        const auto store = engine::make_sqlite_store(path, collect);
        read_every_key(*store);
        store->set_int("Levels", 7);
        store->set_float("Sound", 0.25F);
        store->set_string("name", std::string("Bus\0driver", 10));
        store->set_string("coin", "not a number");
        const std::size_t errors_before_flush = errors.size();
        saved = store->flush() > 0;
        if (saved != (errors.size() == errors_before_flush)) {
            fuzz::broken("a flush that wrote nothing must say why, and only then");
        }
    }
    const std::size_t errors_before_reopen = errors.size();
    const auto reopened = engine::make_sqlite_store(path, collect);
    read_every_key(*reopened);
    if (!saved) {
        return 0;  // a store that said it could not save owes nothing on the next open
    }
    if (errors.size() != errors_before_reopen) {
        fuzz::broken("the store just flushed does not open cleanly: " + errors.back());
    }
    if (reopened->get_int("Levels", 0) != 7 || reopened->get_float("Sound", 0.0F) != 0.25F ||
        reopened->get_string("name", "") != std::string("Bus\0driver", 10) ||
        reopened->get_string("coin", "") != "not a number") {
        fuzz::broken("a flushed value did not come back");
    }
    return 0;
}
