#pragma once
// Banner views as a player sees them: a rectangle of the view's size at its anchor on the phone's
// screen, labelled with the kind of unit and the size ("Test Ad 320x50"). The window stands for
// the phone's screen held either way: its short side is the phone's width in density-independent
// units (the network's `screen_width_dp`), which sets how many pixels a unit takes.

#include <cstdint>
#include <string>
#include <vector>

#include "app/window/ui/ui_drawn.h"
#include "app/window/ui/ui_panels.h"
#include "engine/core/event_log.h"
#include "engine/render/render_frame.h"

namespace app::window {

struct BannerBox {
    std::uint64_t serial = 0;
    std::string label;
    DrawnRect rect;
};

// "Test Ad" for one of the public test units, "Ad" for any other unit.
[[nodiscard]] std::string unit_kind_label(const std::string& unit_id);

// The boxes of the banners on screen in an SDK snapshot (MobileAds::snapshot()), for a window of
// `width` x `height` pixels.
[[nodiscard]] std::vector<BannerBox> banner_boxes(const engine::Json& snapshot, float width, float height);

// The rows between the banners anchored at the top and those at the bottom.
[[nodiscard]] FreeBand free_band(const std::vector<BannerBox>& boxes, float height);

// Notes them as "banner:<serial>" where they stand.
void note_banners(const std::vector<BannerBox>& boxes, DrawnLayout& drawn);

// Puts them at the end of the frame's draw list, over the screens, as the phone's own views stand
// over the app: a light box with a blue edge and its label. A tap on one stops there.
void add_banners(const std::vector<BannerBox>& boxes, engine::render::RenderFrame& frame);

}  // namespace app::window
