/*
 * Turns the game time since the component was last enabled into a share of the duration and
 * stretches the bar to it, once on enabling and again on each update.
 */
#include "game/level/loading_progress.h"

#include <algorithm>

#include "engine/core/world.h"

namespace game {

void LoadingProgress::describe(engine::TypeBuilder<LoadingProgress>& t) {
    t.field("fill", &LoadingProgress::fill)
        .about("the bar's fill, stretched from its left anchor to the share of the wait that is done")
        .field("duration", &LoadingProgress::duration)
        .range(0.0, 600.0)
        .about("how long the screen waits, from shown to full", "s");
}

float LoadingProgress::progress() const {
    // Without a positive duration the bar is full at once, which also keeps the division below
    // from zero.
    if (duration <= 0.0F) {
        return 1.0F;
    }
    const double elapsed = world().clock().game_time() - shown_at_;
    return std::clamp(static_cast<float>(elapsed / duration), 0.0F, 1.0F);
}

void LoadingProgress::on_enable() {
    shown_at_ = world().clock().game_time();
    // Draws the new start right away, so the bar does not keep its earlier fill until the next
    // update; shown_at_ must be set first.
    update();
}

void LoadingProgress::update() {
    if (engine::RectTransform* bar = fill.get()) {
        bar->anchor_max.x = progress();
    }
}

}  // namespace game
