#pragma once
// The icons the game draws itself, by name: there are no picture files, so each is drawn by the
// renderer from its name, and scene data names them in an Image's `icon`.

#include <algorithm>
#include <array>
#include <string_view>

namespace engine::ui {

inline constexpr std::array<std::string_view, 36> icon_names{
    "coin",   "lock",     "pause",          "play",       "gear",       "garage",    "profile",    "arrow",
    "home",   "restart",  "close",          "check",      "star",       "sound",     "music",      "exit",
    "shield", "ad",       "bus",            "bus_stop",   "left",       "right",     "pedal_gas",  "pedal_brake",
    "horn",   "camera",   "steering_wheel", "tilt",       "buttons",    "globe",     "games",      "toll",
    "seat_belt", "flag",  "clock",          "paint",
};

[[nodiscard]] inline bool is_icon(std::string_view name) {
    return std::find(icon_names.begin(), icon_names.end(), name) != icon_names.end();
}

}  // namespace engine::ui
