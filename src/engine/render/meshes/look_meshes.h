#pragma once
// The shape of each kind of thing a Look names, made from its size and colour alone (and a road's
// or a row of arrows' points), in the thing's own space: x across, y up from the ground it stands
// on, z ahead. A thing stays within its Look's box, centred across and along, from its foot up;
// a landmark is the one exception: its Look is where a player passes it, and the building it names
// is far taller (`landmark_extent`).

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/meshes/mesh.h"
#include "engine/render/render_frame.h"

namespace engine::render::meshes {

[[nodiscard]] glm::vec4 rgba(const Color& c);

[[nodiscard]] MeshSet bus_mesh(const Vec3& size, const Color& paint);
[[nodiscard]] MeshSet person_mesh(const Vec3& size, const Color& clothes);
// A person in mid-stride: `stride` from -1 (the left leg ahead) through 0 (standing) to 1 (the
// right leg ahead), the arms swinging against the legs. A walk is these poses in turn.
[[nodiscard]] MeshSet person_pose_mesh(const Vec3& size, const Color& clothes, float stride);
[[nodiscard]] MeshSet stop_mesh(const Vec3& size, const Color& color);
[[nodiscard]] MeshSet toll_mesh(const Vec3& size, const Color& color);
[[nodiscard]] MeshSet barrier_mesh(const Vec3& size, const Color& color);
[[nodiscard]] MeshSet sign_mesh(const Vec3& size, const Color& color);
[[nodiscard]] MeshSet building_mesh(const Vec3& size, const Color& color);
[[nodiscard]] MeshSet palm_mesh(const Vec3& size, const Color& color);
[[nodiscard]] MeshSet lamp_mesh(float height);
[[nodiscard]] MeshSet parking_mesh(const Vec3& size, const Color& color);
[[nodiscard]] MeshSet check_point_mesh(const Vec3& size, const Color& color);

// Which landmark a label names, by the words a narration uses for it.
enum class LandmarkShape { tallest_tower, grand_mosque, tower };
[[nodiscard]] LandmarkShape landmark_shape(std::string_view label);
[[nodiscard]] Vec3 landmark_extent(LandmarkShape shape);
[[nodiscard]] MeshSet landmark_mesh(LandmarkShape shape, const Color& color);

// In the world, along the points: the road (`size.x` wide) with its lanes, markings and kerbs;
// an arrow flat on the road at each point, pointing on to the next.
[[nodiscard]] MeshSet road_mesh(const std::vector<Vec3>& points, float width, const Color& asphalt);
[[nodiscard]] MeshSet arrows_mesh(const std::vector<Vec3>& points, float size, const Color& color);

// The shape of an instance that stands in its own space, by its Look's kind: the bus, people,
// places, props. Empty for the kinds laid out in the world (road, arrows) and for none.
[[nodiscard]] MeshSet look_mesh(const Instance& instance);

}  // namespace engine::render::meshes
