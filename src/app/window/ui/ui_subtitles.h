#pragma once
// The subtitles of every voice line and announcement that plays, in a band along the bottom of
// the free band (above a bottom banner) on a dark background that is always there, so the words
// read over any scene, at the text size the player chose in the menu (game/common/text_size.h).
// The band keeps to the middle of the screen: the level's wheel and pedals stand in the bottom
// corners. It is drawn with the screens, by the window's renderer.

#include <optional>
#include <string>
#include <vector>

#include "app/window/ui/ui_drawn.h"
#include "app/window/ui/ui_panels.h"
#include "engine/render/render_frame.h"

namespace engine {
class World;
}

namespace app::window {

struct SubtitleBand {
    DrawnRect rect;
    std::vector<std::string> lines;
    float size = 0.0F;  // the letters' height, pixels
};

// The band while a subtitle shows, at the bottom of `band` in a window `width` by `height` pixels,
// noted as "subtitles" with its lines as the label; none when nothing shows.
[[nodiscard]] std::optional<SubtitleBand> place_subtitles(engine::World& world, FreeBand band, float width,
                                                          float height, DrawnLayout& drawn);

// Puts the band at the end of the frame's draw list: its background, then a line a text run.
void add_subtitles(const std::optional<SubtitleBand>& band, engine::render::RenderFrame& frame);

}  // namespace app::window
