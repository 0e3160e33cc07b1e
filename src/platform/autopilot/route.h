#pragma once
// A level's route as the autopilot follows it: its waypoints flattened onto the ground plane, with
// the distance along the route at each, read once from the route's children.

#include <vector>

#include "engine/core/math.h"

namespace engine {
class SceneObject;
}

namespace platform {

class Route {
public:
    Route() = default;
    // Each child of `root`, in order, is a waypoint.
    explicit Route(const engine::SceneObject& root);

    [[nodiscard]] static engine::Vec3 flat(engine::Vec3 v) {
        v.y = 0.0F;
        return v;
    }

    [[nodiscard]] std::size_t size() const { return points_.size(); }
    [[nodiscard]] float length() const { return starts_.empty() ? 0.0F : starts_.back(); }
    // The point at distance s along the route, clamped to its ends.
    [[nodiscard]] engine::Vec3 at(float s) const;
    // Heading of the segment under distance s, as a unit vector.
    [[nodiscard]] engine::Vec3 direction(float s) const;
    // Distance along the route of the route's point nearest to p.
    [[nodiscard]] float project(const engine::Vec3& p) const;

private:
    std::vector<engine::Vec3> points_;  // on the ground plane (y = 0)
    std::vector<float> starts_;         // distance along the route at each point
};

}  // namespace platform
