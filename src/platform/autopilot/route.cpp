/*
 * Measures positions along a polyline of waypoints. The constructor stores each point with its
 * running distance, and the queries walk the segments in order to turn a distance into a point or
 * heading, or a position back into a distance. The two vectors grow together and share indices.
 */
#include "platform/autopilot/route.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"

namespace platform {

Route::Route(const engine::SceneObject& root) {
    for (const engine::SceneObject* point : root.children()) {
        const engine::Vec3 p = flat(point->position());
        // Computed before `p` is pushed, while `points_.back()` is still the previous waypoint:
        // (0,0) then (3,4) gives starts 0 and 5.
        starts_.push_back(points_.empty() ? 0.0F : starts_.back() + glm::length(p - points_.back()));
        points_.push_back(p);
    }
}

engine::Vec3 Route::at(float s) const {
    // Needs at least one waypoint, since the fallback reads `points_.front()`; `drive` stops
    // earlier for routes below two.
    s = std::clamp(s, 0.0F, length());
    for (std::size_t i = 1; i < points_.size(); ++i) {
        if (s <= starts_[i] || i + 1 == points_.size()) {
            const float span = starts_[i] - starts_[i - 1];
            // Coinciding waypoints make a zero span, which would otherwise divide by zero.
            const float t = span > 0.0F ? (s - starts_[i - 1]) / span : 0.0F;
            return points_[i - 1] + (points_[i] - points_[i - 1]) * t;
        }
    }
    return points_.front();
}

engine::Vec3 Route::direction(float s) const {
    for (std::size_t i = 1; i < points_.size(); ++i) {
        // Strictly less, so exactly at a waypoint the heading is already that of the next segment.
        if (s < starts_[i] || i + 1 == points_.size()) {
            const engine::Vec3 d = points_[i] - points_[i - 1];
            const float n = glm::length(d);
            return n > 0.0F ? d / n : engine::Vec3{0.0F, 0.0F, 1.0F};
        }
    }
    return {0.0F, 0.0F, 1.0F};
}

float Route::project(const engine::Vec3& p) const {
    float best_s = 0.0F;
    float best_d = INFINITY;
    for (std::size_t i = 1; i < points_.size(); ++i) {
        const engine::Vec3 a = points_[i - 1];
        const engine::Vec3 ab = points_[i] - a;
        const float len2 = glm::dot(ab, ab);
        // The clamp keeps the foot of the perpendicular within the segment.
        const float t = len2 > 0.0F ? std::clamp(glm::dot(p - a, ab) / len2, 0.0F, 1.0F) : 0.0F;
        const engine::Vec3 q = a + ab * t;
        const float d = glm::dot(p - q, p - q);
        // On a tie the earlier segment wins.
        if (d < best_d) {
            best_d = d;
            best_s = starts_[i - 1] + t * (starts_[i] - starts_[i - 1]);
        }
    }
    return best_s;
}

}  // namespace platform
