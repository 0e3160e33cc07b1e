#pragma once
// What a thing of the world is, said by the scene data rather than by its name: a renderer makes
// its shape from the kind, the size and the colour, and shows its label where a player reads one
// (a landmark, a stop). Weather says what the sky does while its object is shown: rain, a
// lightning's flash, fog.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace engine {

inline constexpr std::array<std::string_view, 14> look_kinds{
    "road",  "route_arrows", "parking", "check_point", "stop",     "landmark", "toll",
    "figure", "passenger",   "bus",     "building",    "tree",     "barrier",  "sign",
};

[[nodiscard]] inline bool is_look_kind(std::string_view kind) {
    return std::find(look_kinds.begin(), look_kinds.end(), kind) != look_kinds.end();
}

class Look : public Component {
public:
    static constexpr const char* type_name = "Look";
    static void describe(TypeBuilder<Look>& t);

    std::string kind = "building";  // one of look_kinds
    Vec3 size{1.0F, 1.0F, 1.0F};
    Color color;
    std::string label;
};

class Weather : public Component {
public:
    static constexpr const char* type_name = "Weather";
    static void describe(TypeBuilder<Weather>& t);

    float rain = 0.0F;
    bool flash = false;
    float fog = 0.0F;
};

}  // namespace engine
