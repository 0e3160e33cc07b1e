#include "engine/render/meshes/level_meshes.h"

#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/meshes/city_meshes.h"

namespace engine::render::meshes {

namespace {

// FNV-1a over bytes: a digest, not a secret.
struct Digest {
    std::uint64_t value = 14695981039346656037ULL;
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value = (value ^ bytes[i]) * 1099511628211ULL;
        }
    }
    void add(const std::string& s) { add(s.data(), s.size()); }
    template <typename T>
    void add_value(const T& v) {
        add(&v, sizeof v);
    }
};

// Where a landmark's building stands: off the road, on the side of it its Look is, far enough
// that the road passes at its foot.
glm::mat4 landmark_placement(const Instance& landmark, const Vec3& extent, const std::vector<Vec3>& road) {
    const glm::mat4 at = ground_placement(landmark);
    if (road.size() < 2) {
        return at;
    }
    const glm::vec2 p{at[3].x, at[3].z};
    const NearestOnLine near = nearest_on_line(road, p);
    glm::vec2 away = p - near.point;
    if (glm::length(away) < 1e-3F) {
        away = {1.0F, 0.0F};
    }
    away = glm::normalize(away);
    const float off = 0.5F * std::hypot(extent.x, extent.z) + 14.0F;
    const glm::vec2 stand = near.point + away * off;
    glm::mat4 placed = at;
    placed[3] = glm::vec4(stand.x, 0.0F, stand.y, 1.0F);
    return placed;
}

}  // namespace

bool moves(const Instance& instance) {
    return instance.mesh == "bus" || instance.mesh == "figure" || instance.mesh == "passenger";
}

glm::mat4 ground_placement(const Instance& instance) {
    const glm::mat4& m = instance.world_matrix;
    glm::vec3 forward{m[2]};
    forward.y = 0.0F;
    forward = glm::length(forward) > 1e-5F ? glm::normalize(forward) : glm::vec3{0.0F, 0.0F, 1.0F};
    glm::mat4 placed = glm::translate(glm::mat4(1.0F), {m[3].x, 0.0F, m[3].z});
    return glm::rotate(placed, std::atan2(forward.x, forward.z), {0.0F, 1.0F, 0.0F});
}

std::uint64_t static_key(const RenderFrame& frame) {
    Digest d;
    for (const Instance& item : frame.instances) {
        if (item.mesh.empty() || moves(item)) {
            continue;
        }
        d.add(item.path);
        d.add(item.mesh);
        d.add_value(item.size);
        d.add_value(item.color);
        d.add(item.label);
        d.add(&item.world_matrix, sizeof item.world_matrix);
        d.add(item.points.data(), item.points.size() * sizeof(Vec3));
    }
    return d.value;
}

StaticWorld static_world(const RenderFrame& frame) {
    StaticWorld world;
    world.key = static_key(frame);
    const Instance* road = nullptr;
    for (const Instance& item : frame.instances) {
        if (item.mesh == "road" && item.points.size() >= 2) {
            road = &item;
            break;
        }
    }
    static const std::vector<Vec3> no_road;
    const std::vector<Vec3>& line = road != nullptr ? road->points : no_road;
    std::vector<ClearGround> clear;
    for (const Instance& item : frame.instances) {
        if (item.mesh == "road") {
            append(world.meshes, road_mesh(item.points, item.size.x, item.color), glm::mat4(1.0F));
        } else if (item.mesh == "route_arrows") {
            append(world.meshes, arrows_mesh(item.points, std::max(item.size.x, item.size.z) * 0.5F, item.color),
                    glm::mat4(1.0F));
        } else if (item.mesh == "landmark") {
            const LandmarkShape shape = landmark_shape(item.label);
            const Vec3 extent = landmark_extent(shape);
            const glm::mat4 at = landmark_placement(item, extent, line);
            append(world.meshes, landmark_mesh(shape, item.color), at);
            clear.push_back({{at[3].x, at[3].z}, 0.5F * std::hypot(extent.x, extent.z) + 4.0F});
        } else if (!item.mesh.empty() && !moves(item)) {
            const glm::mat4 at = ground_placement(item);
            append(world.meshes, look_mesh(item), at);
            clear.push_back({{at[3].x, at[3].z}, 0.5F * std::hypot(item.size.x, item.size.z) + 3.0F});
        }
    }
    if (road != nullptr) {
        City city = city_along(road->points, road->size.x, clear);
        for (const Mesh& m : city.meshes) {
            mesh_of(world.meshes, m.surface).append(m, glm::mat4(1.0F));
        }
        world.lamps = std::move(city.lamps);
    }
    return world;
}

}  // namespace engine::render::meshes
