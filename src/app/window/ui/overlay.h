#pragma once
// What the window puts over the world beside the screens: the banner views, the subtitles, and the
// consent form and a full-screen ad on top of everything, for the window's renderer to draw; the
// active panels and their widgets as Dear ImGui windows, for a developer; and the keyboard's
// driving. It reads the engine's state each frame and knows no game class, so
// scene data alone decides what is on screen. The person at the window answers the consent form
// and watches full-screen ads, so from its first frame the overlay takes the place of the stand-ins'
// simulated person.

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "app/window/ui/ads_banners.h"
#include "app/window/ui/ads_full_screen.h"
#include "app/window/ui/driving_controls.h"
#include "app/window/ui/overlay_screen.h"
#include "app/window/ui/ui_drawn.h"
#include "app/window/ui/ui_panels.h"
#include "app/window/ui/ui_subtitles.h"

namespace engine {
class World;
}

namespace app::window {

// The keys the window's loop hands on.
struct OverlayInput {
    enum class Key { up, down, left, right, w, a, s, d, q, e, other };
    static constexpr std::size_t key_count = static_cast<std::size_t>(Key::other) + 1;
};

class Overlay {
public:
    // A window that runs a console script has no person at it: the script (or the stand-ins'
    // simulated person) watches the ads and answers the consent form, so `person_at_window` is off.
    explicit Overlay(engine::World& world, bool person_at_window = true);

    // Between ImGui::NewFrame and ImGui::Render, between two engine frames: what a hand did on a
    // developer's widget, and the reward a watched ad has earned, act at the end of the call.
    void draw();
    // A key went down (`pressed`) or up: arrows or WASD drive, Q / E tilt the phone.
    void handle_key(OverlayInput::Key key, bool pressed);
    // The window gained (true) or lost the focus: the app comes to the foreground or goes to the
    // background, as on a phone.
    void set_focus(bool focused);
    // The panels drawn as ImGui windows, object by object: a developer's view of the screens, which
    // the window shows only when asked (its own renderer draws the screens a player sees).
    void set_panels_shown(bool shown) { panels_shown_ = shown; }
    [[nodiscard]] bool panels_shown() const { return panels_shown_; }

    // Where the last draw() put what.
    [[nodiscard]] const DrawnLayout& drawn() const { return drawn_; }
    // The banners on screen at the last draw() (none while a full-screen ad covers them), for the
    // window's renderer to draw over the screens.
    [[nodiscard]] const std::vector<BannerBox>& banners() const { return banners_; }
    // The subtitles' band at the last draw(), none while no voice line plays.
    [[nodiscard]] const std::optional<SubtitleBand>& subtitles() const { return subtitles_; }
    // The consent form and a full-screen ad as the last draw() laid them out, to go on top of the
    // frame's draw list; while it is shown, every tap and key is its own.
    [[nodiscard]] const OverlayScreen& screen() const { return screen_; }
    // A tap at a point of the window on what screen() shows; false when nothing is up there to take it.
    bool tap(float x, float y) { return screen_.tap(x, y); }

private:
    void take_over_the_person();

    engine::World& world_;
    bool person_here_ = false;
    bool person_at_window_ = true;
    bool panels_shown_ = true;
    PanelView panels_;
    std::vector<BannerBox> banners_;
    std::optional<SubtitleBand> subtitles_;
    DrivingControls driving_;
    // Two keys drive each control (an arrow and a letter): one let go while the other is held
    // leaves the control on.
    std::array<bool, OverlayInput::key_count> keys_down_{};
    FullScreenAdView full_screen_;
    OverlayScreen screen_;
    DrawnLayout drawn_;
};

}  // namespace app::window
