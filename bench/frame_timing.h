#pragma once
// What a frame of the window costs, as its benchmarks read it: the process's CPU time (a software
// rasteriser's threads included, so it can exceed the frame's own time) and the wall time, each
// reported on average and at the 95th percentile.

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

inline double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double wall_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// `times` (seconds, one a frame) as the counters NAME_ms_mean and NAME_ms_p95.
inline void report_frame_times(benchmark::State& state, std::vector<double> times, const std::string& name) {
    if (times.empty()) {
        return;
    }
    std::sort(times.begin(), times.end());
    double sum = 0.0;
    for (const double t : times) {
        sum += t;
    }
    state.counters[name + "_ms_mean"] = sum * 1000.0 / static_cast<double>(times.size());
    state.counters[name + "_ms_p95"] = times[times.size() * 95 / 100] * 1000.0;
}

}  // namespace bench
