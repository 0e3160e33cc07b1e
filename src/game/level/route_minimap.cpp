/*
 * Draws the current level's route as a row of dots, with a marker for the bus, scaled into a
 * rectangle. Each update starts afresh from the scene: it gathers the route's points, finds the
 * ground area (x and z) that they and the bus cover, derives one scale and centre from it, and
 * places dots and marker with these. Nothing is kept between updates, so a moved point or a
 * changed level shows on the next one.
 */
#include "game/level/route_minimap.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/common/level_no.h"
#include "game/level/game_play.h"

namespace game {

namespace {

// Room kept free at the map's edges, in reference pixels.
constexpr float margin = 12.0F;

// Switched-off children are left out, so the road runs straight between their neighbours. A
// missing route gives an empty list, which leaves the map untouched.
std::vector<engine::Vec3> route_points(const engine::SceneObject* route) {
    std::vector<engine::Vec3> points;
    if (route == nullptr) {
        return points;
    }
    for (const engine::SceneObject* point : route->children()) {
        if (point->active_self() && !point->is_destroyed()) {
            points.push_back(point->position());
        }
    }
    return points;
}

}  // namespace

void RouteMinimap::describe(engine::TypeBuilder<RouteMinimap>& t) {
    t.table("routes", &RouteMinimap::routes, level_count)
        .about("each level's route, whose points (its children, in order) the map draws; one per level")
        .field("bus", &RouteMinimap::bus)
        .about("the bus, marked on the map where it is")
        .field("area", &RouteMinimap::area)
        .about("the map's rectangle, which the route is fitted into, north up")
        .field("dots", &RouteMinimap::dots)
        .about("the dots spread along the route, first point to last; each anchored at the map's top left")
        .field("marker", &RouteMinimap::marker)
        .about("the bus's marker, anchored at the map's top left");
}

void RouteMinimap::update() {
    const engine::RectTransform* box = area.get();
    if (box == nullptr || Level_No < 0 || static_cast<std::size_t>(Level_No) >= routes.size()) {
        return;
    }
    const std::vector<engine::Vec3> points = route_points(routes[static_cast<std::size_t>(Level_No)].get());
    if (points.empty()) {
        return;
    }
    const engine::SceneObject* driven = bus.get();
    float low_x = points.front().x;
    float high_x = low_x;
    float low_z = points.front().z;
    float high_z = low_z;
    const auto widen = [&](const engine::Vec3& p) {
        low_x = std::min(low_x, p.x);
        high_x = std::max(high_x, p.x);
        low_z = std::min(low_z, p.z);
        high_z = std::max(high_z, p.z);
    };
    std::for_each(points.begin(), points.end(), widen);
    // The bus widens the area too, so its marker stays on the map when it leaves the route; the
    // whole drawing shrinks and shifts to make room.
    if (driven != nullptr) {
        widen(driven->position());
    }
    // One scale for both axes, so the road keeps its shape; the route sits in the map's middle.
    const float room_x = std::max(box->size.x - 2.0F * margin, 1.0F);
    const float room_y = std::max(box->size.y - 2.0F * margin, 1.0F);
    // The tighter axis decides: 200 by 100 of room for a route 400 by 100 gives min(0.5, 1) = 0.5.
    // The floors of 1 avoid dividing by zero on a straight or single-point route.
    const float scale = std::min(room_x / std::max(high_x - low_x, 1.0F), room_y / std::max(high_z - low_z, 1.0F));
    const float centre_x = (low_x + high_x) * 0.5F;
    const float centre_z = (low_z + high_z) * 0.5F;
    const auto place = [&](engine::RectTransform* rect, const engine::Vec3& p) {
        if (rect != nullptr) {
            rect->position.x = box->size.x * 0.5F + (p.x - centre_x) * scale;
            rect->position.y = box->size.y * 0.5F - (p.z - centre_z) * scale;  // north up, y down
        }
    };
    // The dots stand at even steps along the road, between its points where they fall between.
    std::vector<float> along{0.0F};
    // Running distance to each point, height ignored: legs of 5 and 6 give 0, 5, 11.
    for (std::size_t i = 1; i < points.size(); ++i) {
        along.push_back(along.back() + std::hypot(points[i].x - points[i - 1].x, points[i].z - points[i - 1].z));
    }
    std::size_t segment = 0;
    for (std::size_t i = 0; i < dots.size(); ++i) {
        // Five dots on a road of 100 stand at 0, 25, 50, 75 and 100; a lone dot stands at the
        // start.
        const float wanted = dots.size() > 1 ? along.back() * static_cast<float>(i) / static_cast<float>(dots.size() - 1) : 0.0F;
        // The wanted distance only grows with i, so the segment never has to step back. The bound
        // keeps segment + 1 a valid index.
        while (segment + 2 < points.size() && along[segment + 1] < wanted) {
            ++segment;
        }
        const std::size_t next = std::min(segment + 1, points.size() - 1);
        const float length = along[next] - along[segment];
        // Points on the same spot, or a route of one point, have no length; the dot then sits on
        // the segment's first point.
        const float t = length > 0.0F ? std::clamp((wanted - along[segment]) / length, 0.0F, 1.0F) : 0.0F;
        place(dots[i].get(), points[segment] + (points[next] - points[segment]) * t);
    }
    if (driven != nullptr) {
        place(marker.get(), driven->position());
    }
}

}  // namespace game
