// The shipped subtitles showing while their voice plays, the subtitles' text size setting, and the
// first launch's choice of driving control reaching the level.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/components/subtitle.h"
#include "game/common/text_size.h"
#include "shell_world.h"

namespace subtitles_and_control_test {

namespace {
using game_test::DrivingWorld;
using game_test::main_panel;
using game_test::ShellWorld;
using ::testing::ElementsAre;

const std::string subtitles_control_panel = "/Canvas/Control_Panel";
// Joined at start-up from main_panel, which the included header defines earlier and so initialises
// first. The closing slash lets a test append a button's name.
const std::string subtitles_size_buttons = main_panel + "/Settings_Panel/Text_Size/";

// Reads the store directly, so a test sees what was really written rather than what a getter falls
// back to. A missing key and a value of another type both give "<absent>".
std::string subtitles_stored(const ShellWorld& w, std::string_view key) {
    const auto v = w.store->get(key);
    const auto* text = v ? std::get_if<std::string>(&*v) : nullptr;
    return text != nullptr ? *text : "<absent>";
}
}  // namespace

TEST(ShippedSubtitles, AVoiceLineShowsWhileItPlaysAndNotAfter) {
    DrivingWorld w;
    EXPECT_THAT(engine::active_subtitles(w.world), ElementsAre("Announcement: Please fasten your seat belts."))
        << "the warning the level starts with";
    w.run_seconds(2.0);
    EXPECT_TRUE(engine::active_subtitles(w.world).empty());
    w.enter(w.volume("Volume", "pani_pila_do"));
    EXPECT_THAT(engine::active_subtitles(w.world), ElementsAre("Passenger: Please, some water!"));
    // Together with the next wait this brackets the clip's end: at 2.4 s the line still shows, at
    // 2.6 s it is gone.
    w.run_seconds(2.4);
    EXPECT_THAT(engine::active_subtitles(w.world), ElementsAre("Passenger: Please, some water!"));
    w.run_seconds(0.2);  // the clip lasts 2.5 s
    EXPECT_TRUE(engine::active_subtitles(w.world).empty());
}

TEST(ShippedSubtitles, ALandmarkNarrationEndsWithItsPicture) {
    DrivingWorld w;
    w.run_seconds(2.0);  // past the seat-belt warning
    w.enter(w.volume("Volume", "Atlantis"));
    // Asserted rather than expected, because the next line indexes the first entry.
    ASSERT_EQ(engine::active_subtitles(w.world).size(), 1U);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check.
    EXPECT_EQ(engine::active_subtitles(w.world)[0].rfind("Narrator: ", 0), 0U);
    w.run_seconds(7.0);
    EXPECT_TRUE(engine::active_subtitles(w.world).empty()) << "the sequence stops the narration";
}

TEST(SubtitleSize, IsMediumUntilChosenAndKeptAcrossStarts) {
    ShellWorld w;
    // While "one" is unset the menu opens with the driving control panel, as the
    // FirstLaunchControl tests show. It is set before the scene starts so that the main panel can
    // be used.
    w.world.settings().set_int("one", 1);
    w.start_scene(game::scene_index::menu);
    EXPECT_EQ(game::saved_text_size(w.world.settings()), game::TextSize::medium);
    EXPECT_EQ(w.text(subtitles_size_buttons + "Size_Text"), "medium");

    // The size buttons sit inside the settings panel, so it is opened first. A failed click ends
    // the test, since the later checks rest on it.
    ASSERT_TRUE(w.click(main_panel + "/Settings_Button"));
    ASSERT_TRUE(w.click(subtitles_size_buttons + "Large"));
    EXPECT_EQ(subtitles_stored(w, "SubtitleSize"), "large");
    EXPECT_EQ(w.text(subtitles_size_buttons + "Size_Text"), "large");
    ASSERT_TRUE(w.click(subtitles_size_buttons + "Small"));
    EXPECT_EQ(game::saved_text_size(w.world.settings()), game::TextSize::small);

    // Starting the menu again makes the label come from the stored size, not from the last click.
    w.start_scene(game::scene_index::menu);
    EXPECT_EQ(w.text(subtitles_size_buttons + "Size_Text"), "small");
}

TEST(SubtitleSize, AnUnknownSizeIsRefusedAndADamagedOneReadsAsMedium) {
    ShellWorld w;
    w.world.settings().set_int("one", 1);
    w.start_scene(game::scene_index::menu);
    // Calls the handler directly with a name outside the sizes used above. It must log one line
    // and write nothing, which is why the key is still absent.
    w.world.find_component<game::Level_Selection>()->Text_Size("huge");
    EXPECT_EQ(w.count_lines("there is no text size \"huge\""), 1);
    EXPECT_EQ(subtitles_stored(w, "SubtitleSize"), "<absent>");

    // Written past the handler's check, as a damaged store would hold it. Reading must then fall
    // back to medium by itself.
    w.world.settings().set_string("SubtitleSize", "tiny");
    EXPECT_EQ(game::saved_text_size(w.world.settings()), game::TextSize::medium);
}

TEST(FirstLaunchControl, IsAskedOnceStoredAndAppliedAtTheLevelStart) {
    ShellWorld w;
    w.start_scene(game::scene_index::menu);
    ASSERT_TRUE(w.shown(subtitles_control_panel));
    // One press has to do four things: set the mode in use, store it, flush the settings and swap
    // the control panel for the player panel.
    ASSERT_TRUE(w.click(subtitles_control_panel + "/Tilt"));
    EXPECT_EQ(w.world.state().input_mode, "tilt");
    EXPECT_EQ(subtitles_stored(w, "ControlMode"), "tilt");
    EXPECT_FALSE(w.events("settings_flushed").empty()) << "a choice the player must not lose";
    EXPECT_FALSE(w.shown(subtitles_control_panel));
    EXPECT_TRUE(w.shown("/Canvas/Player_Panel"));

    w.start_scene(game::scene_index::menu);
    EXPECT_FALSE(w.shown(subtitles_control_panel)) << "not asked again";
    EXPECT_TRUE(w.shown(main_panel));

    // Overwrites the mode in memory only. The "tilt" expected after the level starts can then come
    // from nowhere but the store.
    w.world.state().input_mode = "steering_wheel";  // as a new run of the game begins
    w.start_scene(game::scene_index::gameplay);
    EXPECT_EQ(w.world.state().input_mode, "tilt");
}

TEST(FirstLaunchControl, ADamagedChoiceIsAnErrorLineAndTheLevelKeepsTheMode) {
    ShellWorld w;
    // Stored before the level starts, because that is when the choice is read. The mode already in
    // use must survive, and the bad value is reported once but not overwritten.
    w.world.settings().set_string("ControlMode", "joystick");
    w.start_scene(game::scene_index::gameplay);
    EXPECT_EQ(w.world.state().input_mode, "steering_wheel");
    EXPECT_EQ(w.count_lines("\"ControlMode\" holds \"joystick\", which is no driving control"), 1);
    EXPECT_EQ(subtitles_stored(w, "ControlMode"), "joystick") << "the store is left as it was";
}

TEST(FirstLaunchControl, AModeNoButtonShouldNameLeavesThePanelUp) {
    ShellWorld w;
    w.start_scene(game::scene_index::menu);
    // A refused mode leaves the panel open, so the player can still choose, and stores nothing
    // that a later start would take for an answer.
    w.world.find_component<game::Level_Selection>()->First_Control("joystick");
    EXPECT_EQ(w.count_lines("there is no driving control \"joystick\""), 1);
    EXPECT_TRUE(w.shown(subtitles_control_panel));
    EXPECT_EQ(subtitles_stored(w, "ControlMode"), "<absent>");
}

}  // namespace subtitles_and_control_test
