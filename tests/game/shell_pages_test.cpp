/*
 * Checks that the menu's page buttons open the addresses held in the Level_Selection settings, and
 * which addresses the browser layer accepts. Opened pages are recorded as "browser" events in the
 * world's log, which the tests read back in order. Refused or unset addresses leave a log line
 * instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/level_selection.h"
#include "platform/browser/system_browser.h"
#include "shell_world.h"

namespace shell_pages_test {

namespace {
using game_test::main_panel;
using game_test::ShellWorld;

// Addresses come out in the order they were opened, so a comparison checks order and number as
// well as content.
std::vector<std::string> opened(const ShellWorld& w) {
    std::vector<std::string> out;
    for (const auto& e : w.events("browser")) {
        out.push_back(e["url"].get<std::string>());
    }
    return out;
}
}  // namespace

TEST(MenuPages, EachPageButtonOpensTheAddressItsSettingHolds) {
    ShellWorld w;
    w.world.settings().set_int("one", 1);
    w.start_scene(game::scene_index::menu);
    const game::Level_Selection& menu = *w.world.find_component<game::Level_Selection>();
    // The addresses are copied from the live menu, so changing a setting needs no change here.
    // Only the pairing of button and field is fixed.
    const std::pair<const char*, std::string> cases[] = {
        {"More_Games_Button", menu.developer_page_url},
        {"Other_Game_Button", menu.other_game_url},
        {"Further_Game_Button", menu.further_game_url},
        {"Privacy_Policy_Button", menu.privacy_policy_url},
    };
    std::vector<std::string> expected;
    for (const auto& [button, address] : cases) {
        // Checked before the click, so an empty or malformed setting is reported with its button
        // and address.
        ASSERT_TRUE(platform::is_openable_address(address)) << button << ": " << address;
        ASSERT_TRUE(w.click(main_panel + "/" + button)) << button;
        expected.push_back(address);
    }
    EXPECT_EQ(opened(w), expected);
}

TEST(MenuPages, AnUnsetAddressOpensNothing) {
    ShellWorld w;
    w.start_scene(game::scene_index::menu);
    auto& menu = *w.world.find_component<game::Level_Selection>();
    // The address is cleared after the scene has started, so the handler must look at the field
    // when it is called.
    menu.privacy_policy_url.clear();
    menu.Privacy_Policy();
    EXPECT_TRUE(opened(w).empty());
    EXPECT_EQ(w.count_lines("privacy_policy_url is not set"), 1);
}

TEST(SystemBrowser, OpensOnlyWebAndStorePages) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"market://details?id=games.example.bus", true},
        {"", false},
        {"https://", false},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n; rm -rf ~", false},
        {"xdg-open https://example.org", false},
        {"HTTPS://EXAMPLE.ORG", false},
    };
    for (const auto& [address, openable] : cases) {
        EXPECT_EQ(platform::is_openable_address(address), openable) << address;
    }
}

TEST(SystemBrowser, RecordsAnOpenedPageAndRefusesAnotherWithAnErrorLine) {
    ShellWorld w;
    EXPECT_TRUE(platform::open_url(w.world, "https://example.org/privacy"));
    EXPECT_FALSE(platform::open_url(w.world, "ftp://example.org"));
    EXPECT_EQ(opened(w), std::vector<std::string>{"https://example.org/privacy"});
    // No scene is started, so the log holds no other lines: the opened page leaves an event and no
    // line, the refused one a single error.
    ASSERT_EQ(w.log.lines().size(), 1U);
    EXPECT_EQ(w.log.lines()[0].level, engine::LogLevel::error);
}

}  // namespace shell_pages_test
