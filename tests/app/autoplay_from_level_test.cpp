// An autoplayed run that starts in a level on a fresh store comes back to a menu that shows a
// first launch's panels over the exit. The autopilot must pass them and leave the game, as it
// does at the end of a whole session, instead of idling behind them until the run's time cap.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/run_options.h"
#include "common/captured_run.h"
#include "common/temp_dir.h"
#include "game/common/scene_index.h"

namespace autoplay_from_level_test {

namespace {
std::vector<nlohmann::json> autoplay_from_last_level_log(const fixtures::TempDir& dir, int& status) {
    app::RunOptions options;
    options.start_scene = game::scene_index::gameplay;
    options.level = 9;  // the tenth and last level, so only one is driven
    options.autoplay = true;
    options.fresh = true;
    options.data_dir = dir.path() / "data";
    options.events = (dir.path() / "events.jsonl").string();
    options.scenes = BUSGAME_SOURCE_DATA;
    status = fixtures::run_game_captured(options).status;
    std::vector<nlohmann::json> events;
    std::ifstream in(options.events);
    for (std::string line; std::getline(in, line);) {
        events.push_back(nlohmann::json::parse(line));
    }
    return events;
}

bool clicked(const std::vector<nlohmann::json>& events, const std::string& path) {
    for (const auto& e : events) {
        if (e.value("ev", "") == "click" && e.value("obj", "") == path) {
            return true;
        }
    }
    return false;
}
}  // namespace

TEST(AutoplayFromLevel, PassesTheFirstLaunchPanelsAndLeavesTheGame) {
    const fixtures::TempDir dir;
    int status = -1;
    const auto events = autoplay_from_last_level_log(dir, status);
    EXPECT_EQ(status, 0);
    ASSERT_GE(events.size(), 2U);
    for (const char* path : {"/Canvas/Control_Panel/Steering_Wheel", "/Canvas/Player_Panel/Continue",
                             "/Canvas/Main_Menue_Panel/Exit_Panel/Yes"}) {
        EXPECT_TRUE(clicked(events, path)) << path;
    }
    // Left through the exit panel a few minutes in: one level and the menu, not the time cap.
    EXPECT_EQ(events[events.size() - 2].value("ev", ""), "quit_requested");
    EXPECT_EQ(events.back().value("ev", ""), "shut_down");
    EXPECT_LT(events.back().value("t", 0.0), 600.0);
}

// A level the autopilot cannot drive: the bus stands, the run reaches its cap, and that is said,
// not passed off as a finished run.
TEST(AutoplayFromLevel, ALevelItCannotDriveFailsTheRun) {
    const fixtures::TempDir data;
    app::RunOptions options;
    options.field_sets = {"Autopilot.cruise_speed=0"};  // it never moves the bus
    options.start_scene = game::scene_index::gameplay;
    options.level = 9;
    options.autoplay = true;
    options.fresh = true;
    options.data_dir = data.path() / "store";
    options.events = (data.path() / "events.jsonl").string();
    options.scenes = BUSGAME_SOURCE_DATA;
    // Five times as long as the autopilot takes for this level, not the four hours of a real run.
    options.autoplay_cap_seconds = 720.0;
    const fixtures::CapturedRun run = fixtures::run_game_captured(options);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("--autoplay: the autopilot had not finished the game after 0.2 hours"), std::string::npos)
        << run.err;
}

}  // namespace autoplay_from_level_test
