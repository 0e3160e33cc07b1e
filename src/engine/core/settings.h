#pragma once
// What components use to read and write the settings store: the store itself, with every change
// and every flush written to the event log.

#include <string>
#include <string_view>

#include "engine/core/event_log.h"
#include "engine/settings/settings_store.h"

namespace engine {

class Settings {
public:
    Settings(SettingsStore& store, EventLog& log) : store_(&store), log_(log) {}

    [[nodiscard]] std::int32_t get_int(std::string_view key, std::int32_t fallback) const { return store_->get_int(key, fallback); }
    [[nodiscard]] float get_float(std::string_view key, float fallback) const { return store_->get_float(key, fallback); }
    [[nodiscard]] std::string get_string(std::string_view key, std::string_view fallback) const {
        return store_->get_string(key, fallback);
    }
    [[nodiscard]] bool has_key(std::string_view key) const { return store_->has_key(key); }
    [[nodiscard]] std::optional<SettingValue> get(std::string_view key) const { return store_->get(key); }

    void set_int(std::string_view key, std::int32_t value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);
    // True when every value written is on disk afterwards.
    bool flush();

    [[nodiscard]] SettingsStore& store() const { return *store_; }

private:
    SettingsStore* store_;
    EventLog& log_;
};

}  // namespace engine
