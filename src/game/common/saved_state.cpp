/*
 * Builds the list that tells the store which type each saved key is kept as. Named keys take it
 * from their declaration; the numbered and accessory keys are integers.
 */
#include "game/common/saved_state.h"

#include <initializer_list>
#include <type_traits>

namespace game::saved {

namespace {

// A key's type as the store keeps it; the game names string keys by views of its own text.
template <class T>
constexpr std::size_t kept_as =
    engine::setting_type<std::conditional_t<std::is_same_v<T, std::string_view>, std::string, T>>;

// K matches both Key and ReaderDefault, so T comes from the key's own declaration and can't drift
// from its readers.
template <template <class> class K, class T>
void add(engine::KeyTypes& types, const K<T>& key) {
    types.emplace(key.name, kept_as<T>);
}

}  // namespace

engine::KeyTypes key_types() {
    engine::KeyTypes types;
    add(types, Levels);
    // Covers coin_in_menu as well, which has the same name and type.
    add(types, coin);
    add(types, name);
    add(types, one);
    add(types, profile_selector);
    add(types, Sound);
    add(types, Music);
    add(types, ControlMode);
    add(types, SubtitleSize);
    add(types, Language);
    add(types, PaintOnce);
    add(types, Paint);
    add(types, colour);
    add(types, hoods);
    add(types, grills);
    for (int n = 1; n <= 5; ++n) {  // the bus offers
        types.emplace(car(n), kept_as<std::int32_t>);
    }
    for (int n = 0; n <= 3; ++n) {  // the paints
        types.emplace(colour_bought(n), kept_as<std::int32_t>);
    }
    using Records = std::span<const std::string_view>;
    // The arrays differ in length; spans give the loop one element type.
    for (const Records records : {Records(hood_records), Records(grill_records), Records(steel_frame_records),
                                  Records(monument_records), Records(headlight_records),
                                  Records(interior_light_records)}) {
        for (const std::string_view key : records) {
            // A shared key such as "head3" comes up twice, both times as an integer.
            types.emplace(key, kept_as<std::int32_t>);
        }
    }
    return types;
}

}  // namespace game::saved
