// Reading a data file whose object holds 200,000 keys, the shape a hostile or runaway file takes
// (an --ads file or a scene's fields with every key unknown), three ways through the reader that
// keeps the keys in document order:
//   Plain     the quick pass over plain JSON;
//   Careful   the careful parser, which one \u escape sends the text to;
//   Reported  the quick pass, then every key placed at its line and column, as when each one is
//             reported as unknown.
// The yardstick, timed in the same iteration, is the JSON library's own parse of the same text
// into its sorted (not order-keeping) document. Aim: every way within a small multiple of it, so
// that the cost stays linear in the number of keys (`x_parse`).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene_data/json_file.h"

namespace {

using Stopwatch = std::chrono::steady_clock;
using engine::scene_data::JsonFile;

constexpr std::size_t wide_keys = 200000;

double seconds_since(Stopwatch::time_point start) {
    return std::chrono::duration<double>(Stopwatch::now() - start).count();
}

std::string wide_object(bool careful) {
    std::string text = careful ? "{\"\\u0065\": 0" : "{\"e\": 0";
    for (std::size_t i = 0; i < wide_keys; ++i) {
        text += ",\n  \"unknown_key_" + std::to_string(i) + "\": " + std::to_string(i);
    }
    return text + "\n}";
}

enum Way { plain, careful, reported };

void BM_WideObjectAgainstLibraryParse(benchmark::State& state) {
    const auto way = static_cast<Way>(state.range(0));
    const std::string text = wide_object(way == careful);
    std::vector<std::string> pointers;
    if (way == reported) {
        for (std::size_t i = 0; i < wide_keys; ++i) {
            pointers.push_back("/unknown_key_" + std::to_string(i));
        }
    }
    double ours_seconds = 0.0;
    double library_seconds = 0.0;
    for (auto _ : state) {
        const auto ours_start = Stopwatch::now();
        const JsonFile::Parsed parsed = JsonFile::parse(text);
        for (const std::string& pointer : pointers) {
            benchmark::DoNotOptimize(parsed.file->locate(pointer));
        }
        const double ours = seconds_since(ours_start);
        benchmark::DoNotOptimize(parsed.file.get());
        const auto library_start = Stopwatch::now();
        const nlohmann::json library = nlohmann::json::parse(text);
        library_seconds += seconds_since(library_start);
        benchmark::DoNotOptimize(library.size());
        ours_seconds += ours;
        state.SetIterationTime(ours);
    }
    const auto reads = static_cast<double>(state.iterations());
    state.counters["library_ms"] = reads > 0 ? library_seconds / reads * 1e3 : 0.0;
    state.counters["x_parse"] = library_seconds > 0.0 ? ours_seconds / library_seconds : 0.0;
}
BENCHMARK(BM_WideObjectAgainstLibraryParse)
    ->ArgName("way")
    ->Arg(plain)
    ->Arg(careful)
    ->Arg(reported)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
