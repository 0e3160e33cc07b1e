// Twenty whole sessions in one process, each driven by the autopilot through the ten levels with
// its Restart, Next and Home loops, every kind of ad and a garage purchase (tests/common/
// soak_session.h). Reports the peak resident memory and how much the resident memory grows per
// session after the first; the aim is no growth. The counts of live objects, components,
// sequences, listeners and the SDK stand-in's ads and banner views after each session must equal
// those after the first, or the run stops with an error. Also reported: the log lines and
// analytics names the event log keeps for queries, which grow with play by design.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "common/soak_session.h"

namespace {

constexpr int soak_sessions = 20;

void TwentySessionsInOneProcess(benchmark::State& state) {
    const std::filesystem::path data_dir =
        std::filesystem::temp_directory_path() / ("busgame_soak_bench." + std::to_string(getpid()));
    long first_resident = 0;
    long last_resident = 0;
    std::size_t first_lines = 0;
    std::size_t last_lines = 0;
    for (auto _ : state) {
        // Each repetition starts from a new player's store, as the first one did.
        std::filesystem::remove_all(data_dir);
        fixtures::SoakGame game(data_dir, BUSGAME_SOURCE_DATA);
        if (!game.opened()) {
            state.SkipWithError("the game does not open");
            break;
        }
        fixtures::SoakCounts first;
        for (int session = 0; session < soak_sessions; ++session) {
            if (const std::string failed = game.play(true); !failed.empty()) {
                state.SkipWithError(failed.c_str());
                break;
            }
            const fixtures::SoakCounts counts = fixtures::soak_counts(game.world());
            const std::size_t lines = game.world().log().lines().size() +
                                      game.world().log().analytics_events().size();
            if (session == 0) {
                first = counts;
                first_resident = fixtures::soak_resident_kib();
                first_lines = lines;
            } else if (counts != first) {
                const std::string why = "session " + std::to_string(session + 1) + " left " + counts.describe() +
                                        "; the first left " + first.describe();
                state.SkipWithError(why.c_str());
                break;
            }
            last_resident = fixtures::soak_resident_kib();
            last_lines = lines;
        }
    }
    std::filesystem::remove_all(data_dir);
    const double later = soak_sessions - 1;
    state.counters["sessions"] = soak_sessions;
    state.counters["peak_rss_MiB"] = static_cast<double>(fixtures::soak_peak_kib()) / 1024.0;
    state.counters["rss_growth_KiB_per_session"] = static_cast<double>(last_resident - first_resident) / later;
    state.counters["kept_log_entries_per_session"] = static_cast<double>(last_lines - first_lines) / later;
}
BENCHMARK(TwentySessionsInOneProcess)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
