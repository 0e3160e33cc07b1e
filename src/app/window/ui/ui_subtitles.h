#pragma once
// The subtitles of every voice line and announcement that plays, in a band along the bottom of
// the free band (above a bottom banner) on a background that is always there, so the words read over any scene, at the text
// size the player chose in the menu (game/common/text_size.h).

#include "app/window/ui/ui_drawn.h"
#include "app/window/ui/ui_panels.h"

namespace engine {
class World;
}

namespace app::window {

// Draws the band at the bottom of `band` while a subtitle shows, noted as "subtitles" with its
// lines as the label; returns the band's top (the bottom of `band` when nothing shows).
float draw_subtitles(engine::World& world, FreeBand band, DrawnLayout& drawn);

}  // namespace app::window
