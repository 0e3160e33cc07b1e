/*
 * Answers every read from values_, while pending_ collects what still has to be written. The three
 * setters wrap their value in a SettingValue and meet in store, the one place where a change is
 * told from a repeat. Emptying pending_ after a flush therefore leaves reads as they were.
 */
#include "engine/settings/buffered_store.h"

#include <bit>
#include <utility>

namespace engine {

bool same_setting(const SettingValue& a, const SettingValue& b) {
    // Int 1 and float 1 count as different, and std::get below would throw on another type.
    if (a.index() != b.index()) {
        return false;
    }
    if (const auto* fa = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

namespace {

// Null means either no such key or a value of another type, so get_int can return its fallback
// although has_key is true.
template <typename T>
const T* find_as(const SettingMap& values, std::string_view key) {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

// The search needs no std::string; one is built only for a new key.
void put(SettingMap& values, std::string_view key, const SettingValue& value) {
    if (const auto it = values.find(key); it != values.end()) {
        it->second = value;
    } else {
        values.emplace(std::string(key), value);
    }
}

}  // namespace

std::int32_t BufferedStore::get_int(std::string_view key, std::int32_t fallback) const {
    const auto* found = find_as<std::int32_t>(values_, key);
    return found ? *found : fallback;
}

float BufferedStore::get_float(std::string_view key, float fallback) const {
    const auto* found = find_as<float>(values_, key);
    return found ? *found : fallback;
}

std::string BufferedStore::get_string(std::string_view key, std::string_view fallback) const {
    const auto* found = find_as<std::string>(values_, key);
    return found ? *found : std::string(fallback);
}

bool BufferedStore::has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<SettingValue> BufferedStore::get(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return std::nullopt;
    }
    return it->second;
}

bool BufferedStore::set_int(std::string_view key, std::int32_t value) {
    return store(key, SettingValue(std::in_place_type<std::int32_t>, value));
}

bool BufferedStore::set_float(std::string_view key, float value) {
    return store(key, SettingValue(std::in_place_type<float>, value));
}

bool BufferedStore::set_string(std::string_view key, std::string_view value) {
    // The string's constructor from a string_view is explicit, so the type has to be named.
    return store(key, SettingValue(std::in_place_type<std::string>, value));
}

// Setting 5 and then 6 before a flush leaves one pending entry, 6.
bool BufferedStore::store(std::string_view key, const SettingValue& value) {
    if (const auto it = values_.find(key); it != values_.end() && same_setting(it->second, value)) {
        return false;
    }
    put(pending_, key, value);
    put(values_, key, value);
    return true;
}

}  // namespace engine
