#pragma once
// The in-memory half shared by every store: reads come from the map, and each real change is also
// remembered as pending until a subclass has written it out.

#include <map>
#include <string>
#include <string_view>

#include "engine/settings/settings_store.h"

namespace engine {

using SettingMap = std::map<std::string, SettingValue, std::less<>>;

// Floats compare by bit pattern, so -0 differs from 0 and a NaN written every frame is unchanged.
[[nodiscard]] bool same_setting(const SettingValue& a, const SettingValue& b);

class BufferedStore : public SettingsStore {
public:
    [[nodiscard]] std::int32_t get_int(std::string_view key, std::int32_t fallback) const override;
    [[nodiscard]] float get_float(std::string_view key, float fallback) const override;
    [[nodiscard]] std::string get_string(std::string_view key, std::string_view fallback) const override;
    [[nodiscard]] bool has_key(std::string_view key) const override;
    [[nodiscard]] std::optional<SettingValue> get(std::string_view key) const override;

    bool set_int(std::string_view key, std::int32_t value) override;
    bool set_float(std::string_view key, float value) override;
    bool set_string(std::string_view key, std::string_view value) override;
    [[nodiscard]] bool all_saved() const override { return pending_.empty(); }

protected:
    // Loaded values are what the disk already holds, so they are not pending.
    void adopt(SettingMap loaded) { values_ = std::move(loaded); }
    [[nodiscard]] const SettingMap& pending() const { return pending_; }
    void clear_pending() { pending_.clear(); }
    // Every value waits for the next flush, as if none had ever been written (a file lost).
    void all_pending() { pending_ = values_; }

private:
    bool store(std::string_view key, const SettingValue& value);

    SettingMap values_;
    SettingMap pending_;
};

}  // namespace engine
