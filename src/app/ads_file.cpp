/*
 * Reads the network configuration from the file given to --ads, or returns messages that say what
 * is wrong with it. The text goes through a capped read, a JSON parse and a check of its contents
 * in that order, and a failure at one stage returns before the next begins. The last two stages
 * gather their problems into one list, so a person can mend several at once.
 */
#include "app/ads_file.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <utility>

#include <fmt/format.h>

#include "app/capped_input.h"
#include "app/input_limits.h"
#include "engine/scene_data/diagnostics.h"
#include "engine/scene_data/json_file.h"
#include "platform/ads/network_file.h"

namespace app {

std::variant<platform::ads::NetworkConfig, std::vector<std::string>> read_ads_file(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::vector<std::string>{fmt::format("--ads: cannot read {}", name)};
    }
    // The cap comes before the parse, so a file over the limit never reaches the JSON parser.
    const auto text = read_capped(file, limits::ads_file_bytes);
    if (!text) {
        return std::vector<std::string>{
            fmt::format("--ads: {} is larger than an ads file may be ({})", name, cap_text(limits::ads_file_bytes))};
    }
    auto parsed = engine::scene_data::JsonFile::parse(*text);
    std::vector<std::string> errors;
    // Gives name:line:column, such as ads.json:3:7, or the name alone when the position is
    // unknown.
    const auto place = [&](std::optional<engine::scene_data::TextPosition> at) {
        return at ? fmt::format("{}:{}:{}", name, at->line, at->column) : name;
    };
    for (const auto& problem : parsed.problems) {
        errors.push_back(fmt::format("{}: {}{}", place(problem.at),
                                     problem.pointer.empty() ? "" : engine::scene_data::cut(problem.pointer) + ": ",
                                     problem.message));
    }
    // A parse that yields a file but also reports problems still stops here; past this point
    // parsed.file is set, which the locate calls below rely on.
    if (!parsed.file || !errors.empty()) {
        return errors;
    }
    auto config = platform::ads::read_network_config(parsed.file->json());
    if (auto* problems = std::get_if<std::vector<platform::ads::ConfigProblem>>(&config)) {
        // The reader checks the sections in an order of its own; a person reads the file top down
        // (a problem with no place in the text, the whole file's, comes first).
        std::vector<std::pair<std::pair<std::size_t, std::size_t>, std::string>> placed;
        for (const auto& problem : *problems) {
            const auto at = parsed.file->locate(problem.pointer);
            placed.emplace_back(at ? std::pair(at->line, at->column) : std::pair<std::size_t, std::size_t>(0, 0),
                                fmt::format("{}: {}: {}", place(at),
                                            problem.pointer.empty() ? "/" : engine::scene_data::cut(problem.pointer),
                                            problem.message));
        }
        // Positions compare as numbers, line before column, so 3:9 comes ahead of 12:1, which
        // sorting the finished text would reverse. Problems at the same position keep the reader's
        // order.
        std::stable_sort(placed.begin(), placed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [at, line] : placed) {
            errors.push_back(std::move(line));
        }
        return errors;
    }
    return std::get<platform::ads::NetworkConfig>(config);
}

}  // namespace app
