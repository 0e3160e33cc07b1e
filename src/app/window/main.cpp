// busgame-play: the game in a window, in real time, with the runner's options; `busgame play`
// starts it. With --script it runs a console script in simulated time and can take screenshots.

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/console/commands.h"
#include "app/run_arguments.h"
#include "app/run_game.h"
#include "app/stop_signals.h"
#include "app/unexpected_error.h"
#include "app/window/display.h"
#include "app/window/play_loop.h"
#include "app/window/view/screenshot_plan.h"
#include "app/window/view/window_size.h"

namespace {

bool set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

// Every error a person can cause is caught and answered below; what no handler expects (memory
// running out) is said in one line with its own exit status, the run's progress saved first when
// there is a run (`GameRun::play_to_end`).
int main(int argc, char** argv) try {
    CLI::App cli{"busgame play: the bus-driving game in a window (a click or a finger taps the screens, arrows or "
                 "WASD drive, Q and E tilt, H sounds the horn, Tab and Enter walk the screens, Escape goes back, F1 "
                 "shows the developer's panels, F2 the world from above as a designer's map, F3 the trigger volumes "
                 "on it)"};
    cli.set_version_flag("--version", std::string("busgame ") + BUSGAME_VERSION);
    cli.footer(
        "Exit status:\n"
        "  0  the game was played to its end (every script line held, every screenshot written)\n"
        "  1  a script line failed, scene data with errors, or a screenshot not written or never due\n"
        "  2  bad arguments, no display to open a window on, or what `busgame run` refuses with 2\n"
        "  70  an unexpected error inside the program (one line says what; a run's progress is saved first)\n"
        "  128+N  stopped by signal N: 129 SIGHUP, 130 SIGINT, 143 SIGTERM (one line says so; the progress\n"
        "     is saved first)");
    app::RunArguments run_args;
    app::add_run_options(cli, run_args);
    std::vector<std::string> screenshot_texts;
    cli.add_option("--screenshot-at", screenshot_texts,
                   "SECONDS:FILE.png: write what the window shows at this simulated time (repeatable)")
        ->check(CLI::Validator(
            [](const std::string& text) {
                auto parsed = app::window::parse_screenshot_request(text);
                const std::string* why = std::get_if<std::string>(&parsed);
                return why != nullptr ? *why : std::string{};
            },
            "SECONDS:FILE.png"));
    app::window::WindowSize window_size;
    cli.add_option_function<std::string>(
           "--window-size",
           [&window_size](const std::string& text) {
               window_size = std::get<app::window::WindowSize>(app::window::parse_window_size(text));
           },
           "WIDTHxHEIGHT: the window's size in pixels (default 1280x720; a phone's 2400x1080 too)")
        ->check(CLI::Validator(
            [](const std::string& text) {
                auto parsed = app::window::parse_window_size(text);
                const std::string* why = std::get_if<std::string>(&parsed);
                return why != nullptr ? *why : std::string{};
            },
            "WIDTHxHEIGHT"));
    app::window::PlayOptions play;
    cli.add_flag("--frame-report", play.frame_report, "At the end, the CPU time frames took, on standard error");
    cli.add_flag("--draw-only-screenshots", play.only_screenshot_frames,
                 "With --script: draw only the frames a --screenshot-at is due at, the world and the screens "
                 "stepping unseen between them (the pictures come sooner)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = cli.exit(e);
        return status == 0 ? 0 : 2;
    }
    if (play.only_screenshot_frames && run_args.script.empty()) {
        std::cerr << "busgame play: --draw-only-screenshots needs a --script: a person would see the window stand still\n";
        return 2;
    }
    if (run_args.run.console) {
        std::cerr << "busgame play: the window has no console; give it a --script, or use busgame run --console\n";
        return 2;
    }
    for (const std::string& text : screenshot_texts) {
        play.screenshots.push_back(std::get<app::window::ScreenshotRequest>(app::window::parse_screenshot_request(text)));
    }
    auto options = app::run_options_from(run_args, argv[0], std::cerr);
    if (!options) {
        return 2;
    }
    // A person plays until they quit: the headless runner's minute, its cap when nothing else
    // stops a run, would close the window on them.
    if (!options->seconds && !options->script && !options->autoplay) {
        options->seconds = app::console::max_seconds;
    }
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        std::cerr << "busgame play: there is no display to open a window on (DISPLAY is not set); "
                     "busgame run plays the game headless\n";
        return 2;
    }
    // Without a GPU the GL driver draws on the CPU with a thread for every core, and at this
    // window's size waking them all each frame costs more CPU than the drawing they share out:
    // live play asks it to draw on the calling thread, unless the player set a number. A scripted
    // run keeps the threads, as it means to get through its frames as fast as it can.
    if (!options->script) {
        setenv("LP_NUM_THREADS", "0", 0);
    }
    // Caught before the display opens, so SDL, which leaves a signal alone that already has a
    // handler, does not turn them into a plain quit.
    const app::StopSignals stop_signals;
    auto display = app::window::Display::open("Bus game", window_size.width, window_size.height);
    if (const std::string* why = std::get_if<std::string>(&display)) {
        std::cerr << "busgame play: " << *why << "; busgame run plays the game headless\n";
        return 2;
    }
    auto opened = app::GameRun::open(*options);
    if (const int* status = std::get_if<int>(&opened)) {
        return *status;
    }
    app::GameRun& run = *std::get<std::unique_ptr<app::GameRun>>(opened);
    return run.play_to_end("busgame play", [&]() {
        return app::window::play(run, *std::get<std::unique_ptr<app::window::Display>>(display), play);
    });
} catch (...) {
    return app::say_unexpected_error("busgame play");
}
