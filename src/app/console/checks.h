#pragma once
// Judging what `expect` and `until` ask of the world, and saying what was found when it does not
// hold: the two halves of a FAIL line.

#include <string>

#include "app/console/commands.h"
#include "engine/core/value.h"

namespace engine {
class World;
}

namespace app::console {

struct Verdict {
    bool holds = true;
    std::string expected;  // "GamePlay.coin = 1000"
    std::string found;     // "0"
    // The target names something that does not exist at all (an unknown type or field): no
    // number of frames will make it hold, so an `until` stops at once.
    bool hopeless = false;
};

// A line that could not do what it says: why, in the two halves of its FAIL line.
[[nodiscard]] inline Verdict refused(std::string expected, std::string found) {
    return Verdict{false, std::move(expected), std::move(found), false};
}

[[nodiscard]] Verdict evaluate(const Expectation& expectation, engine::World& world);

// Numbers compare within this much; an int and a float compare by value.
inline constexpr double number_tolerance = 1e-4;
[[nodiscard]] bool matches(const engine::Value& found, const Literal& expected);

}  // namespace app::console
