#pragma once
// A player's hands on the menu, for headless runs: on a first run it types a name and presses
// the buttons that lead on (a driving control, an avatar, continue), then starts the highest level that is open;
// once a level has been played in this run, it presses its way out of the game instead (through
// a first launch's panels first, when a run that began in a level meets them on its way back).
// Each button is pressed once it has been on screen for a moment, as a person would.

#include <string>
#include <vector>

#include "engine/components/ui.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace platform {

class MenuAutopilot : public engine::Component {
public:
    static constexpr const char* type_name = "MenuAutopilot";
    static void describe(engine::TypeBuilder<MenuAutopilot>& t) {
        t.field("name_field", &MenuAutopilot::name_field)
            .about("the name field it types into on a first run")
            .field("player_name", &MenuAutopilot::player_name)
            .about("the name it types")
            .field("first_presses", &MenuAutopilot::first_presses)
            .about("pressed in order, each when it shows: the way from a first launch's panels to the main menu")
            .field("level_buttons", &MenuAutopilot::level_buttons)
            .about("the level buttons in level order; the last playable one is pressed")
            .field("quit_presses", &MenuAutopilot::quit_presses)
            .about("pressed in order once a level has been played: the way out of the game")
            .field("press_delay", &MenuAutopilot::press_delay)
            .about("how long a button is on screen before it is pressed, in real time", "s");
    }

    engine::Handle<engine::InputField> name_field;
    std::string player_name = "Driver";
    // Pressed in order, each when it shows: the way from a first launch's panels to the main menu.
    std::vector<engine::Handle<engine::Button>> first_presses;
    // The level buttons, in level order; the last playable one is pressed.
    std::vector<engine::Handle<engine::Button>> level_buttons;
    // Pressed in order once a level has been played: the way out of the game.
    std::vector<engine::Handle<engine::Button>> quit_presses;
    float press_delay = 0.5F;  // real seconds a button is on screen before it is pressed

protected:
    void update() override;

private:
    // Presses the first button of the list that is usable and not yet pressed, once it has been
    // usable for `press_delay`; returns whether the list still has work to do.
    bool press_in_order(const std::vector<engine::Handle<engine::Button>>& buttons, std::vector<bool>& pressed);

    std::vector<bool> first_pressed_;
    std::vector<bool> quit_pressed_;
    float waited_ = 0.0F;
    bool level_chosen_ = false;
};

}  // namespace platform
