#pragma once
// Signed distances to simple shapes in a plane (negative inside), from which the game's icons and
// pictures are drawn: circles, rounded boxes, strokes, rings and polygons, combined by union and
// subtraction. Coordinates run right and down.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

namespace app::window::sdf {

using glm::vec2;

inline float circle(vec2 p, vec2 centre, float radius) { return glm::length(p - centre) - radius; }

inline float ring(vec2 p, vec2 centre, float radius, float half_width) {
    return std::abs(glm::length(p - centre) - radius) - half_width;
}

// A box of half-extent `half` about `centre`, its corners rounded by `round`.
inline float box(vec2 p, vec2 centre, vec2 half, float round = 0.0F) {
    const vec2 q = glm::abs(p - centre) - half + vec2(round);
    return glm::length(glm::max(q, vec2(0.0F))) + std::min(std::max(q.x, q.y), 0.0F) - round;
}

// A stroke from a to b with round ends.
inline float stroke(vec2 p, vec2 a, vec2 b, float half_width) {
    const vec2 pa = p - a;
    const vec2 ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0F, 1.0F);
    return glm::length(pa - ba * h) - half_width;
}

// A polyline of strokes.
inline float strokes(vec2 p, std::initializer_list<vec2> points, float half_width) {
    float d = 1e9F;
    const vec2* previous = nullptr;
    for (const vec2& point : points) {
        if (previous != nullptr) {
            d = std::min(d, stroke(p, *previous, point, half_width));
        }
        previous = &point;
    }
    return d;
}

// A simple polygon (either winding).
inline float polygon(vec2 p, std::span<const vec2> v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float sign = 1.0F;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const vec2 e = v[j] - v[i];
        const vec2 w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0F, 1.0F);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y;
        const bool c2 = p.y < v[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
            sign = -sign;
        }
    }
    return sign * std::sqrt(d);
}
inline float polygon(vec2 p, std::initializer_list<vec2> v) { return polygon(p, std::span<const vec2>(v.begin(), v.size())); }

// The point turned by `degrees` clockwise about `centre`: a shape drawn at the turned point is the
// shape turned the other way.
inline vec2 turned(vec2 p, vec2 centre, float degrees) {
    const float a = glm::radians(degrees);
    const vec2 q = p - centre;
    return centre + vec2(q.x * std::cos(a) - q.y * std::sin(a), q.x * std::sin(a) + q.y * std::cos(a));
}

inline float unite(float a, float b) { return std::min(a, b); }
inline float cut(float a, float b) { return std::max(a, -b); }
inline float meet(float a, float b) { return std::max(a, b); }

}  // namespace app::window::sdf
