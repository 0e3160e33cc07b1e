/*
 * Turns a scene data directory into a SceneSource ready to build from, or into the error lines
 * that refuse it. validate_scenes goes through load_scene_source too, so it refuses just what a
 * load refuses. The source's two build functions both call into the loaded library.
 */
#include "app/scene_source.h"

#include <algorithm>
#include <ostream>

#include <fmt/format.h>

#include "engine/scene_data/scene_library.h"
#include "engine/scene_data/schema.h"
#include "game/content_rules.h"
#include "game/common/scene_index.h"

namespace app {

bool SceneSource::has_scene(int index) const { return std::find(scenes.begin(), scenes.end(), index) != scenes.end(); }

std::variant<SceneSource, std::vector<std::string>> load_scene_source(const std::filesystem::path& dir,
                                                                      const engine::Registry& registry) {
    // Data that loads may still break the content rules, which only the game knows: what the check
    // refuses is never played.
    auto loaded = engine::scene_data::load(dir, registry, game::scene_index::loaded_by_the_game, game::content_rules::check);
    if (!loaded.library) {
        // A member of a local is not moved implicitly on return, so without the move every error
        // line would be copied.
        return std::move(loaded.errors);
    }
    SceneSource source;
    source.quality_presets = loaded.library->quality_presets();
    source.languages = loaded.library->languages();
    source.scenes = loaded.library->scenes();
    // The library handle is captured by value because `loaded` ends with this function while the
    // source lives on.
    source.build_reporting = [library = loaded.library](engine::World& world, int index) {
        return library->build_reporting(world, index);
    };
    source.builder = [library = loaded.library](engine::World& world, int index) { return library->build(world, index); };
    return source;
}

int validate_scenes(const std::filesystem::path& dir, const engine::Registry& registry, std::ostream& out) {
    const auto loaded = load_scene_source(dir, registry);
    // Null when the load succeeded, so the std::get further down cannot throw.
    if (const auto* errors = std::get_if<std::vector<std::string>>(&loaded)) {
        for (const auto& e : *errors) {
            out << e << '\n';
        }
        out << fmt::format("{} error(s)\n", errors->size());
        return 1;
    }
    out << fmt::format("scene data is valid: {} scene(s)\n", std::get<SceneSource>(loaded).scenes.size());
    return 0;
}

std::string scene_schema(const engine::Registry& registry) { return engine::scene_data::make_schema(registry).dump(2); }

}  // namespace app
