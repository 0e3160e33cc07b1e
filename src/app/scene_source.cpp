/*
 * Gives the runner a library that can build scenes, a printed check of the data, or the schema
 * text. Loading and checking read the directory through the same engine loader, but only checking
 * hands it the game's content rules. Data that breaks just those rules therefore still loads for a
 * run.
 */
#include "app/scene_source.h"

#include <algorithm>
#include <ostream>

#include <fmt/format.h>

#include "engine/scene_data/scene_library.h"
#include "engine/scene_data/schema.h"
#include "game/content_rules.h"
#include "game/shell/scene_index.h"

namespace app {

bool SceneSource::has_scene(int index) const { return std::find(scenes.begin(), scenes.end(), index) != scenes.end(); }

std::variant<SceneSource, std::vector<std::string>> load_scene_source(const std::filesystem::path& dir,
                                                                      const engine::Registry& registry) {
    auto loaded = engine::scene_data::load(dir, registry, game::scene_index::loaded_by_the_game);
    if (!loaded.library) {
        return std::move(loaded.errors);
    }
    SceneSource source;
    source.quality_presets = loaded.library->quality_presets();
    source.scenes = loaded.library->scenes();
    // The lambda holds its own copy of `library`, because `loaded` ends with this function while
    // the builder is called later.
    source.builder = [library = loaded.library](engine::World& world, int index) { return library->build(world, index); };
    return source;
}

int validate_scenes(const std::filesystem::path& dir, const engine::Registry& registry, std::ostream& out) {
    // Data that loads may still break the content rules, which only the game knows.
    const auto loaded =
        engine::scene_data::load(dir, registry, game::scene_index::loaded_by_the_game, game::content_rules::check);
    const std::vector<std::string>& errors = loaded.errors;
    if (!errors.empty()) {
        for (const auto& e : errors) {
            out << e << '\n';
        }
        out << fmt::format("{} error(s)\n", errors.size());
        return 1;
    }
    // Reading `library` here relies on the loader giving one whenever it reports no errors.
    out << fmt::format("scene data is valid: {} scene(s)\n", loaded.library->scenes().size());
    return 0;
}

std::string scene_schema(const engine::Registry& registry) { return engine::scene_data::make_schema(registry).dump(2); }

}  // namespace app
