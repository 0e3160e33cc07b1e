/*
 * Turns the active subtitles into a dark band of text in two steps. place_subtitles takes the
 * lines, works out the letter size and the band's rectangle, and notes them in the drawn layout.
 * add_subtitles then turns that result into a background quad followed by the text runs. Both
 * steps share the padding and line spacing, so the height reserved in the first is the height the
 * second fills.
 */
#include "app/window/ui/ui_subtitles.h"

#include <algorithm>

#include "engine/components/subtitle.h"
#include "engine/core/world.h"
#include "game/common/text_size.h"

namespace app::window {

namespace {
// At the menu's medium size, on a screen 1080 pixels high: large enough to read over a moving scene.
constexpr float reading_size = 40.0F;
constexpr float line_spacing = 1.35F;
constexpr float padding = 14.0F;
constexpr float width_share = 0.6F;  // of the window's width, in its middle
}  // namespace

std::optional<SubtitleBand> place_subtitles(engine::World& world, FreeBand band, float width, float height,
                                            DrawnLayout& drawn) {
    auto lines = engine::active_subtitles(world);
    if (lines.empty()) {
        return std::nullopt;
    }
    // The letters follow the window's height, then the player's setting: a window 720 pixels high
    // at a text scale of 1 gives 40 * 720 / 1080, about 26.7 pixels.
    const float size = reading_size * (height / 1080.0F) * game::text_scale(game::saved_text_size(world.settings()));
    // The padding does not scale with the window. Two lines of 40 pixel letters need 2 * 40 * 1.35
    // + 28 = 136 pixels.
    const float band_height = static_cast<float>(lines.size()) * size * line_spacing + 2.0F * padding;
    const float band_width = width * width_share;
    // The bottom edge stays put, so more lines grow the band upwards. The lines are moved out
    // here, so their count has to be read before this.
    SubtitleBand placed{DrawnRect{(width - band_width) / 2.0F, band.bottom - band_height, band_width, band_height},
                        std::move(lines), size};
    std::string all;
    for (const auto& line : placed.lines) {
        all += (all.empty() ? "" : "\n") + line;
    }
    drawn.add("subtitles", placed.rect, all);
    return placed;
}

void add_subtitles(const std::optional<SubtitleBand>& band, engine::render::RenderFrame& frame) {
    if (!band) {
        return;
    }
    const DrawnRect& r = band->rect;
    engine::render::UiQuad background;
    background.path = "subtitles";
    background.widget = "Image";
    background.rect = {r.x, r.y, r.width, r.height};
    background.color = engine::Color{0.0F, 0.0F, 0.0F, 0.85F};
    background.corner_radius = padding;
    background.blocks_taps = false;
    frame.ui.emplace_back(background);
    const float line_height = band->size * line_spacing;
    for (std::size_t i = 0; i < band->lines.size(); ++i) {
        engine::render::UiTextRun line;
        line.path = "subtitles";
        line.rect = {r.x + padding, r.y + padding + static_cast<float>(i) * line_height, r.width - 2.0F * padding,
                     line_height};
        line.text = band->lines[i];
        line.size = band->size;
        frame.ui.emplace_back(line);
    }
}

}  // namespace app::window
