#pragma once
// The options of `busgame run`.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/analytics/dependency_status.h"
#include "platform/consent/consent_types.h"

namespace app {

// --frame-dump-at SECONDS:FILE: the render frame at that simulated time, written to FILE.
struct FrameDumpRequest {
    double seconds = 0.0;
    std::string file;
};

struct RunOptions {
    int start_scene = 0;
    std::optional<int> level;            // the current level index, set before the first scene
    std::optional<double> seconds;       // simulated real time after which the run stops
    std::optional<std::filesystem::path> script;  // "-" reads it from standard input
    bool console = false;                // read commands from standard input as they come
    std::filesystem::path data_dir;      // saved state
    bool fresh = false;                  // start from an empty store
    std::uint64_t seed = 1;
    int ram_mb = 4096;
    std::string events;                  // event log file, "-" for standard output, empty for none
    std::filesystem::path scenes;        // scene data directory
    bool autoplay = false;               // the autopilot plays the levels
    std::vector<std::string> field_sets;  // --set TYPE.FIELD=VALUE, each as written
    platform::DependencyStatus analytics = platform::DependencyStatus::available;  // the dependency check's answer
    std::optional<std::filesystem::path> ads;  // --ads FILE: the simulated ad network's configuration
    platform::consent::ConsentConfig consent;  // --consent-region, -answer, -update-error, -latency
    std::optional<platform::consent::ConsentStatus> consent_status;  // stored before the run
    std::vector<FrameDumpRequest> frame_dumps;  // in the order given
    // An autoplayed run's longest simulated time, when nothing else ends it (no option sets it; a
    // test that means its run to reach the cap sets one that fits the test).
    double autoplay_cap_seconds = 4.0 * 3600.0;
};

// Without a script, a run that nothing else stops ends after this much simulated time.
inline constexpr double default_run_seconds = 60.0;
// With the autopilot and no script, the run ends when the autopilot leaves the game from the menu,
// or after `RunOptions::autoplay_cap_seconds` at the latest.

// Runs the game; returns the process exit status (0 ok, 1 a failed script or console line or bad
// data, 2 a script that cannot be parsed or read, an old store that `--fresh` cannot remove, or a `--set`
// that names no designer value or gives one that does not fit, or an `--ads` file with problems).
int run_game(const RunOptions& options);

}  // namespace app
