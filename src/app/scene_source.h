#pragma once
// The runner's view of the scene data: a validated library that builds scenes into a world, the
// validator's report and the generated schema.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene_data/languages_file.h"

namespace app {

struct SceneSource {
    engine::SceneBuilder builder;
    // Builds as `builder` does, and gives why the scene is not whole (none when it is).
    std::function<std::vector<std::string>(engine::World&, int)> build_reporting;
    std::vector<std::string> quality_presets;
    engine::scene_data::Languages languages;
    std::vector<int> scenes;  // build indices present
    [[nodiscard]] bool has_scene(int index) const;
};

// The data set validated whole, the game's content rules included, as `validate_scenes` checks it;
// on any error, every error line and nothing to build.
[[nodiscard]] std::variant<SceneSource, std::vector<std::string>> load_scene_source(const std::filesystem::path& dir,
                                                                                   const engine::Registry& registry);

// Prints every error, or a one-line summary when there is none; returns the exit status (0 or 1).
int validate_scenes(const std::filesystem::path& dir, const engine::Registry& registry, std::ostream& out);

// The JSON Schema of scene files, generated from the registry, pretty-printed.
[[nodiscard]] std::string scene_schema(const engine::Registry& registry);

}  // namespace app
