/*
 * Turns simple shapes into coloured triangles appended to the caller's mesh. Box, frustum and dome
 * compute corner points and pass them to two helpers, which take the normal from the corner order,
 * so that order decides which way a face looks. Corners are not shared between faces, since each
 * face needs its own normal. Bands are cut into one quad for each segment of the line and go
 * through the flat quad, whose normal is fixed upwards.
 */
#include "engine/render/meshes/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace engine::render::meshes {

namespace {

// A flat face from corners whose edges' cross product points out of the solid.
void face(Mesh& mesh, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
          const glm::vec4& color) {
    // The normal comes from a, b and c alone, so d must lie in their plane, and the three must not
    // be on one line, or normalize would divide by zero.
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    // The triangles below count on from this index, so the four vertices must be added one after
    // another, in this order.
    const std::uint32_t i = mesh.vertex(a, n, color);
    (void)mesh.vertex(b, n, color);
    (void)mesh.vertex(c, n, color);
    (void)mesh.vertex(d, n, color);
    mesh.triangle(i, i + 1, i + 2);
    mesh.triangle(i, i + 2, i + 3);
}

void flat_triangle(Mesh& mesh, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color) {
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const std::uint32_t i = mesh.vertex(a, n, color);
    (void)mesh.vertex(b, n, color);
    (void)mesh.vertex(c, n, color);
    mesh.triangle(i, i + 1, i + 2);
}

// The height is taken from `y`; centre.y is ignored, so one base point serves for every ring.
// Angles run from +x towards +z, which the corner orders of the frustum and the dome rely on.
glm::vec3 on_circle(const glm::vec3& centre, float radius, float angle, float y) {
    return {centre.x + radius * std::cos(angle), y, centre.z + radius * std::sin(angle)};
}

}  // namespace

void add_box(Mesh& mesh, const glm::vec3& low, const glm::vec3& high, const glm::vec4& color) {
    // Sorting the corners lets callers give them in either order. With one axis swapped the box
    // would be mirrored and its faces would point inwards.
    const glm::vec3 l = glm::min(low, high);
    const glm::vec3 h = glm::max(low, high);
    // Each face's corners run so that (b - a) x (c - a) points out.
    face(mesh, {h.x, l.y, l.z}, {h.x, h.y, l.z}, {h.x, h.y, h.z}, {h.x, l.y, h.z}, color);  // +x
    face(mesh, {l.x, l.y, l.z}, {l.x, l.y, h.z}, {l.x, h.y, h.z}, {l.x, h.y, l.z}, color);  // -x
    face(mesh, {l.x, h.y, l.z}, {l.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, l.z}, color);  // +y
    face(mesh, {l.x, l.y, l.z}, {h.x, l.y, l.z}, {h.x, l.y, h.z}, {l.x, l.y, h.z}, color);  // -y
    face(mesh, {l.x, l.y, h.z}, {h.x, l.y, h.z}, {h.x, h.y, h.z}, {l.x, h.y, h.z}, color);  // +z
    face(mesh, {l.x, l.y, l.z}, {l.x, h.y, l.z}, {h.x, h.y, l.z}, {h.x, l.y, l.z}, color);  // -z
}

void add_frustum(Mesh& mesh, const glm::vec3& base, float bottom, float top, float height, int sides,
                 const glm::vec4& color) {
    // Fewer than three sides enclose nothing, and zero would make the step below a division by
    // zero.
    sides = std::max(sides, 3);
    const float step = 2.0F * std::numbers::pi_v<float> / static_cast<float>(sides);
    const float y0 = base.y;
    const float y1 = base.y + height;
    const glm::vec3 foot{base.x, y0, base.z};
    const glm::vec3 head{base.x, y1, base.z};
    for (int s = 0; s < sides; ++s) {
        const float a0 = step * static_cast<float>(s);
        const float a1 = step * static_cast<float>(s + 1);
        const glm::vec3 b0 = on_circle(base, bottom, a0, y0);
        const glm::vec3 b1 = on_circle(base, bottom, a1, y0);
        const glm::vec3 t0 = on_circle(base, top, a0, y1);
        const glm::vec3 t1 = on_circle(base, top, a1, y1);
        // At a top radius of 0, t0 and t1 both fall on the head, so the cap triangle would have no
        // area and no normal. The cone therefore gets one triangle for each side and no cap.
        if (top > 0.0F) {
            face(mesh, b0, t0, t1, b1, color);
            flat_triangle(mesh, head, t1, t0, color);
        } else {
            flat_triangle(mesh, b0, head, b1, color);
        }
        flat_triangle(mesh, foot, b0, b1, color);
    }
}

void add_dome(Mesh& mesh, const glm::vec3& base, float radius, int sides, int rings, const glm::vec4& color) {
    sides = std::max(sides, 3);
    rings = std::max(rings, 1);
    const float step = 2.0F * std::numbers::pi_v<float> / static_cast<float>(sides);
    // Gives the radius and height of ring r, spaced by equal angles from the base (r = 0) to the
    // top (r = rings). With 2 rings, ring 1 is at 45 degrees: about 0.707 of the radius both
    // outwards and up.
    auto ring = [&](int r) {
        const float lift = std::numbers::pi_v<float> * 0.5F * static_cast<float>(r) / static_cast<float>(rings);
        return std::pair{radius * std::cos(lift), base.y + radius * std::sin(lift)};
    };
    for (int r = 0; r < rings; ++r) {
        const auto [r0, y0] = ring(r);
        const auto [r1, y1] = ring(r + 1);
        for (int s = 0; s < sides; ++s) {
            const float a0 = step * static_cast<float>(s);
            const float a1 = step * static_cast<float>(s + 1);
            const glm::vec3 b0 = on_circle(base, r0, a0, y0);
            const glm::vec3 b1 = on_circle(base, r0, a1, y0);
            // The top band is chosen by index, because the float cosine of a quarter turn is not
            // exactly 0. It closes on one shared point above the centre.
            if (r + 1 == rings) {
                flat_triangle(mesh, b0, {base.x, y1, base.z}, b1, color);
            } else {
                face(mesh, b0, on_circle(base, r1, a0, y1), on_circle(base, r1, a1, y1), b1, color);
            }
            // The floor is added with the lowest band only, one triangle for each side; without it
            // the dome would be open below.
            if (r == 0) {
                flat_triangle(mesh, base, b0, b1, color);
            }
        }
    }
}

void add_flat_quad(Mesh& mesh, const std::array<glm::vec3, 4>& corners, const glm::vec4& color) {
    // Anticlockwise seen from above in x and z is clockwise about +y: reversed, so that the
    // edges' cross product points up.
    const glm::vec3 up{0.0F, 1.0F, 0.0F};
    // The normal is given, not computed, so even a quad without area gets a valid one. The corners
    // keep their own heights.
    const std::uint32_t i = mesh.vertex(corners[0], up, color);
    (void)mesh.vertex(corners[3], up, color);
    (void)mesh.vertex(corners[2], up, color);
    (void)mesh.vertex(corners[1], up, color);
    mesh.triangle(i, i + 1, i + 2);
    mesh.triangle(i, i + 2, i + 3);
}

glm::vec2 flat_heading(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec2 d{to.x - from.x, to.z - from.z};
    const float length = glm::length(d);
    // Points that coincide on the ground, even if their heights differ, have no direction to
    // divide out, so a fixed +z is returned. A step of (3, 4) gives (0.6, 0.8).
    return length > 1e-5F ? d / length : glm::vec2{0.0F, 1.0F};
}

void add_band(Mesh& mesh, const std::vector<glm::vec3>& points, float width, float offset, float y,
              const glm::vec4& color) {
    if (points.size() < 2) {
        return;
    }
    const float half = width * 0.5F;
    // Left of a heading (x, z) along the ground is (-z, x).
    auto left_of = [](glm::vec2 h) { return glm::vec2{-h.y, h.x}; };
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const glm::vec2 h = flat_heading(points[i], points[i + 1]);
        // The mitre at each end: the mean of this segment's side and its neighbour's, as long as
        // keeps the band's width, never more than twice it.
        auto side_at = [&](std::size_t at, bool start) {
            // The two ends of the whole line have no neighbour and stay square to their segment.
            const bool has_neighbour = start ? at > 0 : at + 1 < points.size();
            glm::vec2 side = left_of(h);
            if (has_neighbour) {
                const glm::vec2 other =
                    start ? left_of(flat_heading(points[at - 1], points[at])) : left_of(flat_heading(points[at], points[at + 1]));
                const glm::vec2 mean = side + other;
                // This is the cosine of half the turn between the segments. The tiny addition
                // keeps normalize from dividing by zero when the line doubles back and the two
                // sides cancel out.
                const float cosine = glm::dot(glm::normalize(mean + glm::vec2{1e-6F}), side);
                // Above 0.5 means a turn of less than 120 degrees; sharper ones keep the square
                // end. At a right angle the cosine is 0.707, so the side grows to 1.414 and
                // reaches the mitred corner. Both segments work out the same vector there, so
                // their edges meet.
                if (glm::length(mean) > 1e-3F && cosine > 0.5F) {
                    side = glm::normalize(mean) / cosine;
                }
            }
            return side;
        };
        const glm::vec2 s0 = side_at(i, true);
        const glm::vec2 s1 = side_at(i + 1, false);
        const glm::vec2 p0{points[i].x, points[i].z};
        const glm::vec2 p1{points[i + 1].x, points[i + 1].z};
        // Positive `across` is left of the line: width 2 with offset 3 covers 2 to 4. The points'
        // own heights are replaced by `y`.
        auto at = [&](glm::vec2 p, glm::vec2 side, float across) {
            const glm::vec2 q = p + side * across;
            return glm::vec3{q.x, y, q.y};
        };
        // Anticlockwise from above: right start, right end, left end, left start.
        add_flat_quad(mesh, {at(p0, s0, offset - half), at(p1, s1, offset - half), at(p1, s1, offset + half),
                             at(p0, s0, offset + half)},
                      color);
    }
}

}  // namespace engine::render::meshes
