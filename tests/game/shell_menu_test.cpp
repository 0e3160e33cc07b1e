/*
 * Runs the menu scene in a simulated world and checks what it shows, stores, logs and asks of the
 * ad facade. A test builds its own ShellWorld, writes the settings it needs, starts the scene,
 * then clicks objects by path or sets component values and steps frames. Results are read back
 * from components, the settings store and the event log. Settings and facade must be in place
 * before start_scene, because the menu reads the store and asks for banners as it starts. Starting
 * the scene again in the same world plays a restart with the store kept.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components/audio_source.h"
#include "engine/components/ui.h"
#include "game/shell/level_selection.h"
#include "shell_world.h"

namespace shell_menu_test {

namespace {
using game::Level_Selection;
using game_test::main_panel;
using game_test::ShellWorld;

// Valid level indexes are 0 to 9, so this value doubles as the first index past the end when a
// refused level is tested.
constexpr int buttons = 10;
constexpr int avatars = 4;
constexpr int countries = 5;

const std::string player_panel = "/Canvas/Player_Panel";
const std::string control_panel = "/Canvas/Control_Panel";

// Indexes count from 0 but the objects in the scene count from 1: index 4 gives
// ".../Levels/Level_5".
std::string level_button(int i) { return main_panel + "/Levels/Level_" + std::to_string(i + 1); }

// The three avatar rows, by the path of entry i.
const std::vector<std::string (*)(int)> avatar_rows = {
    [](int i) { return player_panel + "/Avatars/Avatar_" + std::to_string(i + 1) + "/Green"; },
    [](int i) { return player_panel + "/Profile_Images/Player_Img_" + std::to_string(i + 1); },
    [](int i) { return main_panel + "/Player_Images/Player_Img_" + std::to_string(i + 1); },
};

// The highlight is the Green child. A click goes to its parent, the same path without "/Green".
std::string country_mark(int i) { return player_panel + "/Countries/Country_" + std::to_string(i + 1) + "/Green"; }

// The Button pointer is used unchecked, so i must name an object that exists and carries a Button.
bool playable(const ShellWorld& w, int i) {
    return w.at(level_button(i)).get_component<engine::Button>()->interactable;
}
// Marker and lock are told apart by child position alone: child 0 is the marker and child 1 the
// lock, so reordering them in the scene breaks both helpers. The object's own active flag is read,
// which holds even while the main panel is hidden, as on a first run.
bool marked(const ShellWorld& w, int i) { return w.at(level_button(i)).child(0)->active_self(); }
bool locked(const ShellWorld& w, int i) { return w.at(level_button(i)).child(1)->active_self(); }

// The avatars marked in one row.
std::vector<int> marked_avatars(const ShellWorld& w, std::string (*row)(int)) {
    std::vector<int> out;
    // The loop does not stop at the first hit, so a row with two marks at once gives two entries
    // and fails a comparison with a single avatar.
    for (int i = 0; i < avatars; ++i) {
        if (w.at(row(i)).active_self()) {
            out.push_back(i);
        }
    }
    return out;
}

engine::SettingValue stored(const ShellWorld& w, std::string_view key) {
    auto v = w.store->get(key);
    // A missing key becomes a marker string, so one EXPECT_EQ can test for absence as well as for
    // a value, and a failure prints something readable.
    return v ? *v : engine::SettingValue(std::string("<absent>"));
}

// A first run up to the player panel: the driving control chosen first.
void menu_first_run_to_player_panel(ShellWorld& w) {
    // Needs a store without "one" set, otherwise the control panel is not shown and the click
    // fails. A failed ASSERT here leaves this helper but not the calling test, which then runs on
    // and reports its own failures.
    w.start_scene(game::scene_index::menu);
    ASSERT_TRUE(w.click(control_panel + "/Steering_Wheel"));
    ASSERT_TRUE(w.shown(player_panel));
}
}  // namespace

TEST(MenuStart, OnAnEmptyStoreShowsTheFirstRunPanelWithOnlyTheFirstLevelPlayable) {
    ShellWorld w;
    w.add_facade();
    w.start_scene(game::scene_index::menu);

    EXPECT_EQ(w.text(main_panel + "/Player_Text"), "Player");
    EXPECT_EQ(w.text(main_panel + "/Coin_Text"), "0");
    // With no "Levels" stored, index 0 is playable and marked, and indexes 1 to 9 are locked.
    for (int i = 0; i < buttons; ++i) {
        EXPECT_EQ(playable(w, i), i == 0) << i;
        EXPECT_EQ(marked(w, i), i == 0) << i;
        EXPECT_EQ(locked(w, i), i != 0) << i;
    }
    EXPECT_TRUE(w.shown(control_panel)) << "the driving control is asked first";
    EXPECT_FALSE(w.shown(player_panel));
    EXPECT_FALSE(w.shown(main_panel));
    EXPECT_EQ(stored(w, "ControlMode"), engine::SettingValue(std::string("<absent>")));
    for (auto row : avatar_rows) {
        EXPECT_TRUE(marked_avatars(w, row).empty());
    }
    // The first start itself writes "one" = 1. That value is what makes later starts skip the
    // first-run panels, and tests of a returning player write it beforehand.
    EXPECT_EQ(stored(w, "one"), engine::SettingValue(1));
    EXPECT_EQ(stored(w, "profile_selector"), engine::SettingValue(std::string("<absent>")));
    EXPECT_EQ(w.world.state().sleep_timeout, -1);
    EXPECT_EQ((std::vector<std::string>{"ShowBannerAd_Admob(0)", "ShowBannerAd_Admob(1)"}), w.ad_requests());
    EXPECT_EQ(stored(w, "Sound"), engine::SettingValue(1.0F)) << "the slider's scene value";
    EXPECT_EQ(stored(w, "Music"), engine::SettingValue(1.0F));
}

TEST(MenuStart, FromTheSecondStartOnShowsTheMainMenuPanel) {
    ShellWorld w;
    w.start_scene(game::scene_index::menu);
    // Nothing is clicked in between: the first start alone is enough to make this one count as a
    // return.
    w.start_scene(game::scene_index::menu);
    EXPECT_FALSE(w.shown(player_panel));
    EXPECT_TRUE(w.shown(main_panel));
}

TEST(MenuStart, ShowsTheSavedNameAndCoins) {
    ShellWorld w;
    w.world.settings().set_string("name", "Mariam");
    w.world.settings().set_int("coin", 10000);
    w.start_scene(game::scene_index::menu);
    EXPECT_EQ(w.text(main_panel + "/Player_Text"), "Mariam");
    EXPECT_EQ(w.text(main_panel + "/Coin_Text"), "10000");
}

// One stored "Levels" value and the menu it must lead to. The value is the index of the last
// earned level, held within 0 to 9. For example 3 makes buttons 0 to 3 playable, puts the marker
// on 3 and locks 4 to 9.
struct UnlockCase {
    int levels;        // the stored "Levels"
    int last_playable;
    bool warned;       // a damaged store is noticed
};

class MenuUnlock : public testing::TestWithParam<UnlockCase> {};

TEST_P(MenuUnlock, MakesTheEarnedButtonsPlayableWithTheMarkerOnTheLastOfThem) {
    const UnlockCase c = GetParam();
    ShellWorld w;
    w.world.settings().set_int("one", 1);
    w.world.settings().set_int("Levels", c.levels);
    w.start_scene(game::scene_index::menu);
    for (int i = 0; i < buttons; ++i) {
        EXPECT_EQ(playable(w, i), i <= c.last_playable) << i;
        EXPECT_EQ(locked(w, i), i > c.last_playable) << i;
        EXPECT_EQ(marked(w, i), i == c.last_playable) << i;
    }
    // The warning is a log line naming the key. It is counted, so a damaged value must be reported
    // once and not once for each button.
    EXPECT_EQ(w.count_lines("\"Levels\" holds"), c.warned ? 1 : 0);
    // When the last playable index is 9 no locked button is left, and index 10 would name an
    // object the menu does not have.
    if (c.last_playable + 1 < buttons) {
        EXPECT_FALSE(w.click(level_button(c.last_playable + 1))) << "a locked level cannot be chosen";
    }
}

// The value 10 is one past the last index, yet it counts as valid and gives 9 without a warning;
// 11 gives 9 with one. Negative values fall back to 0 with a warning. The lowest int is written as
// a subtraction because the literal 2147483648 does not fit in an int.
INSTANTIATE_TEST_SUITE_P(StoredLevels, MenuUnlock,
                         testing::Values(UnlockCase{0, 0, false}, UnlockCase{1, 1, false}, UnlockCase{3, 3, false},
                                         UnlockCase{9, 9, false}, UnlockCase{10, 9, false}, UnlockCase{11, 9, true},
                                         UnlockCase{2147483647, 9, true}, UnlockCase{-1, 0, true},
                                         UnlockCase{-2147483647 - 1, 0, true}));

TEST(MenuLevelChoice, SetsTheLevelAndLoadsTheGameplaySceneFourSecondsLaterBehindOneInterstitial) {
    ShellWorld w;
    w.add_facade();
    w.world.settings().set_int("one", 1);
    w.world.settings().set_int("Levels", 5);
    w.start_scene(game::scene_index::menu);
    // The menu's own banner requests are already in the list, so later checks compare against this
    // count.
    const std::size_t requests_at_start = w.ad_requests().size();

    // Index 4 is within the stored 5, so the button is playable although it is not the one with
    // the marker.
    ASSERT_TRUE(w.click(level_button(4)));
    EXPECT_EQ(Level_Selection::Level_No, 4);
    EXPECT_TRUE(w.shown("/Canvas/Loading_Panel"));

    // The world runs 60 frames a second: 239 / 60 is 3.98 s, the last frame before the delay ends.
    // By then the interstitial has been asked for but no load has been requested.
    w.step(239);  // 3.98 s
    EXPECT_EQ(w.ad_requests().size(), requests_at_start + 1);
    EXPECT_EQ(w.ad_requests().back(), "ShowInterstitialAd_Admob");
    EXPECT_TRUE(w.events("scene_load_requested").size() == 1U) << "only the menu's own load so far";
    EXPECT_TRUE(w.log.analytics_events().empty());

    w.step();  // 4 s
    const auto loads = w.events("scene_load_requested");
    // Entry 0 is the load made by start_scene, so the one caused by the click is entry 1.
    ASSERT_EQ(loads.size(), 2U);
    EXPECT_EQ(loads[1]["index"], game::scene_index::gameplay);
    EXPECT_EQ(loads[1]["async"], true);
    EXPECT_EQ(w.log.analytics_events(), std::vector<std::string>{"user_Move_From_Main_Menue_To_GamePlay"});

    // An asynchronous load finishes a fixed number of frames after its request, so the gameplay
    // scene is not expected to be active before this step.
    w.step(engine::World::async_load_frames);
    EXPECT_EQ(w.world.active_scene(), game::scene_index::gameplay);
    // The chosen level has to outlive the menu scene, since the gameplay scene is active by now.
    EXPECT_EQ(Level_Selection::Level_No, 4);
    EXPECT_EQ(w.ad_requests().size(), requests_at_start + 1 + 2) << "one interstitial, then the level's banners";
}

TEST(MenuLevelChoice, RefusesALevelTheMenuHasNoButtonFor) {
    ShellWorld w;
    w.start_scene(game::scene_index::menu);
    Level_Selection* menu = w.world.find_component<Level_Selection>();
    // The two values are the nearest ones outside 0 to 9. Scene_Load is called directly because no
    // button stands for either of them.
    for (int level : {-1, buttons}) {
        menu->Scene_Load(level);
        EXPECT_EQ(Level_Selection::Level_No, 0);
    }
    // Five seconds is longer than the four-second delay, so a load wrongly started by either call
    // would have shown by now.
    w.run_seconds(5);
    EXPECT_EQ(w.world.active_scene(), game::scene_index::menu);
    EXPECT_EQ(w.count_lines("there is no level"), 2);
}

TEST(MenuName, TypingANameStoresAndShowsItAndClearingTheFieldKeepsIt) {
    ShellWorld w;
    w.start_scene(game::scene_index::menu);
    auto* field = w.at(player_panel + "/Player_name").get_component<engine::InputField>();

    // Setting the text does not count as stored yet; the checks follow one frame later.
    field->set_text("Ali");
    w.step();
    EXPECT_EQ(stored(w, "name"), engine::SettingValue(std::string("Ali")));
    EXPECT_EQ(w.text(main_panel + "/Player_Text"), "Ali");
    // The count is kept as a baseline, because how many flushes one change causes is left open as
    // long as there is at least one.
    const auto flushes = w.events("settings_flushed").size();
    EXPECT_GE(flushes, 1U);

    w.run_seconds(2);  // the name stays in the field: no further write, no further flush
    EXPECT_EQ(w.events("settings_flushed").size(), flushes);
    // The newest settings write is still the name, so nothing else was written during the two idle
    // seconds.
    EXPECT_EQ(w.events("setting").back()["key"], "name");

    // An empty field means that no name was typed, not that the name should be erased.
    field->set_text("");
    w.run_seconds(1);
    EXPECT_EQ(stored(w, "name"), engine::SettingValue(std::string("Ali")));
    EXPECT_EQ(w.text(main_panel + "/Player_Text"), "Ali");

    // The restart shows that the name comes from the store, as the field was left empty before it.
    w.start_scene(game::scene_index::menu);
    EXPECT_EQ(w.text(main_panel + "/Player_Text"), "Ali");
}

TEST(MenuName, StoresTheDefaultNameTooWhenThePlayerTypesIt) {
    ShellWorld w;
    w.start_scene(game::scene_index::menu);
    // "Player" is also what the menu shows when no name is stored, so the text on screen could not
    // prove the write. The store is checked instead.
    w.at(player_panel + "/Player_name").get_component<engine::InputField>()->set_text("Player");
    w.step();
    EXPECT_EQ(stored(w, "name"), engine::SettingValue(std::string("Player")));
}

TEST(MenuAvatar, ThePickedAvatarIsMarkedInAllThreeRowsAfterARestart) {
    for (int avatar = 0; avatar < avatars; ++avatar) {
        // A fresh world for each avatar keeps an earlier pick from making a later one pass.
        ShellWorld w;
        menu_first_run_to_player_panel(w);
        ASSERT_TRUE(w.click(player_panel + "/Avatars/Avatar_" + std::to_string(avatar + 1)));
        EXPECT_EQ(stored(w, "profile_selector"), engine::SettingValue(avatar));
        EXPECT_FALSE(w.events("settings_flushed").empty()) << "the choice is flushed at once";

        // After the restart the marks can no longer come from the click, so they must be rebuilt
        // from the stored index. The player panel is hidden on this second start, yet the marks in
        // its rows are set too.
        w.start_scene(game::scene_index::menu);
        for (auto row : avatar_rows) {
            EXPECT_EQ(marked_avatars(w, row), std::vector<int>{avatar}) << row(avatar);
        }
    }
}

TEST(MenuAvatar, PickingAnotherAvatarMovesTheMark) {
    ShellWorld w;
    menu_first_run_to_player_panel(w);
    w.click(player_panel + "/Avatars/Avatar_2");
    w.click(player_panel + "/Avatars/Avatar_4");
    for (auto row : avatar_rows) {
        // Avatar_4 is index 3. The list must hold nothing else, so the mark on Avatar_2 has to be
        // gone, and this without a frame step or a restart.
        EXPECT_EQ(marked_avatars(w, row), std::vector<int>{3});
    }
}

TEST(MenuAvatar, AStoredAvatarThatNoRowHoldsMarksNothingAndIsLeftAsItWas) {
    ShellWorld w;
    // Four avatars have indexes 0 to 3, so 4 is the first value that fits none.
    w.world.settings().set_int("profile_selector", avatars);
    w.start_scene(game::scene_index::menu);
    for (auto row : avatar_rows) {
        EXPECT_TRUE(marked_avatars(w, row).empty());
    }
    // Three rows lack this avatar, but the log holds a single line.
    EXPECT_EQ(w.count_lines("there is no avatar 4"), 1);
    EXPECT_EQ(stored(w, "profile_selector"), engine::SettingValue(avatars));
}

TEST(MenuCountry, MarksOneCountryAndIsForgottenAtTheNextStart) {
    ShellWorld w;
    menu_first_run_to_player_panel(w);
    for (int i = 0; i < countries; ++i) {
        EXPECT_FALSE(w.shown(country_mark(i))) << "none highlighted at start";
    }
    ASSERT_TRUE(w.click(player_panel + "/Countries/Country_2"));
    // The second pick must clear the first: Country_2 is index 1 and Country_5 is index 4, and
    // just index 4 may stay marked.
    ASSERT_TRUE(w.click(player_panel + "/Countries/Country_5"));
    for (int i = 0; i < countries; ++i) {
        EXPECT_EQ(w.at(country_mark(i)).active_self(), i == 4) << i;
    }
    w.start_scene(game::scene_index::menu);
    for (int i = 0; i < countries; ++i) {
        // This start opens on the main panel with the player panel hidden. The mark's own flag is
        // therefore read, which shows a leftover highlight even inside a hidden panel.
        EXPECT_FALSE(w.at(country_mark(i)).active_self()) << i;
    }
}

TEST(MenuPanels, TheButtonAfterThePlayerPanelLeadsToTheMainMenuPanel) {
    ShellWorld w;
    menu_first_run_to_player_panel(w);
    ASSERT_TRUE(w.click(player_panel + "/Continue"));
    EXPECT_FALSE(w.shown(player_panel));
    EXPECT_TRUE(w.shown(main_panel));
    EXPECT_TRUE(w.click(level_button(0)));
}

TEST(MenuVolume, TheSlidersApplyTheirValueAndTheStoredOneSurvivesARestart) {
    ShellWorld w;
    w.start_scene(game::scene_index::menu);
    const std::string settings = main_panel + "/Settings_Panel";
    // The two sliders get different values, so a mix-up between sound and music would show. Each
    // change must reach the store and the audio source at once, with no frame stepped in between.
    w.at(settings + "/Sound_Slider").get_component<engine::Slider>()->set_value(0.25F);
    w.at(settings + "/Music_Slider").get_component<engine::Slider>()->set_value(0.5F);
    EXPECT_EQ(stored(w, "Sound"), engine::SettingValue(0.25F));
    EXPECT_EQ(stored(w, "Music"), engine::SettingValue(0.5F));
    EXPECT_FLOAT_EQ(w.at("/Sounds/Sound").get_component<engine::AudioSource>()->volume, 0.25F);
    EXPECT_FLOAT_EQ(w.at("/Sounds/Music").get_component<engine::AudioSource>()->volume, 0.5F);

    w.start_scene(game::scene_index::menu);
    // The restarted scene has to take its slider positions from the store, and starting must not
    // write the scene value of 1.0 over them.
    EXPECT_FLOAT_EQ(w.at(settings + "/Sound_Slider").get_component<engine::Slider>()->value(), 0.25F);
    EXPECT_FLOAT_EQ(w.at(settings + "/Music_Slider").get_component<engine::Slider>()->value(), 0.5F);
    EXPECT_EQ(stored(w, "Sound"), engine::SettingValue(0.25F));
    EXPECT_EQ(stored(w, "Music"), engine::SettingValue(0.5F));
    EXPECT_FLOAT_EQ(w.at("/Sounds/Sound").get_component<engine::AudioSource>()->volume, 0.25F);
    EXPECT_FLOAT_EQ(w.at("/Sounds/Music").get_component<engine::AudioSource>()->volume, 0.5F);
}

TEST(MenuControls, EachControlButtonSetsTheVehicleInputModeAndKeepsIt) {
    ShellWorld w;
    w.world.settings().set_int("one", 1);
    w.start_scene(game::scene_index::menu);
    EXPECT_FALSE(w.shown(control_panel)) << "a returning player is not asked";
    ASSERT_TRUE(w.click(main_panel + "/Settings_Button"));
    // Button names and stored mode words do not match letter for letter: Steering_Button stores
    // "steering_wheel". The mode is checked both in the world state and under "ControlMode".
    const std::pair<const char*, const char*> cases[] = {
        {"Tilt_Button", "tilt"}, {"Buttons_Button", "buttons"}, {"Steering_Button", "steering_wheel"}};
    for (const auto& [button, mode] : cases) {
        ASSERT_TRUE(w.click(main_panel + "/Settings_Panel/" + button)) << button;
        EXPECT_EQ(w.world.state().input_mode, mode);
        EXPECT_EQ(stored(w, "ControlMode"), engine::SettingValue(std::string(mode)));
    }
}

TEST(MenuAds, TheBannerButtonsAndTheAdButtonGoThroughTheFacade) {
    ShellWorld w;
    w.add_facade();
    w.world.settings().set_int("one", 1);
    w.start_scene(game::scene_index::menu);
    ASSERT_TRUE(w.click(main_panel + "/Banner_Off_Button"));
    ASSERT_TRUE(w.click(main_panel + "/Banner_On_Button"));
    // Requests 0 and 1 are the banners asked for at the start, so the two clicks give entries 2
    // and 3.
    EXPECT_EQ(w.ad_requests().at(2), "HideBannerAd_Admob(2)");
    EXPECT_EQ(w.ad_requests().at(3), "ShowBannerAd_Admob(2)");

    ASSERT_TRUE(w.click(main_panel + "/Ad_Button"));
    EXPECT_TRUE(w.shown("/Canvas/Loading_Panel"));
    // Same timing as a level choice, but without a load: the interstitial has been asked for by
    // frame 120, which is 2 s, and the loading panel is gone by frame 240, which is 4 s.
    w.step(120);
    EXPECT_EQ(w.ad_requests().back(), "ShowInterstitialAd_Admob");
    EXPECT_TRUE(w.shown("/Canvas/Loading_Panel"));
    w.step(120);
    EXPECT_FALSE(w.shown("/Canvas/Loading_Panel"));
    EXPECT_EQ(w.world.active_scene(), game::scene_index::menu);
    // Two start banners, one hide, one show and one interstitial make five.
    EXPECT_EQ(w.ad_requests().size(), 5U);
}

TEST(MenuAds, WithNoFacadeEveryRequestIsSkippedWithALineAndTheMenuGoesOn) {
    ShellWorld w;
    w.world.settings().set_int("one", 1);
    w.start_scene(game::scene_index::menu);
    // With a facade the start makes two banner requests; without one it leaves a single line.
    EXPECT_EQ(w.count_lines("no ad facade is registered; ShowBannerAd_Admob skipped"), 1);
    w.click(main_panel + "/Banner_Off_Button");
    EXPECT_EQ(w.count_lines("no ad facade is registered; HideBannerAd_Admob skipped"), 1);
    ASSERT_TRUE(w.click(level_button(0)));
    // Exactly the four seconds after which the load is requested; the next step covers the load
    // itself.
    w.run_seconds(4);
    EXPECT_EQ(w.count_lines("no ad facade is registered; ShowInterstitialAd_Admob skipped"), 1);
    w.step(engine::World::async_load_frames);
    EXPECT_EQ(w.world.active_scene(), game::scene_index::gameplay);
    EXPECT_TRUE(w.ad_requests().empty());
}

TEST(MenuExit, TheExitConfirmationQuitsTheApp) {
    ShellWorld w;
    w.world.settings().set_int("one", 1);
    w.start_scene(game::scene_index::menu);
    ASSERT_TRUE(w.click(main_panel + "/Exit_Button"));
    // Declining must leave the app running and let the exit panel be opened a second time.
    // Quitting just sets a flag on the world, so the test can read it afterwards.
    ASSERT_TRUE(w.click(main_panel + "/Exit_Panel/No"));
    EXPECT_FALSE(w.world.quit_requested());
    ASSERT_TRUE(w.click(main_panel + "/Exit_Button"));
    ASSERT_TRUE(w.click(main_panel + "/Exit_Panel/Yes"));
    EXPECT_TRUE(w.world.quit_requested());
}

}  // namespace shell_menu_test
