#include "app/ads_file.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/scene_data/json_file.h"
#include "platform/ads/network_file.h"

namespace app {

std::variant<platform::ads::NetworkConfig, std::vector<std::string>> read_ads_file(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::vector<std::string>{fmt::format("--ads: cannot read {}", name)};
    }
    std::ostringstream text;
    text << file.rdbuf();
    auto parsed = engine::scene_data::JsonFile::parse(text.str());
    std::vector<std::string> errors;
    const auto place = [&](std::optional<engine::scene_data::TextPosition> at) {
        return at ? fmt::format("{}:{}:{}", name, at->line, at->column) : name;
    };
    for (const auto& problem : parsed.problems) {
        errors.push_back(fmt::format("{}: {}{}", place(problem.at), problem.pointer.empty() ? "" : problem.pointer + ": ",
                                     problem.message));
    }
    if (!parsed.file || !errors.empty()) {
        return errors;
    }
    auto config = platform::ads::read_network_config(parsed.file->json());
    if (auto* problems = std::get_if<std::vector<platform::ads::ConfigProblem>>(&config)) {
        for (const auto& problem : *problems) {
            errors.push_back(fmt::format("{}: {}: {}", place(parsed.file->locate(problem.pointer)),
                                         problem.pointer.empty() ? "/" : problem.pointer, problem.message));
        }
        return errors;
    }
    return std::get<platform::ads::NetworkConfig>(config);
}

}  // namespace app
