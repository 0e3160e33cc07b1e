#pragma once
// The window's loop. Played live, it steps the engine by the wall clock (fixed 1/60 s steps
// through an accumulator, a frame's time clamped to 0.25 s) and draws after each batch of steps;
// with a script, it runs the console script in simulated time as the headless runner does,
// drawing every frame and taking the screenshots asked for at their simulated seconds. Closing
// the window or Escape quits the game as its exit panel does.

#include <iosfwd>
#include <vector>

#include "app/window/view/screenshot_plan.h"

namespace app {
class GameRun;
}

namespace app::window {

class Display;

struct PlayOptions {
    std::vector<ScreenshotRequest> screenshots;
    bool frame_report = false;  // the CPU time frames took, on standard error at the end
    // A capture run: only the frames a screenshot is due at are drawn; between them the world and
    // what the overlay follows (an ad's countdown, the subtitles) step as ever, unseen.
    bool only_screenshot_frames = false;
};

// Plays the run until it is over, leaving the caller to finish it (`GameRun::play_to_end`);
// returns the exit status (a script's, or 1 when a screenshot could not be taken or was never due).
int play(GameRun& run, Display& display, const PlayOptions& options);

}  // namespace app::window
