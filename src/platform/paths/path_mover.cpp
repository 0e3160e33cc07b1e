/*
 * Moves its object in straight legs between waypoints: on_enable resets the progress and update
 * spends each frame's distance on it.
 */
#include "platform/paths/path_mover.h"

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace platform {

void PathMover::on_enable() {
    next_ = 0;
    // An empty path has arrived from the start, which keeps update() from indexing an empty
    // vector.
    arrived_ = waypoints.empty();
    world().log().emit("path", engine::Json{{"obj", object().path()}, {"action", "walk"}});
}

void PathMover::update() {
    if (arrived_) {
        return;
    }
    float step = speed * world().clock().delta_time();
    engine::SceneObject& walker = object();
    // A short frame may pass several close waypoints; a missing one is skipped with a warning.
    while (step > 0.0F && !arrived_) {
        const engine::SceneObject* point = waypoints[static_cast<std::size_t>(next_)].get();
        if (point == nullptr) {
            world().log().warning(fmt::format("PathMover on {}: waypoint {} is gone", walker.path(), next_));
        } else {
            const engine::Vec3 to = point->position() - walker.position();
            const float distance = glm::length(to);
            // As step is above zero here, a distance greater than it is too, so the division below
            // never meets zero.
            if (distance > step) {
                const engine::Vec3 direction = to / distance;
                walker.set_position(walker.position() + direction * step);
                // A purely vertical leg has no level direction to face, so the walker keeps its
                // heading.
                if (direction.x != 0.0F || direction.z != 0.0F) {
                    walker.look_at(walker.position() + engine::Vec3{direction.x, 0.0F, direction.z});
                }
                return;
            }
            walker.set_position(point->position());
            // The rest goes into the next leg: a step of 0.5 with the waypoint 0.2 away leaves
            // 0.3.
            step -= distance;
        }
        if (static_cast<std::size_t>(++next_) >= waypoints.size()) {
            arrived_ = true;
            world().log().emit("path", engine::Json{{"obj", walker.path()}, {"action", "arrived"}});
        }
    }
}

}  // namespace platform
