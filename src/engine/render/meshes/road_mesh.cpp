// The road along its points: asphalt, a dashed line between its two lanes, a solid line near each
// edge, and a raised kerb on both sides; and the route's arrows painted on it.

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/meshes/look_meshes.h"
#include "engine/render/meshes/shapes.h"

namespace engine::render::meshes {

namespace {

constexpr glm::vec4 line_paint{0.93F, 0.93F, 0.9F, 1.0F};
constexpr glm::vec4 kerb_top{0.82F, 0.8F, 0.76F, 1.0F};
constexpr glm::vec4 kerb_face{0.7F, 0.68F, 0.64F, 1.0F};
constexpr float kerb_width = 0.35F;
constexpr float kerb_height = 0.15F;
constexpr float dash = 3.0F;
constexpr float gap = 5.0F;

// The line's points with its flat height, so that the road lies on the ground.
std::vector<glm::vec3> flat(const std::vector<Vec3>& points, float y) {
    std::vector<glm::vec3> out;
    out.reserve(points.size());
    for (const Vec3& p : points) {
        if (out.empty() || glm::length(glm::vec2{p.x - out.back().x, p.z - out.back().z}) > 1e-3F) {
            out.emplace_back(p.x, y, p.z);
        }
    }
    return out;
}

// The dashes of the middle line: short bands along the line, `dash` long every `dash + gap`.
void add_dashes(Mesh& m, const std::vector<glm::vec3>& line, float y) {
    float carried = 0.0F;  // how far into the pattern the segment starts
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const glm::vec3 a = line[i];
        const glm::vec3 b = line[i + 1];
        const float length = glm::length(b - a);
        for (float s = -carried; s < length; s += dash + gap) {
            const float from = std::max(s, 0.0F);
            const float to = std::min(s + dash, length);
            if (to - from > 0.05F) {
                add_band(m, {a + (b - a) * (from / length), a + (b - a) * (to / length)}, 0.2F, 0.0F, y, line_paint);
            }
        }
        carried = std::fmod(carried + length, dash + gap);
    }
}

// A kerb along the line's edge on one side: its top and the face that looks onto the road.
void add_kerb(Mesh& top, Mesh& face, const std::vector<glm::vec3>& line, float offset, float side) {
    add_band(top, line, kerb_width, offset, kerb_height, kerb_top);
    // The face: down from the kerb's inner top edge to the road.
    const float inner = offset - side * kerb_width * 0.5F;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const glm::vec2 h = flat_heading(line[i], line[i + 1]);
        const glm::vec2 left{-h.y, h.x};
        const glm::vec3 across{left.x * inner, 0.0F, left.y * inner};
        const glm::vec3 a = line[i] + across;
        const glm::vec3 b = line[i + 1] + across;
        // Facing the road: towards the line, away from `side`.
        const glm::vec3 n = glm::normalize(glm::vec3{-side * left.x, 0.0F, -side * left.y});
        const glm::vec3 lift{0.0F, kerb_height, 0.0F};
        std::array<glm::vec3, 4> q{a, b, b + lift, a + lift};
        if (glm::dot(glm::cross(q[1] - q[0], q[2] - q[0]), n) < 0.0F) {
            std::swap(q[1], q[3]);
        }
        const std::uint32_t v = face.vertex(q[0], n, kerb_face);
        for (std::size_t k = 1; k < 4; ++k) {
            (void)face.vertex(q[k], n, kerb_face);
        }
        face.triangle(v, v + 1, v + 2);
        face.triangle(v, v + 2, v + 3);
    }
}

}  // namespace

MeshSet road_mesh(const std::vector<Vec3>& points, float width, const Color& asphalt) {
    MeshSet set;
    const std::vector<glm::vec3> line = flat(points, 0.0F);
    if (line.size() < 2 || width <= 0.0F) {
        return set;
    }
    Mesh& road = mesh_of(set, Surface::road);
    const float half = width * 0.5F;
    add_band(road, line, width - 2.0F * kerb_width, 0.0F, 0.02F, rgba(asphalt));
    add_dashes(road, line, 0.03F);
    for (const float side : {-1.0F, 1.0F}) {
        add_band(road, line, 0.18F, side * (half - kerb_width - 0.45F), 0.03F, line_paint);
    }
    Mesh& kerbs = mesh_of(set, Surface::ground);
    for (const float side : {-1.0F, 1.0F}) {
        add_kerb(kerbs, kerbs, line, side * (half - kerb_width * 0.5F), side);
    }
    return set;
}

MeshSet arrows_mesh(const std::vector<Vec3>& points, float size, const Color& color) {
    MeshSet set;
    Mesh& m = mesh_of(set, Surface::glow);
    const float r = size * 0.5F;
    const glm::vec4 c = rgba(color);
    const glm::vec3 up{0.0F, 1.0F, 0.0F};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::vec3 at{points[i].x, 0.05F, points[i].z};
        const glm::vec2 h = i + 1 < points.size() ? flat_heading(points[i], points[i + 1])
                            : i > 0              ? flat_heading(points[i - 1], points[i])
                                                 : glm::vec2{0.0F, 1.0F};
        const glm::vec3 ahead{h.x, 0.0F, h.y};
        const glm::vec3 left{-h.y, 0.0F, h.x};
        // A head and a shaft.
        std::array<glm::vec3, 3> tip{at + ahead * r, at - left * (r * 0.8F), at + left * (r * 0.8F)};
        if (glm::dot(glm::cross(tip[1] - tip[0], tip[2] - tip[0]), up) < 0.0F) {
            std::swap(tip[1], tip[2]);
        }
        const std::uint32_t v = m.vertex(tip[0], up, c);
        (void)m.vertex(tip[1], up, c);
        (void)m.vertex(tip[2], up, c);
        m.triangle(v, v + 1, v + 2);
        const glm::vec3 s0 = at - left * (r * 0.3F);
        const glm::vec3 s1 = at + left * (r * 0.3F);
        const glm::vec3 back = -ahead * r;
        // Anticlockwise from above: right back, right front, left front, left back.
        add_flat_quad(m, {s0 + back, s0, s1, s1 + back}, c);
    }
    return set;
}

}  // namespace engine::render::meshes
