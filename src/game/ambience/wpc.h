#pragma once
// A waypoint container: the ordered path that walkers follow. In the design view it also draws
// its path: a marker at every waypoint and straight lines or closed Bezier curves between them,
// optionally snapped onto the ground below.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/debug_draw/debug_draw.h"
#include "engine/physics/raycast.h"

namespace game {

// Marks a scene object as a waypoint; the position comes from its transform.
class WPC_Waypoint : public engine::Component {
public:
    static constexpr const char* type_name = "WPC_Waypoint";
    static void describe(engine::TypeBuilder<WPC_Waypoint>& /*t*/) {}
};

class WPC : public engine::Component, public engine::DesignPreview {
public:
    static constexpr const char* type_name = "WPC";
    static void describe(engine::TypeBuilder<WPC>& t);

    // Entries may be null or name destroyed waypoints; those are skipped everywhere.
    std::vector<engine::Handle<WPC_Waypoint>> waypoints;
    bool useBezierCurves = true;
    std::int32_t curveSegments = 10;
    float curveTension = 0.5F;  // handle length as a fraction of the chord
    bool enableGroundSnapping = true;
    std::int32_t groundLayers = engine::all_layers;
    float groundOffset = 0.5F;
    float maxGroundCheckDistance = 100.0F;  // the ray starts this far above and is twice as long

    // The entry's waypoint, or null when the entry is invalid.
    [[nodiscard]] WPC_Waypoint* waypoint(std::size_t index) const;

    // The ground below (or above) `position` plus `groundOffset`, or `position` itself.
    [[nodiscard]] engine::Vec3 SnapToGround(const engine::Vec3& position) const;

    void draw_preview(engine::DebugDraw& draw) const override;

    static engine::Vec3 CalculateBezierPoint(const engine::Vec3& p0, const engine::Vec3& p1, const engine::Vec3& p2,
                                             const engine::Vec3& p3, float t);

private:
    void draw_straight_path(engine::DebugDraw& draw) const;
    void draw_bezier_path(engine::DebugDraw& draw) const;
};

}  // namespace game
