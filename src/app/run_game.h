#pragma once
// A game set up as a run's options ask: the event log, the settings store, the world with its
// scenes, services and designer values, and the script to run. The headless runner and the
// window both start from here, so a run means the same in either.

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include "app/console/script.h"
#include "app/data_dir_lock.h"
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

    // Loads the first scene and runs the frame that builds it (it stands at time 0).
    void begin();
    // One frame; false once the game has quit or the run reached its time cap.
    bool step();
    // Ends the run as a quit does: every scene object goes and the store is flushed.
    void finish();
    // After `finish`: why the event log did not all reach its file (a full disk shows only as a
    // stream that failed), said on standard error; false when it did or there is none.
    [[nodiscard]] bool event_log_lost();

private:
    explicit GameRun(RunOptions options) : options_(std::move(options)) {}

    RunOptions options_;
    engine::EventLog log_;
    std::optional<DataDirLock> data_dir_lock_;  // before the store, so it outlives it
    std::ofstream events_file_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<engine::World> world_;  // last: it holds the log and the store
    std::optional<console::Script> script_;
    std::int64_t frame_cap_ = 0;
    bool finished_ = false;
};

}  // namespace app
