#pragma once
// The garage's paint colours, which the garage sells and every level's bus is painted in: one
// table, so the bus on the road is the colour the player paid for.

#include <array>
#include <string_view>

#include "engine/core/math.h"

namespace game {

// A paint colour: its button's name, the key that records its purchase and its value.
struct PaintColour {
    std::string_view name;
    int index;  // the colour's record key ("colour" + index) and lock image
    engine::Color value;
    std::string_view purchase_log;  // written when bought; empty: nothing
};

inline constexpr std::array<PaintColour, 4> bus_paints{{
    {"red", 0, {1.0F, 0.0F, 0.0F, 1.0F}, "purchasered"},
    {"blue", 1, {0.0F, 0.0F, 1.0F, 1.0F}, "purchasedblue"},
    {"green", 2, {0.0F, 1.0F, 0.0F, 1.0F}, ""},
    {"orange", 3, {1.0F, 235.0F / 255.0F, 4.0F / 255.0F, 1.0F}, ""},
}};

// The bus offers, numbered 1 to bus_count as the garage stores them under "Paint".
inline constexpr int bus_count = 5;

}  // namespace game
