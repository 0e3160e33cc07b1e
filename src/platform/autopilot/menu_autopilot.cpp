#include "platform/autopilot/menu_autopilot.h"

#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "platform/autopilot/autopilot.h"

namespace platform {

namespace {
bool usable(const engine::Button* b) { return b != nullptr && b->interactable && b->active_and_enabled(); }
}  // namespace

bool MenuAutopilot::press_in_order(const std::vector<engine::Handle<engine::Button>>& buttons,
                                   std::vector<bool>& pressed) {
    pressed.resize(buttons.size(), false);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (pressed[i]) {
            continue;
        }
        engine::Button* b = buttons[i].get();
        if (!usable(b)) {
            waited_ = 0.0F;
            return true;  // not on screen yet: wait for it
        }
        waited_ += engine::Clock::unscaled_delta_time();
        if (waited_ + 1e-4F >= press_delay) {
            waited_ = 0.0F;
            pressed[i] = true;
            b->click();
        }
        return true;
    }
    return false;
}

void MenuAutopilot::update() {
    auto& hands = world().service<AutopilotSwitch>();
    if (!hands.on() || level_chosen_ || hands.covered_by_ad()) {
        return;
    }
    if (engine::InputField* field = name_field.get(); field != nullptr && field->active_and_enabled() &&
                                                        field->interactable && field->text().empty()) {
        field->set_text(player_name);
    }
    // The way to the main menu, where it applies: a returning player never sees the player panel.
    bool on_the_way = false;
    for (std::size_t i = 0; i < first_presses.size() && !on_the_way; ++i) {
        on_the_way = usable(first_presses[i].get());
    }
    if (on_the_way && press_in_order(first_presses, first_pressed_)) {
        return;
    }
    // A run that began in a level meets a first launch's panels only on its way back; the exit
    // is behind them, so they are passed first.
    if (hands.played()) {
        press_in_order(quit_presses, quit_pressed_);
        return;
    }
    engine::Button* highest = nullptr;
    for (const auto& h : level_buttons) {
        if (engine::Button* b = h.get(); usable(b)) {
            highest = b;
        }
    }
    if (highest == nullptr) {
        waited_ = 0.0F;
        return;
    }
    waited_ += engine::Clock::unscaled_delta_time();
    if (waited_ + 1e-4F >= press_delay) {
        level_chosen_ = true;
        hands.note_played();
        highest->click();
    }
}

}  // namespace platform
