#pragma once
// `busgame map`: a level seen from above, as an SVG picture for level designers. It shows the
// world's still shapes as the renderer's meshes make them (the road with its markings, the
// buildings, palms, sand and sea), the trigger volumes with their tags, the level's markers, the bus, every waypoint path as
// the design view's preview draws it (in the preview's own colours) and, over it, the route its
// walkers really walk; labels never cover each other, and a key with a scale bar sits below.

#include <filesystem>
#include <iosfwd>
#include <string>

namespace engine {
class Registry;
class SceneObject;
class World;
}  // namespace engine

namespace app {

// The picture of `level_root` and of every design preview active in the world.
[[nodiscard]] std::string level_map_svg(const engine::World& world, const engine::SceneObject& level_root);

// Builds the gameplay scene from `scenes` with `level` (0 to 9) as the current level, lets its first
// frames run (the level is shown, the walkers are spawned) and writes the picture to `out`.
// Returns the exit status: 0, or 1 (after a message on `errors`) when the data cannot be built.
int render_level_map(const std::filesystem::path& scenes, const engine::Registry& registry, int level, std::ostream& out,
                     std::ostream& errors);

}  // namespace app
