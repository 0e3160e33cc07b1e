#pragma once
// The subtitles of every voice line and announcement that plays, in a band along the bottom of
// the window on a background that is always there, so the words read over any scene, at the text
// size the player chose (small, medium or large, kept in the settings store).

#include <string_view>

#include "app/window/ui_drawn.h"

namespace engine {
class Settings;
class World;
}  // namespace engine

namespace app::window {

enum class SubtitleSize { small, medium, large };

// The settings key of the text size: "small", "medium" or "large".
inline constexpr const char* subtitle_size_key = "subtitle_size";

// The stored size; medium when none is stored or the value is none of the three.
[[nodiscard]] SubtitleSize subtitle_size(const engine::Settings& settings);
// How many times the window's text size subtitles are drawn at.
[[nodiscard]] float font_scale(SubtitleSize size);

// Draws the band while a subtitle shows, noted as "subtitles" with its lines as the label.
void draw_subtitles(engine::World& world, DrawnLayout& drawn);

}  // namespace app::window
