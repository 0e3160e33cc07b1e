/*
 * Each draw() lays out one frame of what lies over the world: it reads the ad state, works out the
 * banners and the rows they leave free, then places panels and subtitles, and the consent form and
 * full-screen ad last. These steps record their rectangles in the shared drawn_, and what a hand
 * did waits in a local list that runs once all the drawing is done. Key events come in separately
 * through handle_key(), which sets the held controls in driving_, and draw() steps those once a
 * frame by ImGui's frame time.
 */
#include "app/window/ui/overlay.h"

#include <imgui.h>

#include "app/window/ui/ads_banners.h"
#include "app/window/ui/ads_consent.h"
#include "app/window/ui/ui_subtitles.h"
#include "engine/core/world.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/network.h"
#include "platform/consent/consent_platform.h"

namespace app::window {

Overlay::Overlay(engine::World& world, bool person_at_window) : world_(world), person_at_window_(person_at_window) {}

// Done on the first frame rather than at construction, so that a runner's start-up configuration
// of the stand-ins, made after the window exists, does not undo it.
void Overlay::take_over_the_person() {
    // The rest runs at most once: person_here_ stays set, so a viewer mode changed later is left
    // as it is.
    if (person_here_ || !person_at_window_) {
        return;
    }
    person_here_ = true;
    auto& network = world_.service<platform::ads::MobileAds>().network();
    if (network.config().viewer != platform::ads::ViewerMode::manual) {
        network.set_viewer(platform::ads::ViewerMode::manual);
    }
    world_.service<platform::consent::ConsentPlatform>().set_person_answers(true);
}

void Overlay::draw() {
    take_over_the_person();
    drawn_.clear();
    Uses uses;
    auto& ads = world_.service<platform::ads::MobileAds>();
    // Only what the overlay reads: the rest of the stand-in's history grows with play.
    engine::Json snapshot = ads.snapshot("banners");
    snapshot["screen"] = ads.snapshot("screen")["screen"];
    snapshot["network"] = ads.snapshot("network")["network"];
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // Banners come first because the band they leave bounds both the panels and the subtitles.
    const auto banners = banner_boxes(snapshot, display.x, display.y);
    const FreeBand band = free_band(banners, display.y);
    if (panels_shown_) {
        panels_.draw(world_, band, drawn_, uses);
    }
    subtitles_ = place_subtitles(world_, band, display.x, display.y, drawn_);
    driving_.step(world_, ImGui::GetIO().DeltaTime);
    // Drawn by the window's renderer over the screens (`banners()`), not here.
    banners_.clear();
    if (!ads.full_screen_ad_on_screen()) {
        banners_ = banners;
        note_banners(banners_, drawn_);
    }
    // Clearing also allows the next press. The reading direction must be set before the form and
    // the ad add text, as each run copies it when added.
    screen_.clear();
    const OverlayMetrics metrics = overlay_metrics(world_, display.x, display.y);
    screen_.set_right_to_left(metrics.right_to_left);
    draw_consent_form(world_, metrics, screen_, drawn_);
    const bool person_views =
        person_here_ && ads.network().config().viewer == platform::ads::ViewerMode::manual;
    full_screen_.draw(world_, snapshot, person_views, metrics, screen_, drawn_, uses);
    // This frame's layout is complete by now, so what a use changes is first seen by the next
    // draw().
    for (const auto& use : uses) {
        use();
    }
}

void Overlay::handle_key(OverlayInput::Key key, bool pressed) {
    using Key = OverlayInput::Key;
    using Control = DrivingInput::Control;
    // Stored before the switch, so the tests below count this event: with Up and W held, letting
    // go of Up still finds W down and the throttle stays on.
    keys_down_[static_cast<std::size_t>(key)] = pressed;
    const auto down = [this](Key k) { return keys_down_[static_cast<std::size_t>(k)]; };
    switch (key) {
        case Key::up:
        case Key::w: driving_.hold(Control::throttle, down(Key::up) || down(Key::w)); break;
        case Key::down:
        case Key::s: driving_.hold(Control::brake, down(Key::down) || down(Key::s)); break;
        case Key::left:
        case Key::a: driving_.hold(Control::left, down(Key::left) || down(Key::a)); break;
        case Key::right:
        case Key::d: driving_.hold(Control::right, down(Key::right) || down(Key::d)); break;
        case Key::q: driving_.hold(Control::tilt_left, pressed); break;
        case Key::e: driving_.hold(Control::tilt_right, pressed); break;
        case Key::other: break;
    }
}

void Overlay::set_focus(bool focused) { world_.set_background(!focused); }

}  // namespace app::window
