#include "engine/render/meshes/level_meshes.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <iterator>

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

constexpr float stop_clearance = 40.0F;
constexpr float landmark_ahead = 320.0F;
constexpr float landmark_aside = 12.0F;

// A place's stand beside the road: `off` metres from the road's nearest point towards `side`
// (a point of the ground; the place's own when that is on the road), facing the road.
glm::mat4 beside_road(const glm::mat4& at, glm::vec2 side, float off, const std::vector<Vec3>& road) {
    if (road.size() < 2) {
        return at;
    }
    const NearestOnLine near = nearest_on_line(road, side);
    glm::vec2 away = side - near.point;
    away = glm::length(away) > 1e-3F ? glm::normalize(away) : glm::vec2{1.0F, 0.0F};
    const glm::vec2 stand = near.point + away * off;
    glm::mat4 placed = glm::translate(glm::mat4(1.0F), {stand.x, 0.0F, stand.y});
    return glm::rotate(placed, std::atan2(-away.x, -away.y), {0.0F, 1.0F, 0.0F});
}

// Where a landmark's building stands: its Look is where the narration names it, so the building
// rises well ahead of that point along the road, to one side, where a driver sees it coming from
// behind the bus: a tower seen from close by is a wall.
glm::mat4 ahead_of_trigger(const glm::mat4& at, float reach, float road_half, const std::vector<Vec3>& road) {
    if (road.size() < 2) {
        return at;
    }
    const glm::vec2 trigger{at[3].x, at[3].z};
    const NearestOnLine near = nearest_on_line(road, trigger);
    const glm::vec2 left{-near.heading.y, near.heading.x};
    glm::vec2 stand = trigger;
    for (const float side : {-1.0F, 1.0F}) {
        stand = near.point + near.heading * landmark_ahead + left * (side * (road_half + reach + landmark_aside));
        if (nearest_on_line(road, stand).distance > road_half + reach + 10.0F) {
            break;  // clear of the road where it bends on
        }
    }
    glm::mat4 placed = glm::translate(glm::mat4(1.0F), {stand.x, 0.0F, stand.y});
    return glm::rotate(placed, std::atan2(near.heading.x, near.heading.y), {0.0F, 1.0F, 0.0F});
}

// Where a stop's people wait: the middle of those below it, or the stop itself.
glm::vec2 waiting_side(const std::vector<Instance>& items, std::size_t stop) {
    const std::string& path = items[stop].path;
    glm::vec2 sum{0.0F};
    int count = 0;
    for (std::size_t i = stop + 1; i < items.size() && items[i].path.starts_with(path + "/"); ++i) {
        if (moves(items[i])) {
            sum += glm::vec2{items[i].world_matrix[3].x, items[i].world_matrix[3].z};
            ++count;
        }
    }
    return count > 0 ? sum / static_cast<float>(count)
                     : glm::vec2{items[stop].world_matrix[3].x, items[stop].world_matrix[3].z};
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

namespace {

const Instance* road_of(const RenderFrame& frame) {
    const auto road = std::find_if(frame.instances.begin(), frame.instances.end(),
                                   [](const Instance& i) { return i.mesh == "road" && i.points.size() >= 2; });
    return road != frame.instances.end() ? &*road : nullptr;
}

}  // namespace

std::uint64_t city_key(const RenderFrame& frame) {
    Digest d;
    if (const Instance* road = road_of(frame)) {
        d.add_value(road->size.x);
        d.add(road->points.data(), road->points.size() * sizeof(Vec3));
    }
    return d.value;
}

MeshSet places_meshes(const RenderFrame& frame, std::vector<ClearGround>& clear) {
    MeshSet out;
    const Instance* road = road_of(frame);
    static const std::vector<Vec3> no_road;
    const std::vector<Vec3>& line = road != nullptr ? road->points : no_road;
    const float road_half = road != nullptr ? road->size.x * 0.5F : 0.0F;
    for (std::size_t i = 0; i < frame.instances.size(); ++i) {
        const Instance& item = frame.instances[i];
        glm::mat4 at = ground_placement(item);
        Vec3 extent = item.size;
        MeshSet shape;
        if (item.mesh == "road") {
            append(out, road_mesh(item.points, item.size.x, item.color), glm::mat4(1.0F));
            continue;
        }
        if (item.mesh == "route_arrows") {
            append(out, arrows_mesh(item.points, std::max(item.size.x, item.size.z) * 0.5F, item.color),
                   glm::mat4(1.0F));
            continue;
        }
        if (item.mesh == "landmark") {
            continue;  // the city's
        }
        if (item.mesh == "stop") {
            // Its Look is where the bus stops; the shelter stands on the verge where its people wait.
            at = beside_road(at, waiting_side(frame.instances, i), road_half + item.size.z * 0.5F + 0.3F, line);
            shape = look_mesh(item);
        } else if (!item.mesh.empty() && !moves(item)) {
            shape = look_mesh(item);
        } else {
            continue;
        }
        append(out, shape, at);
        // Where the bus stops (a stop, a parking bay) the ground round it stays open: a cut-scene's
        // camera stands there.
        const float margin = item.mesh == "stop" || item.mesh == "parking" ? stop_clearance : 3.0F;
        clear.push_back({{at[3].x, at[3].z}, 0.5F * std::hypot(extent.x, extent.z) + margin});
    }
    return out;
}

std::vector<Instance> landmarks_of(const RenderFrame& frame) {
    std::vector<Instance> out;
    std::copy_if(frame.instances.begin(), frame.instances.end(), std::back_inserter(out),
                 [](const Instance& i) { return i.mesh == "landmark"; });
    return out;
}

City city_of(const RenderFrame& frame, const std::vector<Instance>& landmarks, std::vector<ClearGround> clear) {
    const Instance* road = road_of(frame);
    if (road == nullptr) {
        return {};
    }
    MeshSet buildings;
    for (const Instance& item : landmarks) {
        // Its Look is where the narration names it; the building stands ahead of there.
        const LandmarkShape kind = landmark_shape(item.label);
        const Vec3 extent = landmark_extent(kind);
        const float reach = 0.5F * std::hypot(extent.x, extent.z);
        const glm::mat4 at = ahead_of_trigger(ground_placement(item), reach, road->size.x * 0.5F, road->points);
        append(buildings, landmark_mesh(kind, item.color), at);
        clear.push_back({{at[3].x, at[3].z}, reach + 6.0F});
    }
    City city = city_along(road->points, road->size.x, clear);
    append(city.meshes, buildings, glm::mat4(1.0F));
    return city;
}

StaticWorld static_world(const RenderFrame& frame) {
    StaticWorld world;
    world.key = static_key(frame);
    std::vector<ClearGround> clear;
    world.meshes = places_meshes(frame, clear);
    City city = city_of(frame, landmarks_of(frame), clear);
    append(world.meshes, city.meshes, glm::mat4(1.0F));
    world.lamps = std::move(city.lamps);
    return world;
}

}  // namespace engine::render::meshes
