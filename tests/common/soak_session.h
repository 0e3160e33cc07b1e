#pragma once
// The game played session after session in one process, as the soak benchmark and its quick test
// play it, and the counts of what a long run could pile up.
//
// A session starts at the main menu: the app goes away and comes back (an app-open ad is due), a
// rewarded interstitial is asked for, a bus is bought in the garage, and the ten levels are
// played in turn, each behind the interstitials of its loading: the start cut-scene of every third
// level is skipped by a rewarded ad, every third level is won, restarted and won again, and the
// levels are left by Next and Home in turn, Home coming back through the menu. A session ends at
// the menu. Levels are driven by the autopilot, or won at once where only the loops matter.
// Every line must hold, so a session that goes astray stops with its FAIL line.
//
// Header-only: the suite's test programs and the soak benchmark build it each with its own links.

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "app/console/script.h"
#include "app/run_game.h"
#include "app/run_options.h"
#include "engine/core/world.h"
#include "game/ads/ads_controller.h"
#include "game/game_types.h"
#include "game/level/game_play.h"
#include "game/shell/level_selection.h"
#include "platform/ads/mobile_ads.h"

namespace fixtures {

// `first`: the player's first launch, from the splash. `drive`: the autopilot drives each level.
inline std::string soak_session_script(int session, bool first, bool drive) {
    std::string s;
    const auto line = [&s](const std::string& text) { s += text + '\n'; };
    const std::string screen_clears = "until Ads.screen.count = 0 within 30";
    if (first) {
        line("until Engine.scene = 1 within 8");
        line("frames 1");
        line("click /Canvas/Control_Panel/Steering_Wheel");
        line("click /Canvas/Player_Panel/Continue");
    }
    line("app background");
    line("wait 2");
    line("app foreground");
    line(screen_clears);
    line("call AdsController Test_ShowRewardInter_Admob");
    line(screen_clears);
    // A bus of its own each session: taken back first, so it can be bought again.
    const int bus = 2 + session % 4;
    line("setting coin int 100000");
    line(fmt::format("setting car{} int 0", bus));
    line("click //Garage_Button");
    line("frames 1");
    line(fmt::format("click /Canvas/Garage_Panel/Bus_Buttons/Bus_{}", bus));
    line(fmt::format("click /Canvas/Garage_Panel/Buy_Buttons/Buy_{}", bus));
    line(fmt::format("expect setting car{} = 1", bus));
    line("click /Canvas/Garage_Panel/Garage_Back");
    line("click Level_Selection.Level_Buttons[0]");
    line("until Engine.scene = 2 within 30");
    for (int level = 0; level < 10; ++level) {
        line("frames 1");
        line(screen_clears);
        const int plays = level % 3 == 1 ? 2 : 1;
        for (int play = 0; play < plays; ++play) {
            if (level % 3 == 0) {
                line("until /Canvas/Start_Skip_Btn/Start_Skip_Ad_Btn interactable within 10");
                line("click /Canvas/Start_Skip_Btn/Start_Skip_Ad_Btn");
                line(screen_clears);
            }
            if (drive) {
                line("autopilot on");
                line("until /Canvas/Win_Panel visible within 400");
                line("autopilot off");
            } else {
                line("call GamePlay Win");
                line("until /Canvas/Win_Panel visible within 3");
            }
            line(screen_clears);
            if (play + 1 < plays) {
                line("click /Canvas/Win_Panel/Restart");
                line("until /Canvas/Loading hidden within 30");
                line("frames 1");
            }
        }
        if (level == 9 || level % 2 == 0) {
            line("click /Canvas/Win_Panel/Home");
            line("until Engine.scene = 1 within 30");
            line("frames 1");
            if (level < 9) {
                line(fmt::format("click Level_Selection.Level_Buttons[{}]", level + 1));
                line("until Engine.scene = 2 within 30");
            }
        } else {
            line("click /Canvas/Win_Panel/Next");
            line("until /Canvas/Loading hidden within 30");
        }
        if (level < 9) {
            line(fmt::format("expect Level_Selection.Level_No = {}", level + 1));
        }
    }
    return s;
}

// What a long run must not pile up, counted between sessions.
struct SoakCounts {
    std::size_t objects = 0;
    std::size_t components = 0;
    std::size_t sequences = 0;
    std::size_t background_listeners = 0;
    std::size_t app_state_listeners = 0;
    int live_ads = 0;       // full-screen ads the game holds, undestroyed
    int abandoned_ads = 0;  // ads and views the game let go of without destroying them
    int banner_views = 0;   // banner views the game holds, undestroyed

    friend bool operator==(const SoakCounts&, const SoakCounts&) = default;
    [[nodiscard]] std::string describe() const {
        return fmt::format("{} objects, {} components, {} sequences, {} background listeners, {} app-state "
                           "listeners, {} live ads, {} abandoned ads, {} banner views",
                           objects, components, sequences, background_listeners, app_state_listeners, live_ads,
                           abandoned_ads, banner_views);
    }
};

inline SoakCounts soak_counts(engine::World& world) {
    SoakCounts c;
    c.objects = world.objects().size();
    for (const auto& object : world.objects()) {
        c.components += object->components().size();
    }
    c.sequences = world.scheduler().count();
    c.background_listeners = world.background_listener_count();
    const engine::Json ads = world.service<platform::ads::MobileAds>().snapshot();
    c.app_state_listeners = ads["app_state_listeners"].get<std::size_t>();
    for (const auto& [format, count] : ads["live"].items()) {
        (format == "banner" ? c.banner_views : c.live_ads) += count.get<int>();
    }
    for (const auto& [format, count] : ads["abandoned"].items()) {
        c.abandoned_ads += count.get<int>();
    }
    return c;
}

// The process's resident memory now and at its peak, in KiB.
inline long soak_resident_kib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
inline long soak_peak_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One game, opened as the runner opens it (a store in `data_dir`, the shipped scenes, no event
// log file), played a session at a time.
class SoakGame {
public:
    SoakGame(const std::filesystem::path& data_dir, const std::filesystem::path& scenes) {
        reset_statics();
        app::RunOptions options;
        options.data_dir = data_dir;
        options.fresh = true;
        options.scenes = scenes;
        options.seconds = 1e9;
        auto opened = app::GameRun::open(options);
        if (auto* run = std::get_if<std::unique_ptr<app::GameRun>>(&opened)) {
            run_ = std::move(*run);
        }
    }

    [[nodiscard]] bool opened() const { return run_ != nullptr; }
    [[nodiscard]] engine::World& world() { return run_->world(); }
    [[nodiscard]] int sessions() const { return sessions_; }

    // Plays the next session; empty when every line held, else what did not.
    std::string play(bool drive) {
        auto parsed = app::console::parse(soak_session_script(sessions_, sessions_ == 0, drive));
        if (auto* errors = std::get_if<std::vector<app::console::ParseError>>(&parsed)) {
            return app::console::describe(errors->front());
        }
        // Only the first session launches the game; the later ones go on from the menu.
        const std::function<void()> begin = [this, first = sessions_ == 0] {
            if (first) {
                run_->begin();
            }
        };
        const std::function<bool()> step = [this] { return run_->step(); };
        std::ostringstream out;
        const int status = app::console::run(std::get<app::console::Script>(parsed), world(), out, begin, step);
        ++sessions_;
        return status == 0 ? std::string() : fmt::format("session {}: {}", sessions_, out.str());
    }

    SoakGame(const SoakGame&) = delete;
    SoakGame& operator=(const SoakGame&) = delete;
    ~SoakGame() {
        run_.reset();
        reset_statics();
    }

private:
    // A launch starts from the process-wide values of a new app, and leaves them so.
    static void reset_statics() {
        game::registry().reset_statics();
        game::Level_Selection::Level_No = 0;
        game::GamePlay::coin = 0;
        game::GamePlay::clickCounter = 0;
        game::GamePlay::instance = {};
        game::AdsController::Instance = {};
    }

    std::unique_ptr<app::GameRun> run_;
    int sessions_ = 0;
};

}  // namespace fixtures
