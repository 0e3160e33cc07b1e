/*
 * Each write goes to the store first and is logged only when the store's call returns true, so the
 * event log shows exactly the calls the store answered that way.
 */
#include "engine/core/settings.h"

namespace engine {

void Settings::set_int(std::string_view key, std::int32_t value) {
    if (store_->set_int(key, value)) {
        log_.emit("setting", Json{{"key", key}, {"type", "int"}, {"value", value}});
    }
}

void Settings::set_float(std::string_view key, float value) {
    if (store_->set_float(key, value)) {
        log_.emit("setting", Json{{"key", key}, {"type", "float"}, {"value", value}});
    }
}

void Settings::set_string(std::string_view key, std::string_view value) {
    if (store_->set_string(key, value)) {
        log_.emit("setting", Json{{"key", key}, {"type", "string"}, {"value", value}});
    }
}

bool Settings::flush() {
    if (const int written = store_->flush(); written > 0) {
        log_.emit("settings_flushed", Json{{"keys", written}});
    }
    // Asked even when nothing was written just now: the answer covers earlier writes too.
    return store_->all_saved();
}

}  // namespace engine
