/*
 * Keeps the main menu and the saved settings in step. At start the stored values flow into the
 * sliders, labels, level buttons and panels; afterwards the operations bound to the controls check
 * their argument, write the choice to the store and update what is shown. Choosing a level sets
 * the shared level index and then starts a sequence that shows the loading panel, asks for an ad
 * and loads the gameplay scene. A refused argument is logged and leaves the menu and the store as
 * they were.
 */
#include "game/shell/level_selection.h"

#include <algorithm>
#include <iterator>
#include <string>

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/localization.h"
#include "game/ads/ads_controller.h"
#include "game/common/control_choice.h"
#include "game/common/refs.h"
#include "game/common/saved_state.h"
#include "game/common/text_size.h"
#include "game/common/scene_index.h"
#include "platform/analytics/analytics.h"
#include "platform/browser/system_browser.h"

namespace game {

namespace {
// The children of a level button are found by position, so their order in the scene data matters:
// swapping them would make unlock hide the marker and show the lock.
constexpr std::size_t marker_child = 0;
constexpr std::size_t lock_child = 1;
}  // namespace

// The bounds of Level_No are written here as numbers, whereas Scene_Load goes by the count of
// Level_Buttons. A change in the number of levels therefore concerns both.
void Level_Selection::describe(engine::TypeBuilder<Level_Selection>& t) {
    t.field("Level_Buttons", &Level_Selection::Level_Buttons)
        .about("one button per level, in level order; child 0 of each is the current-level marker, child 1 its lock")
        .field("Sound_slider", &Level_Selection::Sound_slider)
        .about("the sound volume slider")
        .field("Music_slider", &Level_Selection::Music_slider)
        .about("the music volume slider")
        .field("Sound", &Level_Selection::Sound)
        .about("the menu's sound source, whose volume the sound slider sets")
        .field("Music", &Level_Selection::Music)
        .about("the menu's music source, whose volume the music slider sets")
        .field("Player_Panel", &Level_Selection::Player_Panel)
        .about("the panel where a first run picks a name and an avatar")
        .field("Main_Menue_Panel", &Level_Selection::Main_Menue_Panel)
        .about("the main menu panel")
        .field("Loading_Panel", &Level_Selection::Loading_Panel)
        .about("the loading panel shown while a level loads")
        .field("Control_Panel", &Level_Selection::Control_Panel)
        .about("the panel where a first launch picks the driving control, before the player panel")
        .field("Player_name", &Level_Selection::Player_name)
        .about("the field the player types a name into")
        .field("Main_menue_player_text", &Level_Selection::Main_menue_player_text)
        .about("the main menu's label with the player's name")
        .field("Main_Menue_coin_text", &Level_Selection::Main_Menue_coin_text)
        .about("the main menu's label with the coin balance earned by playing")
        .field("Text_Size_text", &Level_Selection::Text_Size_text)
        .about("the settings panel's label with the subtitles' text size")
        .field("Player_green_images", &Level_Selection::Player_green_images)
        .about("the avatar row of the player panel: one highlight per avatar")
        .field("Complete_profile_player_img", &Level_Selection::Complete_profile_player_img)
        .about("the avatar row of the profile: one picture per avatar, in the same order")
        .field("Main_menue_player_images", &Level_Selection::Main_menue_player_images)
        .about("the avatar row of the main menu: one picture per avatar, in the same order")
        .field("Country_green_img", &Level_Selection::Country_green_img)
        .about("one highlight per country")
        .field("developer_page_url", &Level_Selection::developer_page_url)
        .about("the address More_Games opens")
        .field("other_game_url", &Level_Selection::other_game_url)
        .about("the address Main_Menue_Ad opens")
        .field("further_game_url", &Level_Selection::further_game_url)
        .about("the address Mode_Selection_Ad opens")
        .field("privacy_policy_url", &Level_Selection::privacy_policy_url)
        .about("the address Privacy_Policy opens")
        .state("a", &Level_Selection::a)
        .static_field("Level_No", &Level_No, 0, 9)  // the ten levels; a set outside them is refused
        .operation<&Level_Selection::Scene_Load>("Scene_Load")
        .operation<&Level_Selection::Sound_Setting>("Sound_Setting")
        .operation<&Level_Selection::Music_Setting>("Music_Setting")
        .operation<&Level_Selection::Steering_Control>("Steering_Control")
        .operation<&Level_Selection::Button_Control>("Button_Control")
        .operation<&Level_Selection::Tilt_Control>("Tilt_Control")
        .operation<&Level_Selection::First_Control>("First_Control")
        .operation<&Level_Selection::Text_Size>("Text_Size")
        .operation<&Level_Selection::Language>("Language")
        .operation<&Level_Selection::Profile_selector>("Profile_selector")
        .operation<&Level_Selection::Country_selector>("Country_selector")
        .operation<&Level_Selection::More_Games>("More_Games")
        .operation<&Level_Selection::Main_Menue_Ad>("Main_Menue_Ad")
        .operation<&Level_Selection::Mode_Selection_Ad>("Mode_Selection_Ad")
        .operation<&Level_Selection::Privacy_Policy>("Privacy_Policy")
        .operation<&Level_Selection::Yes_exit>("Yes_exit")
        .operation<&Level_Selection::Ad_Load>("Ad_Load")
        .operation<&Level_Selection::Banner_Of>("Banner_Of")
        .operation<&Level_Selection::Banner_On>("Banner_On")
        .operation<&Level_Selection::refresh_coin_text>("refresh_coin_text");
}

// The menu's start, in this order.
void Level_Selection::start() {
    engine::World& w = world();
    engine::Settings& s = w.settings();

    // When no ads controller can be reached the menu starts without banners. These are banners 0
    // and 1; Banner_On and Banner_Of work on banner 2.
    if (AdsController* ads = AdsController::reach(w, "ShowBannerAd_Admob")) {
        ads->ShowBannerAd_Admob(0);
        ads->ShowBannerAd_Admob(1);
    }

    // The player's volumes survive a restart: a slider first takes the stored value, then is
    // written back and applied as usual.
    if (engine::Slider* slider = Sound_slider.get(); slider != nullptr && saved::has(s, saved::Sound)) {
        // Setting the value without notifying keeps the slider's bound operation from running
        // here; the explicit calls below apply both volumes once the sliders are ready.
        slider->set_value_without_notify(saved::read(s, saved::Sound, slider->value()));
    }
    if (engine::Slider* slider = Music_slider.get(); slider != nullptr && saved::has(s, saved::Music)) {
        slider->set_value_without_notify(saved::read(s, saved::Music, slider->value()));
    }
    // With nothing stored yet, these calls save the sliders' values from the scene as the first
    // volumes.
    Sound_Setting();
    Music_Setting();

    w.state().sleep_timeout = -1;  // never dim, never sleep

    a = saved::read(s, saved::Levels);
    unlock(a);

    if (engine::Text* text = live(*this, Main_menue_player_text)) {
        text->set_text(saved::read(s, saved::name));
    }
    refresh_coin_text();

    // Zero marks a first run. The flag is written as the player panel comes up, not when the
    // player is done with it, so once it is stored later runs go straight to the main menu.
    if (saved::read(s, saved::one) != 0) {
        set_active(*this, Player_Panel, false);
        set_active(*this, Main_Menue_Panel, true);
    } else {
        set_active(*this, Player_Panel, true);
        set_active(*this, Main_Menue_Panel, false);
        saved::write(s, saved::one, 1);
        // The driving control is asked once, before anything else of the first run.
        if (!control_chosen(s) && live(*this, Control_Panel) != nullptr) {
            // First_Control reads this to know that the player panel comes next. If a control is
            // already chosen, or the control panel is not there, the player panel simply stays
            // open.
            player_panel_due_ = true;
            set_active(*this, Player_Panel, false);
            set_active(*this, Control_Panel, true);
        }
    }
    // The label is filled from the store here, since Text_Size refreshes it only after a change.
    show_text_size();

    // The check for a stored avatar matters: without it, the fallback 0 would be marked and saved
    // for a player who has not picked one.
    if (saved::has(s, saved::profile_selector)) {
        Profile_selector(saved::read(s, saved::profile_selector, 0));
    }
}

// Buttons 0 to `levels` become playable, with the marker on the last of them. A value past the
// last button (all levels won, or a damaged store) stops at the last one; a negative one unlocks
// nothing beyond the first.
void Level_Selection::unlock(int levels) {
    engine::World& w = world();
    // An empty list must leave here, since the last index would be -1 and std::clamp needs its
    // lower bound to be no greater than its upper one.
    if (Level_Buttons.empty()) {
        w.log().error(fmt::format("Level_Selection: {} is empty", engine::field_name(*this, &Level_Buttons)));
        return;
    }
    const int last = static_cast<int>(Level_Buttons.size()) - 1;
    // A value equal to the number of buttons is accepted without a warning, as that is the count
    // once the last level is won. With ten buttons, 10 passes quietly while 11 and -1 are logged.
    if (levels < 0 || levels > last + 1) {
        w.log().warning(fmt::format("Level_Selection: \"Levels\" holds {}; the menu has {} level buttons", levels,
                                    Level_Buttons.size()));
    }
    // With ten buttons, 3 stays 3, 10 becomes 9 and -2 becomes 0, which leaves the loop nothing to
    // do.
    const int through = std::clamp(levels, 0, last);
    // The marker is handed along one button at a time. For 3, buttons 1, 2 and 3 are unlocked and
    // the marker ends on 3. The loop begins at 1 because it needs a previous button, so button 0
    // has to be playable and marked in the scene data.
    for (int i = 1; i <= through; ++i) {
        engine::SceneObject* button = live(*this, Level_Buttons[static_cast<std::size_t>(i)]);
        engine::SceneObject* previous =
            live(*this, Level_Buttons[static_cast<std::size_t>(i - 1)]);
        // A missing entry skips both steps it takes part in, its own and that of the button after
        // it.
        if (button == nullptr || previous == nullptr) {
            continue;
        }
        if (auto* widget = button->get_component<engine::Button>()) {
            widget->interactable = true;
        } else {
            w.log().error(fmt::format("{} has no button", engine::field_name(*this, &Level_Buttons[i])));
        }
        // The three children are looked up before one of them is changed, so a button lacking a
        // child does not leave the marker half moved.
        engine::SceneObject* lock = button->child(lock_child);
        engine::SceneObject* marker = button->child(marker_child);
        engine::SceneObject* previous_marker = previous->child(marker_child);
        if (lock == nullptr || marker == nullptr || previous_marker == nullptr) {
            w.log().error(fmt::format("{} or [{}] lacks its marker (child 0) or lock (child 1)",
                                      engine::field_name(*this, &Level_Buttons[i]), i - 1));
            continue;
        }
        lock->set_active(false);
        marker->set_active(true);
        previous_marker->set_active(false);
    }
}

// The name is captured every frame while the field holds text; it reaches the disk only when it
// changed, so a name left in the field costs nothing frame after frame.
void Level_Selection::update() {
    const engine::InputField* field = Player_name.get();
    // An empty field ends the update, so clearing it does not erase the stored name or the label.
    if (field == nullptr || field->text().empty()) {
        return;
    }
    engine::Settings& s = world().settings();
    // The second test covers a store without a name: a read then gives the default, and a typed
    // text equal to that default would otherwise not be saved.
    if (saved::read(s, saved::name) != field->text() || !saved::has(s, saved::name)) {
        saved::write(s, saved::name, field->text());
        s.flush();
    }
    // This stands outside the comparison, so the label follows the field even in frames where
    // nothing is written.
    if (engine::Text* text = Main_menue_player_text.get()) {
        text->set_text(field->text());
    }
}

// The volume goes from the slider to the store and from there to the source, so what is heard is
// what was saved. Without a slider neither is touched; without a source the value is still stored.
// Nothing is flushed here, unlike the name.
void Level_Selection::Sound_Setting() {
    engine::World& w = world();
    engine::Slider* slider = live(*this, Sound_slider);
    if (slider == nullptr) {
        return;
    }
    saved::write(w.settings(), saved::Sound, slider->value());
    if (engine::AudioSource* source = live(*this, Sound)) {
        source->set_volume(saved::read(w.settings(), saved::Sound, slider->value()));
    }
}

// Takes the same path as Sound_Setting with its own key, slider and source, so the two can run in
// either order.
void Level_Selection::Music_Setting() {
    engine::World& w = world();
    engine::Slider* slider = live(*this, Music_slider);
    if (slider == nullptr) {
        return;
    }
    saved::write(w.settings(), saved::Music, slider->value());
    if (engine::AudioSource* source = live(*this, Music)) {
        source->set_volume(saved::read(w.settings(), saved::Music, slider->value()));
    }
}

// Unlike First_Control, these three leave the panels as they are and do not flush the store
// themselves.
void Level_Selection::Steering_Control() { choose_control(world(), platform::MobileInputMode::steering_wheel); }
void Level_Selection::Button_Control() { choose_control(world(), platform::MobileInputMode::buttons); }
void Level_Selection::Tilt_Control() { choose_control(world(), platform::MobileInputMode::tilt); }

// A mode no button should name is refused whole: the panel stays, so the player can still choose.
void Level_Selection::First_Control(const std::string& mode) {
    engine::World& w = world();
    const auto chosen = platform::mobile_input_mode_from(mode);
    if (!chosen) {
        w.log().error(fmt::format("Level_Selection: there is no driving control \"{}\"", mode));
        return;
    }
    choose_control(w, *chosen);
    w.settings().flush();
    set_active(*this, Control_Panel, false);
    // On a first run the player panel follows; otherwise the main menu opens. The flag is cleared
    // afterwards, so a later call leads to the main menu.
    set_active(*this, player_panel_due_ ? Player_Panel : Main_Menue_Panel, true);
    player_panel_due_ = false;
}

void Level_Selection::Text_Size(const std::string& size) {
    engine::World& w = world();
    const auto chosen = text_size_from(size);
    if (!chosen) {
        w.log().error(fmt::format("Level_Selection: there is no text size \"{}\"", size));
        return;
    }
    // What is stored is the name of the parsed size, not the argument as given. It must be written
    // before the label is refreshed, because show_text_size reads it back from the store.
    saved::write(w.settings(), saved::SubtitleSize, to_string(*chosen));
    show_text_size();
}

void Level_Selection::Language(const std::string& code) {
    engine::World& w = world();
    // The localization service decides whether the code exists, and the code is saved after it has
    // accepted it, so a refused one does not reach the store.
    if (!w.service<engine::ui::Localization>().set_language(code)) {
        w.log().error(fmt::format("Level_Selection: there is no language \"{}\"", code));
        return;
    }
    saved::write(w.settings(), saved::Language, code);
    w.settings().flush();
}

// Takes the size from the store and not from a caller, which lets start and Text_Size share it.
void Level_Selection::show_text_size() {
    if (engine::Text* text = Text_Size_text.get()) {
        text->set_text(std::string(to_string(saved_text_size(world().settings()))));
    }
}

// Clearing the whole row first means the earlier choice need not be known. Both callers check
// `nbr` against the row beforehand; an index outside it would find the row already cleared.
void Level_Selection::mark_one(const Objects& row, int nbr) {
    for (const auto& entry : row) {
        set_active(*this, entry, false);
    }
    set_entry_active(*this, row, nbr, true);
}

// An avatar that no row holds (a damaged store, a miswired button) is refused whole: nothing is
// hidden, shown or stored.
void Level_Selection::Profile_selector(int nbr) {
    engine::World& w = world();
    // The three rows are measured before one is changed, so the avatar shown is the same in each.
    // With rows of 6, 6 and 5 entries, avatar 5 is refused because the third row ends at 4.
    const std::size_t rows[] = {Player_green_images.size(), Complete_profile_player_img.size(),
                                Main_menue_player_images.size()};
    if (nbr < 0 || std::any_of(std::begin(rows), std::end(rows),
                               [nbr](std::size_t n) { return static_cast<std::size_t>(nbr) >= n; })) {
        w.log().error(fmt::format("Level_Selection: there is no avatar {} (the avatar rows hold {}, {} and {})", nbr,
                                  rows[0], rows[1], rows[2]));
        return;
    }
    mark_one(Player_green_images, nbr);
    mark_one(Complete_profile_player_img, nbr);
    mark_one(Main_menue_player_images, nbr);
    // Saved and flushed at once; start passes this number back through the same checks on the next
    // run, so a row shortened since then is caught there.
    saved::write(w.settings(), saved::profile_selector, nbr);
    w.settings().flush();
}

// The country is highlighted but not stored, so start has no choice to bring back.
void Level_Selection::Country_selector(int nbr) {
    if (nbr < 0 || static_cast<std::size_t>(nbr) >= Country_green_img.size()) {
        world().log().error(
            fmt::format("Level_Selection: there is no country {} ({} holds {})", nbr,
                        engine::field_name(*this, &Country_green_img), Country_green_img.size()));
        return;
    }
    mark_one(Country_green_img, nbr);
}

// The log finds the field's name from the address of the reference itself. Callers must therefore
// pass the member directly; a copy or a temporary string would not be a field of this object.
void Level_Selection::open_page(const std::string& address) {
    if (address.empty()) {
        world().log().error(fmt::format("Level_Selection: {} is not set", engine::field_name(*this, &address)));
        return;
    }
    platform::open_url(world(), address);
}

void Level_Selection::More_Games() { open_page(developer_page_url); }
void Level_Selection::Main_Menue_Ad() { open_page(other_game_url); }
void Level_Selection::Mode_Selection_Ad() { open_page(further_game_url); }
void Level_Selection::Privacy_Policy() { open_page(privacy_policy_url); }

// The runner ends the run and flushes the store.
void Level_Selection::Yes_exit() { world().request_quit(); }

// Asks and returns at once, with no word on whether an ad was shown. The sequences rely on their
// own fixed waits, so they go on without an ads controller too.
void Level_Selection::ask_interstitial() {
    if (AdsController* ads = AdsController::reach(world(), "ShowInterstitialAd_Admob")) {
        ads->ShowInterstitialAd_Admob();
    }
}

void Level_Selection::Banner_Of() {
    if (AdsController* ads = AdsController::reach(world(), "HideBannerAd_Admob")) {
        ads->HideBannerAd_Admob(2);
    }
}

void Level_Selection::Banner_On() {
    if (AdsController* ads = AdsController::reach(world(), "ShowBannerAd_Admob")) {
        ads->ShowBannerAd_Admob(2);
    }
}

// A level the menu has no button for would leave the level controller reading past its tables.
void Level_Selection::Scene_Load(int Level) {
    // With ten buttons, levels 0 to 9 pass. The check asks whether a button exists; whether the
    // level has been earned is left to the interactable flag that unlock sets.
    if (Level < 0 || static_cast<std::size_t>(Level) >= Level_Buttons.size()) {
        world().log().error(fmt::format("Level_Selection: there is no level {} (the menu has {} level buttons)", Level,
                                        Level_Buttons.size()));
        return;
    }
    // The index is set before the sequence starts, so it is in place by the time the gameplay
    // scene loads and its controller reads it.
    Level_No = Level;
    start_sequence(Load_scene());
}

// The menu keeps running during the two waits; the ad is asked for at 2 seconds of game time and
// the scene at 4. The loading panel is not hidden again, as the menu is being left.
engine::Sequence Level_Selection::Load_scene() {
    engine::World& w = world();
    set_active(*this, Loading_Panel, true);
    co_await engine::wait_game(2.0F);

    ask_interstitial();
    co_await engine::wait_game(2.0F);

    // The event is logged just before the load is requested, so it counts moves that got through
    // both waits, not presses of a level button.
    w.service<platform::Analytics>().log_event("user_Move_From_Main_Menue_To_GamePlay");
    w.load_scene_async(scene_index::gameplay);
}

void Level_Selection::Ad_Load() { start_sequence(Loading_code()); }

// Shares its timing with Load_scene but stays in the menu, so it has to take the loading panel
// down itself at the end. Calling it merely creates the sequence; Ad_Load starts it.
engine::Sequence Level_Selection::Loading_code() {
    set_active(*this, Loading_Panel, true);
    co_await engine::wait_game(2.0F);

    ask_interstitial();
    co_await engine::wait_game(2.0F);

    set_active(*this, Loading_Panel, false);
}

// The balance is read from the store at each call and no copy is kept here, so whoever changes the
// coins must save them before calling this.
void Level_Selection::refresh_coin_text() {
    if (engine::Text* text = live(*this, Main_Menue_coin_text)) {
        text->set_text(std::to_string(saved::read(world().settings(), saved::coin_in_menu)));
    }
}

}  // namespace game
