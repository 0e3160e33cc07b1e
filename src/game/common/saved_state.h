#pragma once
// Every key of the saved state, with its type and the default its readers pass. The rest of the
// game names keys only through these; a second spelling of a key is a bug waiting to happen.
//
// Integer flags are 1 for set and 0 (the default) for not set. Keys without a fixed default
// (`ReaderDefault`) are read with a value the reader supplies: the level's current coin balance,
// a slider's current value.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/settings.h"

namespace game::saved {

template <class T>
struct Key {
    std::string_view name;
    T fallback;
};

template <class T>
struct ReaderDefault {
    std::string_view name;
};

// ---- progress, profile and settings -------------------------------------------------------------
// Levels beyond the first that are playable; written by a win.
inline constexpr Key<std::int32_t> Levels{"Levels", 0};
// The coin balance earned by playing. The menu reads it with 0, a level with its current balance.
inline constexpr Key<std::int32_t> coin_in_menu{"coin", 0};
inline constexpr ReaderDefault<std::int32_t> coin{"coin"};
inline constexpr Key<std::string_view> name{"name", "Player"};
// First-run marker: 0 shows the player panel.
inline constexpr Key<std::int32_t> one{"one", 0};
// The chosen avatar; read only after a presence test.
inline constexpr ReaderDefault<std::int32_t> profile_selector{"profile_selector"};
inline constexpr ReaderDefault<float> Sound{"Sound"};
inline constexpr ReaderDefault<float> Music{"Music"};
// The driving control the player chose ("steering_wheel", "buttons" or "tilt"); every level starts
// with it. Absent until the first launch's choice.
inline constexpr Key<std::string_view> ControlMode{"ControlMode", ""};
// The size of the subtitles ("small", "medium" or "large").
inline constexpr Key<std::string_view> SubtitleSize{"SubtitleSize", "medium"};
// The language the screens are shown in ("en" or "ar"); English until the player picks another.
inline constexpr Key<std::string_view> Language{"Language", "en"};

// ---- garage -------------------------------------------------------------------------------------
inline constexpr Key<std::int32_t> PaintOnce{"PaintOnce", 0};
inline constexpr Key<std::int32_t> Paint{"Paint", 0};
// The garage pays from "coin", the balance the levels fill: nothing ever funded a garage balance
// of its own ("coins"), so no bus could have been bought from it.
inline constexpr Key<std::int32_t> colour{"colour", 0};
inline constexpr Key<std::int32_t> hoods{"hoods", 0};
inline constexpr Key<std::int32_t> grills{"grills", 0};
// Owned flag of bus offer n (1 to 5): "car1" ... "car5".
[[nodiscard]] inline std::string car(int n) { return "car" + std::to_string(n); }
// Paint bought: "colour0" red, "colour1" blue, "colour2" green, "colour3" orange.
[[nodiscard]] inline std::string colour_bought(int n) { return "colour" + std::to_string(n); }
// Accessory parts bought, one key per variant in button order. Some variants share a key:
// headlight frames 3 and 4 both record "head3", interior light 4 records "ilights0".
inline constexpr std::string_view hood_records[] = {"hood0", "hood1", "hood2", "hood3"};
inline constexpr std::string_view grill_records[] = {"grill0", "grill1", "grill2"};
inline constexpr std::string_view steel_frame_records[] = {"steelf0", "steelf1", "steelf2"};
inline constexpr std::string_view monument_records[] = {"monmnt0", "monmnt1", "monmnt2", "monmnt3"};
inline constexpr std::string_view headlight_records[] = {"head0", "head1", "head3", "head3"};
inline constexpr std::string_view interior_light_records[] = {"ilights0", "ilights1", "ilights2", "ilights0",
                                                              "ilights3", "ilights4", "ilights5", "ilights6"};

// Every key above with the type it is kept as, for the store to hold each row to it: a row of
// another type (a float "coin") would otherwise read as its reader's default without a word.
[[nodiscard]] engine::KeyTypes key_types();

// ---- reading and writing --------------------------------------------------------------------------
[[nodiscard]] inline std::int32_t read(const engine::Settings& s, const Key<std::int32_t>& k) {
    return s.get_int(k.name, k.fallback);
}
[[nodiscard]] inline std::string read(const engine::Settings& s, const Key<std::string_view>& k) {
    return s.get_string(k.name, k.fallback);
}
[[nodiscard]] inline std::int32_t read(const engine::Settings& s, const ReaderDefault<std::int32_t>& k,
                                       std::int32_t fallback) {
    return s.get_int(k.name, fallback);
}
[[nodiscard]] inline float read(const engine::Settings& s, const ReaderDefault<float>& k, float fallback) {
    return s.get_float(k.name, fallback);
}
template <class K>
[[nodiscard]] bool has(const engine::Settings& s, const K& k) {
    return s.has_key(k.name);
}
inline void write(engine::Settings& s, const Key<std::int32_t>& k, std::int32_t value) { s.set_int(k.name, value); }
inline void write(engine::Settings& s, const ReaderDefault<std::int32_t>& k, std::int32_t value) {
    s.set_int(k.name, value);
}
inline void write(engine::Settings& s, const ReaderDefault<float>& k, float value) { s.set_float(k.name, value); }
inline void write(engine::Settings& s, const Key<std::string_view>& k, std::string_view value) {
    s.set_string(k.name, value);
}

}  // namespace game::saved
