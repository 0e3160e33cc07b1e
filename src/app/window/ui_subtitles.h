#pragma once
// The subtitles of every voice line and announcement that plays, in a band along the bottom of
// the window on a background that is always there, so the words read over any scene, at the text
// size the player chose in the menu (game/common/text_size.h).

#include "app/window/ui_drawn.h"

namespace engine {
class World;
}

namespace app::window {

// Draws the band while a subtitle shows, noted as "subtitles" with its lines as the label.
void draw_subtitles(engine::World& world, DrawnLayout& drawn);

}  // namespace app::window
