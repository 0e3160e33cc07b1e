#pragma once
// A collider's shape placed in the world at one moment, with the axis-aligned bounds around it.
// A physics step builds each collider's shape once and tests every pair against those; ray casts
// build the same shapes, so both read an object's transform the same way.

#include <array>
#include <cstdint>
#include <variant>

#include "engine/core/math.h"

namespace engine {

class BoxCollider;
class Collider;
class SphereCollider;

struct WorldBox {
    Vec3 center;
    std::array<Vec3, 3> axes;  // the object's x, y and z in the world, unit length
    Vec3 half;                 // half the extent along each axis, never negative
};

struct WorldSphere {
    Vec3 center;
    float radius;
};

struct Bounds {
    Vec3 low;
    Vec3 high;
};

// Which of the overlapping shapes a collider is; anything else (a ground plane) overlaps nothing.
enum class ShapeKind : std::uint8_t { none, box, sphere };

[[nodiscard]] ShapeKind shape_kind(const Collider& collider);

struct WorldShape {
    std::variant<std::monostate, WorldBox, WorldSphere> solid;
    // Never smaller than the shape: a pair whose bounds do not meet cannot overlap. Bounds that
    // hold a NaN meet everything, so such a shape is left to the exact test as it always was.
    Bounds bounds{};
};

[[nodiscard]] WorldBox world_box(const BoxCollider& box);
[[nodiscard]] WorldSphere world_sphere(const SphereCollider& sphere);
// The collider's shape now; `kind` is what shape_kind said of it.
[[nodiscard]] WorldShape world_shape(const Collider& collider, ShapeKind kind);

[[nodiscard]] bool bounds_meet(const Bounds& a, const Bounds& b);
// The exact test, touching counting as overlapping; bounds are not consulted.
[[nodiscard]] bool shapes_overlap(const WorldShape& a, const WorldShape& b);

}  // namespace engine
