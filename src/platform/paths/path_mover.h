#pragma once
// The waypoint-path mover that a waiting passenger carries: enabling it starts the walk along its
// path from the first waypoint to the last, at walking pace, facing the way it goes. It stops at
// the last waypoint; enabling it again walks the path again from where the passenger stands.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"

namespace platform {

class PathMover : public engine::Component {
public:
    static constexpr const char* type_name = "PathMover";
    static void describe(engine::TypeBuilder<PathMover>& t) {
        t.field("waypoints", &PathMover::waypoints)
            .about("the path, from the first waypoint to the last")
            .field("speed", &PathMover::speed)
            .about("walking pace", "m/s")
            .property<std::int32_t>("next_waypoint", [](const PathMover& m) { return m.next_waypoint(); })
            .property<bool>("arrived", [](const PathMover& m) { return m.arrived(); });
    }

    std::vector<engine::ObjectRef> waypoints;
    float speed = 1.2F;  // m/s

    [[nodiscard]] std::int32_t next_waypoint() const { return next_; }
    [[nodiscard]] bool arrived() const { return arrived_; }

protected:
    void on_enable() override;
    void update() override;

private:
    std::int32_t next_ = 0;
    bool arrived_ = false;
};

}  // namespace platform
