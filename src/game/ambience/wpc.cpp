/*
 * Hands out waypoints by index and draws their path for the design view. draw_preview() marks the
 * valid waypoints and, given at least two, passes on to the straight or the curved drawing, where
 * an empty entry leaves a gap. Positions are read afresh on each call. Ground snapping shifts only
 * the points of the drawn curve; markers, straight lines and the waypoints themselves stay where
 * they are.
 */
#include "game/ambience/wpc.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace game {

namespace {

using engine::Vec3;
using engine::normalized;

constexpr engine::Color marker_color{0.0F, 1.0F, 1.0F, 0.3F};
constexpr engine::Color path_color{0.0F, 1.0F, 0.0F, 1.0F};
constexpr float marker_radius = 2.0F;
const Vec3 up{0.0F, 1.0F, 0.0F};

// Neighbour to neighbour, as Catmull-Rom does; the chord when the neighbours coincide.
Vec3 tangent(const Vec3& across, const Vec3& chord) {
    // The dot product is a squared length, so neighbours less than about 0.032 apart count as
    // coinciding; normalising so short a vector would give no dependable direction.
    return glm::dot(across, across) > 0.001F ? normalized(across) : normalized(chord);
}

}  // namespace

void WPC::describe(engine::TypeBuilder<WPC>& t) {
    t.field("waypoints", &WPC::waypoints)
        .about("the waypoints in path order; empty or destroyed entries are skipped")
        .field("useBezierCurves", &WPC::useBezierCurves)
        .about("the design view draws closed curves between the waypoints instead of straight lines")
        .field("curveSegments", &WPC::curveSegments)
        .about("straight pieces each drawn curve is made of")
        .field("curveTension", &WPC::curveTension)
        .about("a curve handle's length as a fraction of the chord")
        .field("enableGroundSnapping", &WPC::enableGroundSnapping)
        .about("the drawn path lies on the ground below the waypoints")
        .field("groundLayers", &WPC::groundLayers)
        .about("the layers the ground is looked for on, as a bit mask")
        .field("groundOffset", &WPC::groundOffset)
        .about("the drawn path's height above the ground", "m")
        .field("maxGroundCheckDistance", &WPC::maxGroundCheckDistance)
        .about("how far above a waypoint the ground ray starts; it is twice as long", "m");
}

WPC_Waypoint* WPC::waypoint(std::size_t index) const {
    return index < waypoints.size() ? waypoints[index].get() : nullptr;
}

Vec3 WPC::SnapToGround(const Vec3& position) const {
    if (!enableGroundSnapping) {
        return position;
    }
    // Starting above the position also finds ground that lies higher than it. With a distance of
    // 100, a position at y = 10 is searched from 110 down to -90. A hit at y = 12 with an offset
    // of 0.5 gives 12.5; a miss returns the position without the offset.
    const Vec3 origin = position + up * maxGroundCheckDistance;
    const auto hit = engine::raycast(world().physics(), origin, -up, 2.0F * maxGroundCheckDistance, groundLayers);
    return hit ? hit->point + up * groundOffset : position;
}

Vec3 WPC::CalculateBezierPoint(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    const float u = 1.0F - t;
    const float uu = u * u;
    const float tt = t * t;
    // The four weights add up to 1: at t = 0 only p0 counts, at t = 1 only p3, and at t = 0.5 they
    // are 1/8, 3/8, 3/8 and 1/8.
    return uu * u * p0 + 3.0F * uu * t * p1 + 3.0F * u * tt * p2 + tt * t * p3;
}

void WPC::draw_preview(engine::DebugDraw& draw) const {
    if (waypoints.empty()) {
        return;
    }
    int valid = 0;
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        if (const WPC_Waypoint* w = waypoint(i)) {
            draw.set_color(marker_color);
            draw.sphere(w->object().position(), marker_radius);
            draw.wire_sphere(w->object().position(), marker_radius);
            ++valid;
        }
    }
    if (valid < 2) {
        return;
    }
    draw.set_color(path_color);
    if (useBezierCurves) {
        draw_bezier_path(draw);
    } else {
        draw_straight_path(draw);
    }
}

void WPC::draw_straight_path(engine::DebugDraw& draw) const {
    const std::size_t n = waypoints.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const WPC_Waypoint* a = waypoint(i);
        const WPC_Waypoint* b = waypoint(i + 1);
        if (a != nullptr && b != nullptr) {
            draw.line(a->object().position(), b->object().position());
        }
    }
    const WPC_Waypoint* first = waypoint(0);
    const WPC_Waypoint* last = waypoint(n - 1);
    // With two entries the closing line would repeat the one already drawn.
    if (n > 2 && first != nullptr && last != nullptr) {
        draw.line(last->object().position(), first->object().position());
    }
}

void WPC::draw_bezier_path(engine::DebugDraw& draw) const {
    const std::size_t n = waypoints.size();
    if (n < 2) {
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const WPC_Waypoint* start = waypoint(i);
        const WPC_Waypoint* end = waypoint(j);
        if (start == nullptr || end == nullptr) {
            continue;
        }
        const Vec3 p0 = start->object().position();
        const Vec3 p3 = end->object().position();
        // n is added before 1 is taken away because the index is unsigned: for i = 0 and n = 4
        // this gives 3.
        const WPC_Waypoint* before = waypoint((i + n - 1) % n);
        const WPC_Waypoint* after = waypoint((j + 1) % n);
        // A missing neighbour is replaced by the segment's own end, which makes the tangent there
        // follow the chord.
        const Vec3 previous = before != nullptr ? before->object().position() : p0;
        const Vec3 next = after != nullptr ? after->object().position() : p3;

        // Two segments that meet at a waypoint derive its tangent from the same two neighbours, so
        // the curve passes through without a kink.
        const Vec3 t0 = tangent(p3 - previous, p3 - p0);
        const Vec3 t1 = tangent(next - p0, p3 - p0);
        const float chord = glm::distance(p0, p3);
        // A chord of 10 with a tension of 0.5 puts each handle 5 from its end, p1 forwards along
        // its tangent and p2 backwards.
        const Vec3 p1 = p0 + t0 * chord * curveTension;
        const Vec3 p2 = p3 - t1 * chord * curveTension;
        if (curveSegments <= 0) {
            continue;
        }
        try {
            Vec3 from = p0;
            for (int s = 1; s <= curveSegments; ++s) {
                Vec3 q = CalculateBezierPoint(p0, p1, p2, p3, static_cast<float>(s) / static_cast<float>(curveSegments));
                if (enableGroundSnapping) {
                    q = SnapToGround(q);
                }
                draw.line(from, q);
                from = q;
            }
        } catch (const engine::DrawError&) {
            // A drawing error costs only this segment its curve; the loop goes on with the next.
            draw.line(p0, p3);
        }
    }
}

}  // namespace game
