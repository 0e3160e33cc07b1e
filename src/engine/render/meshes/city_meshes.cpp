/*
 * Builds ground, sea, buildings, palms and lamps along a road given as a line of points. The work
 * is done flat on the ground, where a vec2's y holds the world's z. city_along lays the ground,
 * then walks the road by distance twice, for buildings and for verges; along turns each distance
 * into a place and a heading. A spot is tested against the whole road and the clear patches before
 * its mesh is appended.
 */
#include "engine/render/meshes/city_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/meshes/look_meshes.h"
#include "engine/render/meshes/shapes.h"
#include "engine/render/scatter.h"

namespace engine::render::meshes {

namespace {

using engine::render::scatter;

// The one range from width to wide serves a building's width and its depth alike.
struct District {
    float low = 0.0F;   // storeys' height range, metres
    float high = 0.0F;
    float width = 0.0F;  // footprint's side range
    float wide = 0.0F;
    std::array<Color, 3> colors;
};

// Along the way: glass towers, then the low-rise blocks, then the old quarter.
const std::array<District, 3> districts{{
    {40.0F, 110.0F, 14.0F, 22.0F, {{{0.55F, 0.66F, 0.74F, 1.0F}, {0.7F, 0.74F, 0.78F, 1.0F}, {0.42F, 0.55F, 0.66F, 1.0F}}}},
    {10.0F, 28.0F, 12.0F, 20.0F, {{{0.86F, 0.8F, 0.68F, 1.0F}, {0.93F, 0.9F, 0.84F, 1.0F}, {0.8F, 0.72F, 0.6F, 1.0F}}}},
    {4.0F, 9.0F, 8.0F, 14.0F, {{{0.84F, 0.74F, 0.58F, 1.0F}, {0.9F, 0.82F, 0.66F, 1.0F}, {0.76F, 0.66F, 0.52F, 1.0F}}}},
}};

constexpr float building_every = 22.0F;  // metres along each side
constexpr float verge_every = 28.0F;     // a palm or a lamp, in turns
constexpr float lamp_height = 7.0F;

// `reach` is the radius of what would stand at `p`: with a patch of radius 10 and a reach of 5,
// `p` must be at least 15 from the centre. With no patches everything is clear.
bool clear_of(const std::vector<ClearGround>& clear, glm::vec2 p, float reach) {
    return std::none_of(clear.begin(), clear.end(),
                        [&](const ClearGround& c) { return glm::length(p - c.centre) < c.radius + reach; });
}

// Where along the road a point `s` metres from its start is, and its heading there.
struct Along {
    glm::vec2 at{0.0F};
    glm::vec2 heading{0.0F, 1.0F};
};
// Takes each segment's length off `s` until the rest fits. On segments of 30 and 50 metres, 40
// leaves 10 on the second. Past the end it stops at the last point; fewer than two points give the
// origin.
Along along(const std::vector<Vec3>& road, float s) {
    for (std::size_t i = 0; i + 1 < road.size(); ++i) {
        const glm::vec2 a{road[i].x, road[i].z};
        const glm::vec2 b{road[i + 1].x, road[i + 1].z};
        const float length = glm::length(b - a);
        if (s <= length || i + 2 == road.size()) {
            // A segment of almost no length has no direction to divide out, so it takes +z.
            const glm::vec2 h = length > 1e-4F ? (b - a) / length : glm::vec2{0.0F, 1.0F};
            return {a + h * std::min(s, length), h};
        }
        s -= length;
    }
    return {};
}

// Measured flat, as along does, so that a distance below this total lies on the road.
float length_of(const std::vector<Vec3>& road) {
    float total = 0.0F;
    for (std::size_t i = 0; i + 1 < road.size(); ++i) {
        total += glm::length(glm::vec2{road[i + 1].x - road[i].x, road[i + 1].z - road[i].z});
    }
    return total;
}

// Turns a mesh's +z onto the heading: (1, 0) gives a quarter turn about y, which takes +z to +x.
glm::mat4 placed(glm::vec2 at, glm::vec2 heading) {
    const glm::mat4 moved = glm::translate(glm::mat4(1.0F), {at.x, 0.0F, at.y});
    return glm::rotate(moved, std::atan2(heading.x, heading.y), {0.0F, 1.0F, 0.0F});
}

void add_ground(MeshSet& set, const std::vector<Vec3>& road) {
    // The bounds start inside out, so the first point sets both.
    glm::vec2 low{std::numeric_limits<float>::max()};
    glm::vec2 high{std::numeric_limits<float>::lowest()};
    for (const Vec3& p : road) {
        low = glm::min(low, glm::vec2{p.x, p.z});
        high = glm::max(high, glm::vec2{p.x, p.z});
    }
    const float margin = 400.0F;
    const float coast = high.y + 90.0F;  // the shore north of the route
    add_flat_quad(mesh_of(set, Surface::ground),
                  {glm::vec3{high.x + margin, 0.0F, low.y - margin}, {high.x + margin, 0.0F, coast},
                   {low.x - margin, 0.0F, coast}, {low.x - margin, 0.0F, low.y - margin}},
                  {0.87F, 0.79F, 0.6F, 1.0F});
    // The water lies lower than the sand and starts 10 metres before the coast, so no gap shows at
    // the shore.
    add_flat_quad(mesh_of(set, Surface::water),
                  {glm::vec3{high.x + 2000.0F, -0.3F, coast - 10.0F}, {high.x + 2000.0F, -0.3F, coast + 2000.0F},
                   {low.x - 2000.0F, -0.3F, coast + 2000.0F}, {low.x - 2000.0F, -0.3F, coast - 10.0F}},
                  {0.1F, 0.42F, 0.55F, 1.0F});
}

}  // namespace

// With no points the result is `p` itself at the largest float distance.
NearestOnLine nearest_on_line(const std::vector<Vec3>& points, glm::vec2 p) {
    NearestOnLine best{std::numeric_limits<float>::max(), p, {0.0F, 1.0F}};
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const glm::vec2 a{points[i].x, points[i].z};
        const glm::vec2 b{points[i + 1].x, points[i + 1].z};
        const glm::vec2 ab = b - a;
        // How far along the segment the nearest point lies, held to its ends. From (0, 0) to (10,
        // 0), a `p` of (4, 3) gives 0.4 and a distance of 3. A segment of no length would divide
        // by zero, so it uses its start.
        const float t = glm::dot(ab, ab) > 0.0F ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0F, 1.0F) : 0.0F;
        const glm::vec2 q = a + ab * t;
        // Strictly less, so on a tie the earlier segment keeps its heading.
        if (const float d = glm::length(p - q); d < best.distance) {
            best = {d, q, glm::dot(ab, ab) > 0.0F ? glm::normalize(ab) : best.heading};
        }
    }
    // One point makes no segment, so the loop above never ran.
    if (points.size() == 1) {
        best = {glm::length(p - glm::vec2{points[0].x, points[0].z}), {points[0].x, points[0].z}, best.heading};
    }
    return best;
}

City city_along(const std::vector<Vec3>& road, float road_width, const std::vector<ClearGround>& clear) {
    City city;
    // Without a segment there is no heading to build along; the city stays empty, ground included.
    if (road.size() < 2) {
        return city;
    }
    add_ground(city.meshes, road);
    const float total = length_of(road);
    const float half = road_width * 0.5F;
    std::uint32_t seed = 1;
    for (float s = building_every * 0.5F; s < total; s += building_every) {
        const Along here = along(road, s);
        // Splits the way into thirds: 150 of 300 metres gives 1.5, so district 1. The min keeps
        // rounding near the end from reaching 3.
        const District& d = districts[std::min<std::size_t>(static_cast<std::size_t>(s / total * 3.0F), 2)];
        for (const float side : {-1.0F, 1.0F}) {
            // Moves on before any skip, so a lot left out does not change the later ones. Each lot
            // draws at offsets 0 to 5, which a step of 7 keeps apart.
            seed += 7;
            if (scatter(seed) < 0.12F) {
                continue;  // an empty lot now and then
            }
            const float width = d.width + (d.wide - d.width) * scatter(seed + 1);
            const float depth = d.width + (d.wide - d.width) * scatter(seed + 2);
            const float height = d.low + (d.high - d.low) * scatter(seed + 3);
            const glm::vec2 left{-here.heading.y, here.heading.x};
            const float setback = half + 9.0F + depth * 0.5F + 6.0F * scatter(seed + 4);
            const glm::vec2 at = here.at + left * (side * setback);
            // Half the footprint's diagonal, which covers the corners however the building is
            // turned: 12 by 16 gives 10.
            const float reach = 0.5F * std::hypot(width, depth);
            // On a bend the far side of the road comes near: keep every lot off it.
            if (nearest_on_line(road, at).distance < half + 6.0F + reach || !clear_of(clear, at, reach)) {
                continue;
            }
            // The remainder keeps the index in range should scatter give exactly 1.
            const Color c = d.colors[static_cast<std::size_t>(scatter(seed + 5) * 3.0F) % 3];
            append(city.meshes, building_mesh({width, height, depth}, c), placed(at, here.heading));
        }
    }
    int verge = 0;
    for (float s = verge_every * 0.25F; s < total; s += verge_every, ++verge) {
        const Along here = along(road, s);
        const glm::vec2 left{-here.heading.y, here.heading.x};
        for (const float side : {-1.0F, 1.0F}) {
            const glm::vec2 at = here.at + left * (side * (half + 2.2F));
            // On a straight road the spot is 2.2 metres off the edge and passes; it fails where a
            // bend brings another stretch nearer.
            if (nearest_on_line(road, at).distance < half + 1.5F || !clear_of(clear, at, 2.0F)) {
                continue;
            }
            // Each stop pairs a lamp with a palm and the next swaps them: verge 0 has its lamp on
            // side -1, verge 1 on side +1. The loop's header counts verge, so a skipped spot does
            // not upset the turns.
            if ((verge + (side > 0.0F ? 1 : 0)) % 2 == 0) {
                // The lamp's arm reaches out over the road.
                const glm::vec2 towards = -left * side;
                append(city.meshes, lamp_mesh(lamp_height), placed(at, towards));
                const glm::vec2 head = at + towards * 1.3F;
                city.lamps.emplace_back(head.x, lamp_height - 0.2F, head.y);
            } else {
                append(city.meshes, palm_mesh({5.0F, 8.0F, 5.0F}, {0.22F, 0.5F, 0.2F, 1.0F}), placed(at, here.heading));
            }
        }
    }
    return city;
}

}  // namespace engine::render::meshes
