/*
 * Turns a collider and its object's transform into a world-space box or sphere with padded bounds,
 * and decides whether two such shapes overlap. The kind from shape_kind steers world_shape, which
 * builds the solid first and derives the bounds from it. Rejection by bounds and the exact test
 * are separate steps, so a caller who wants the early exit calls bounds_meet before
 * shapes_overlap. No state is kept here: a shape is a snapshot and goes stale when its object
 * moves.
 */
#include "engine/physics/world_shape.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/colliders.h"

namespace engine {

namespace {

// Room for rounding: the exact tests may call shapes that just fail to touch overlapping (and skip
// the axis of two nearly parallel edges), so bounds that just miss must not settle the question.
Bounds padded(const Vec3& center, const Vec3& extent) {
    const Vec3 reach = glm::abs(center) + extent;
    // Rounding error grows with distance from the origin, so the slack does too: centre x = 100
    // with extent 1 reaches 101 and gets about 0.101. The constant term keeps a little room for
    // tiny shapes near the origin.
    const float slack = 1e-3F * std::max({reach.x, reach.y, reach.z}) + 1e-5F;
    const Vec3 grown = extent + Vec3{slack};
    return Bounds{center - grown, center + grown};
}

Bounds bounds_of(const WorldBox& b) {
    Vec3 extent{0.0F};
    for (std::size_t i = 0; i < 3; ++i) {
        // Each box axis adds its absolute share to the world extents: half (1, 1, 1) turned 45
        // degrees about z reaches about 1.414 along x and y, and 1 along z.
        extent += b.half[static_cast<int>(i)] * glm::abs(b.axes[i]);
    }
    return padded(b.center, extent);
}

Bounds bounds_of(const WorldSphere& s) { return padded(s.center, Vec3{std::fabs(s.radius)}); }

bool sphere_sphere(const WorldSphere& a, const WorldSphere& b) {
    const Vec3 d = a.center - b.center;
    const float r = a.radius + b.radius;
    return glm::dot(d, d) <= r * r;
}

bool sphere_box(const WorldSphere& s, const WorldBox& b) {
    const Vec3 d = s.center - b.center;
    Vec3 closest = b.center;
    for (int i = 0; i < 3; ++i) {
        const float extent = b.half[i];
        // Clamping the offset along each axis gives the point of the box nearest the sphere: with
        // half 1, an offset of 3 stops at 1 and leaves a gap of 2. std::clamp needs -extent <=
        // extent, so half must not be negative.
        closest += std::clamp(glm::dot(d, b.axes[static_cast<std::size_t>(i)]), -extent, extent) *
                   b.axes[static_cast<std::size_t>(i)];
    }
    const Vec3 gap = s.center - closest;
    return glm::dot(gap, gap) <= s.radius * s.radius;
}

// Separating-axis test between two oriented boxes: 3 + 3 face axes and 9 edge cross products.
bool box_box(const WorldBox& a, const WorldBox& b) {
    const Vec3 t = b.center - a.center;
    auto separated = [&](const Vec3& axis) {
        if (glm::dot(axis, axis) < 1e-10F) {
            return false;  // parallel edges give no axis
        }
        float ra = 0.0F;
        float rb = 0.0F;
        for (std::size_t i = 0; i < 3; ++i) {
            ra += a.half[static_cast<int>(i)] * std::fabs(glm::dot(a.axes[i], axis));
            rb += b.half[static_cast<int>(i)] * std::fabs(glm::dot(b.axes[i], axis));
        }
        // The axis need not be unit length, since both sides scale with it. The strict comparison
        // lets boxes that just touch count as overlapping.
        return std::fabs(glm::dot(t, axis)) > ra + rb;
    };
    for (std::size_t i = 0; i < 3; ++i) {
        if (separated(a.axes[i]) || separated(b.axes[i])) {
            return false;
        }
    }
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            if (separated(glm::cross(a.axes[i], b.axes[j]))) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

ShapeKind shape_kind(const Collider& collider) {
    if (dynamic_cast<const BoxCollider*>(&collider) != nullptr) {
        return ShapeKind::box;
    }
    if (dynamic_cast<const SphereCollider*>(&collider) != nullptr) {
        return ShapeKind::sphere;
    }
    return ShapeKind::none;
}

WorldBox world_box(const BoxCollider& box) {
    const SceneObject& o = box.object();
    const Quat r = o.rotation();
    return WorldBox{o.transform_point(box.center),
                    {r * Vec3{1.0F, 0.0F, 0.0F}, r * Vec3{0.0F, 1.0F, 0.0F}, r * Vec3{0.0F, 0.0F, 1.0F}},
                    glm::abs(box.size * o.lossy_scale()) * 0.5F};
}

WorldSphere world_sphere(const SphereCollider& sphere) {
    const SceneObject& o = sphere.object();
    const Vec3 scale = glm::abs(o.lossy_scale());
    // The result must stay a sphere, so the largest scale wins: radius 0.5 under scale (1, -4, 2)
    // becomes 2.
    return WorldSphere{o.transform_point(sphere.center), sphere.radius * std::max({scale.x, scale.y, scale.z})};
}

WorldShape world_shape(const Collider& collider, ShapeKind kind) {
    switch (kind) {
        case ShapeKind::box: {
            // This cast is unchecked: a kind that does not belong to this collider is undefined
            // behaviour.
            const WorldBox box = world_box(static_cast<const BoxCollider&>(collider));
            return WorldShape{box, bounds_of(box)};
        }
        case ShapeKind::sphere: {
            const WorldSphere sphere = world_sphere(static_cast<const SphereCollider&>(collider));
            return WorldShape{sphere, bounds_of(sphere)};
        }
        case ShapeKind::none: break;
    }
    return WorldShape{};
}

bool bounds_meet(const Bounds& a, const Bounds& b) {
    // Written as "no gap on any axis" so that a NaN, which compares false, leaves them meeting.
    const bool apart = a.low.x > b.high.x || b.low.x > a.high.x || a.low.y > b.high.y || b.low.y > a.high.y ||
                       a.low.z > b.high.z || b.low.z > a.high.z;
    return !apart;
}

bool shapes_overlap(const WorldShape& a, const WorldShape& b) {
    const auto* box_a = std::get_if<WorldBox>(&a.solid);
    const auto* box_b = std::get_if<WorldBox>(&b.solid);
    const auto* sphere_a = std::get_if<WorldSphere>(&a.solid);
    const auto* sphere_b = std::get_if<WorldSphere>(&b.solid);
    if (box_a != nullptr && box_b != nullptr) {
        return box_box(*box_a, *box_b);
    }
    if (sphere_a != nullptr && sphere_b != nullptr) {
        return sphere_sphere(*sphere_a, *sphere_b);
    }
    if (sphere_a != nullptr && box_b != nullptr) {
        return sphere_box(*sphere_a, *box_b);
    }
    if (box_a != nullptr && sphere_b != nullptr) {
        return sphere_box(*sphere_b, *box_a);
    }
    // Reached when either side holds no solid, as for ShapeKind::none.
    return false;
}

}  // namespace engine
