#pragma once
// A game set up as a run's options ask: the event log, the settings store, the world with its
// scenes, services and designer values, and the script to run. The headless runner and the
// window both start from here, so a run means the same in either.

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "app/console/script.h"
#include "app/data_dir_lock.h"
#include "app/frame_dumps.h"
#include "app/run_options.h"
#include "engine/core/event_log.h"
#include "engine/core/world.h"
#include "engine/settings/settings_store.h"

namespace app {

class GameRun {
public:
    // The set-up, or the exit status after saying on standard error why there is none (the
    // statuses `run_game` names).
    [[nodiscard]] static std::variant<std::unique_ptr<GameRun>, int> open(const RunOptions& options);

    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;
    ~GameRun();

    [[nodiscard]] engine::World& world() { return *world_; }
    [[nodiscard]] const std::optional<console::Script>& script() const { return script_; }

    // Loads the first scene and runs the frame that builds it (it stands at time 0); a run
    // stopped before it builds nothing.
    void begin();
    // One frame; false once the game has quit, the run reached its time cap or a stop signal came
    // (see stop_signals.h; the frame it came in is the last).
    bool step();
    // A scene the data could not build whole, said on standard error as it happened: the run's
    // steps end there, and the run fails (status 1).
    [[nodiscard]] bool scene_unbuilt() const { return scene_unbuilt_; }
    // Ends the run as a quit does: every scene object goes and the store is flushed.
    void finish();
    // After `finish`: why the event log did not all reach its file (a full disk shows only as a
    // stream that failed), said on standard error; false when it did or there is none.
    [[nodiscard]] bool event_log_lost();
    // Plays the run with `loop`, which returns its exit status, then ends it (`finish`) and gives
    // the status, or 2 when the event log did not all reach its file. A run cut short ends the
    // same way, the store flushed, and says so in one line that begins with `program` ("busgame",
    // "busgame play") and tells whether the progress was saved: a stop signal gives 128 + its
    // number, an exception nobody expected `unexpected_error_status` (unexpected_error.h).
    [[nodiscard]] int play_to_end(std::string_view program, const std::function<int()>& loop);

private:
    explicit GameRun(RunOptions options) : options_(std::move(options)), frame_dumps_(options_.frame_dumps) {}

    // Whether a stop signal has come; the first time it has, the event log tells of it.
    bool stopped();
    // `finish`, and the store flushed even when what the game does at a quit throws; whether
    // every value written is on disk.
    bool finish_and_flush();

    RunOptions options_;
    FrameDumps frame_dumps_;
    engine::EventLog log_;
    std::optional<DataDirLock> data_dir_lock_;  // before the store, so it outlives it
    std::ofstream events_file_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<engine::World> world_;  // last: it holds the log and the store
    std::optional<console::Script> script_;
    std::int64_t frame_cap_ = 0;
    bool finished_ = false;
    bool stop_logged_ = false;
    bool scene_unbuilt_ = false;
};

}  // namespace app
