// Which shape an instance's Look names.

#include <array>
#include <string_view>
#include <utility>

#include "engine/render/meshes/look_meshes.h"

namespace engine::render::meshes {

namespace {

using Maker = MeshSet (*)(const Vec3&, const Color&);

// The count must equal the number of rows: a larger one would leave a pair with an empty name and
// a null maker, which an instance with an empty mesh name would match and call.
constexpr std::array<std::pair<std::string_view, Maker>, 11> makers{{
    {"bus", bus_mesh},
    {"figure", person_mesh},
    {"passenger", person_mesh},
    {"stop", stop_mesh},
    {"toll", toll_mesh},
    {"barrier", barrier_mesh},
    {"sign", sign_mesh},
    {"building", building_mesh},
    {"tree", palm_mesh},
    {"parking", parking_mesh},
    {"check_point", check_point_mesh},
}};

}  // namespace

MeshSet look_mesh(const Instance& instance) {
    // A landmark's shape is its label's, not its size's.
    if (instance.mesh == "landmark") {
        return landmark_mesh(landmark_shape(instance.label), instance.color);
    }
    for (const auto& [kind, make] : makers) {
        if (kind == instance.mesh) {
            return make(instance.size, instance.color);
        }
    }
    // Roads, route arrows, unknown names and empty names end here; the empty set adds nothing when
    // appended.
    return {};
}

}  // namespace engine::render::meshes
