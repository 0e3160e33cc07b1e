#pragma once
// A full-screen ad as a player meets it: it covers the game and takes every tap, shows its kind and
// unit as a test creative does, counts down the viewer's watch time in a round badge in the top
// corner, then offers a close button there; a rewarded kind says "Reward earned" on a chip once the
// reward has come. It is drawn with the screens, as items of the frame's draw list. The
// person at the window is the SDK stand-in's manual viewer: the end of the countdown earns the
// reward (unless the network pays none), and the close button closes the ad, through the network's
// viewer actions; those act on the ad on screen only, so the reward always comes before the close. Where nobody sits at the window the stand-in's own viewer
// or the script acts, and the overlay only shows.

#include <cstdint>
#include <optional>
#include <string>

#include "app/window/ui/overlay_screen.h"
#include "app/window/ui/ui_drawn.h"
#include "app/window/ui/ui_panels.h"
#include "engine/core/event_log.h"

namespace engine {
class World;
}

namespace app::window {

class FullScreenAdView {
public:
    // Lays out the ad on screen in the SDK's `snapshot`, if there is one, into `screen`;
    // `person_views`: the person at the window is the viewer, whose close button it shows.
    void draw(engine::World& world, const engine::Json& snapshot, bool person_views, const OverlayMetrics& metrics,
              OverlayScreen& screen, DrawnLayout& drawn, Uses& uses);

private:
    std::optional<std::uint64_t> serial_;  // the ad whose countdown runs
    bool seen_open_ = false;
    double opened_at_ = 0.0;  // real seconds, when it opened
    bool reward_asked_ = false;
};

// Whole seconds left of a watch, as the countdown shows them: 2.1 s left reads 3.
[[nodiscard]] int countdown_seconds(double watch_seconds, double watched);

}  // namespace app::window
