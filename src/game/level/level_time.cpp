/*
 * Adds the clock's step to a running total while the driving screen is active, then writes the
 * total to the label on every update, counting or not. The total starts at zero and is never reset
 * here.
 */
#include "game/level/level_time.h"

#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace game {

void LevelTime::describe(engine::TypeBuilder<LevelTime>& t) {
    t.field("driving", &LevelTime::driving)
        .about("the level's driving screen: the time taken counts while it is shown")
        .field("shown", &LevelTime::shown)
        .about("the label the time taken is written on (the win panel's)");
}

// Negative input counts as zero and fractions are dropped: 3725.9 gives 3725, so 1 hour, 62 % 60 =
// 2 minutes and 5 seconds.
std::string time_taken_text(double seconds) {
    const auto whole = static_cast<std::int64_t>(std::floor(std::max(seconds, 0.0)));
    const std::int64_t hours = whole / 3600;
    const std::int64_t minutes = whole / 60 % 60;
    const std::int64_t rest = whole % 60;
    return hours > 0 ? fmt::format("Time {}:{:02}:{:02}", hours, minutes, rest) : fmt::format("Time {}:{:02}", minutes, rest);
}

void LevelTime::update() {
    const engine::SceneObject* screen = driving.get();
    // A hidden parent stops the count too; with no screen set the total stays as it is.
    if (screen != nullptr && screen->active_in_hierarchy()) {
        seconds_ += world().clock().delta_time();
    }
    if (engine::Text* label = shown.get()) {
        label->show(time_taken_text(seconds_));
    }
}

}  // namespace game
