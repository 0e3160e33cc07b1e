#pragma once
// The main menu's one controller: on its first frame it shows the banners, applies the volume
// sliders, unlocks the level buttons the player has earned and shows the player's name, coins and
// avatar; its operations are bound to the menu's buttons and sliders. It also holds the
// process-wide current level index, which the level controller reads and advances.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/components/audio_source.h"
#include "engine/components/ui.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/sequence.h"
#include "engine/core/value.h"
#include "game/common/level_no.h"

namespace game {

class Level_Selection : public engine::Component {
public:
    static constexpr const char* type_name = "Level_Selection";
    static void describe(engine::TypeBuilder<Level_Selection>& t);

    using Objects = std::vector<engine::ObjectRef>;

    // One per level, in level order; child 0 of each is the current-level marker, child 1 the lock.
    Objects Level_Buttons;
    engine::Handle<engine::Slider> Sound_slider;
    engine::Handle<engine::Slider> Music_slider;
    engine::Handle<engine::AudioSource> Sound;
    engine::Handle<engine::AudioSource> Music;
    engine::ObjectRef Player_Panel;
    engine::ObjectRef Main_Menue_Panel;
    engine::ObjectRef Loading_Panel;
    // A first launch's choice of driving control, shown before the player panel.
    engine::ObjectRef Control_Panel;
    engine::Handle<engine::InputField> Player_name;
    engine::Handle<engine::Text> Main_menue_player_text;
    engine::Handle<engine::Text> Main_Menue_coin_text;
    // The settings panel's label with the subtitles' text size.
    engine::Handle<engine::Text> Text_Size_text;
    // The three avatar rows: the same length and order.
    Objects Player_green_images;
    Objects Complete_profile_player_img;
    Objects Main_menue_player_images;
    Objects Country_green_img;

    // The outside pages, as settings of the scene data.
    std::string developer_page_url;   // More_Games
    std::string other_game_url;       // Main_Menue_Ad
    std::string further_game_url;     // Mode_Selection_Ad
    std::string privacy_policy_url;   // Privacy_Policy

    // The current level index (game/common/level_no.h), under the menu's name.
    static inline std::int32_t& Level_No = game::Level_No;

    // ---- operations bound to the menu's controls ----
    void Scene_Load(int Level);
    void Sound_Setting();
    void Music_Setting();
    void Steering_Control();
    void Button_Control();
    void Tilt_Control();
    // The first launch's choice ("steering_wheel", "buttons" or "tilt"); then the player panel.
    void First_Control(const std::string& mode);
    // The subtitles' text size: "small", "medium" or "large".
    void Text_Size(const std::string& size);
    // Shows the screens in the language of the code ("en", "ar") from now on, and keeps it.
    void Language(const std::string& code);
    void Profile_selector(int nbr);
    void Country_selector(int nbr);
    void More_Games();
    void Main_Menue_Ad();
    void Mode_Selection_Ad();
    void Privacy_Policy();
    void Yes_exit();
    void Ad_Load();
    void Banner_Of();
    void Banner_On();
    // Shows the saved coin balance again; the garage calls it as it closes, after a purchase.
    void refresh_coin_text();

    // ---- sequences: each returns a new, not yet started sequence; its starter hosts it ----
    [[nodiscard]] engine::Sequence Load_scene();
    [[nodiscard]] engine::Sequence Loading_code();

protected:
    void start() override;
    void update() override;

private:
    void unlock(int levels);
    // Hides every entry of a row, then shows entry `nbr`.
    void mark_one(const Objects& row, int nbr);
    void ask_interstitial();
    void open_page(const std::string& address);

    void show_text_size();

    std::int32_t a = 0;  // the "Levels" value read at start
    bool player_panel_due_ = false;  // a first run: the player panel follows the control choice
};

}  // namespace game
