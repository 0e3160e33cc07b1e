#include "engine/physics/colliders.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace engine {

namespace {

struct Box {
    Vec3 center;
    std::array<Vec3, 3> axes;
    Vec3 half;
};
struct Sphere {
    Vec3 center;
    float radius;
};

Box box_of(const BoxCollider& b) {
    const SceneObject& o = b.object();
    const Quat r = o.rotation();
    return Box{o.transform_point(b.center),
               {r * Vec3{1.0F, 0.0F, 0.0F}, r * Vec3{0.0F, 1.0F, 0.0F}, r * Vec3{0.0F, 0.0F, 1.0F}},
               glm::abs(b.size * o.lossy_scale()) * 0.5F};
}

Sphere sphere_of(const SphereCollider& s) {
    const SceneObject& o = s.object();
    const Vec3 scale = glm::abs(o.lossy_scale());
    return Sphere{o.transform_point(s.center), s.radius * std::max({scale.x, scale.y, scale.z})};
}

bool sphere_sphere(const Sphere& a, const Sphere& b) {
    const Vec3 d = a.center - b.center;
    const float r = a.radius + b.radius;
    return glm::dot(d, d) <= r * r;
}

bool sphere_box(const Sphere& s, const Box& b) {
    const Vec3 d = s.center - b.center;
    Vec3 closest = b.center;
    for (int i = 0; i < 3; ++i) {
        const float extent = b.half[i];
        closest += std::clamp(glm::dot(d, b.axes[static_cast<std::size_t>(i)]), -extent, extent) *
                   b.axes[static_cast<std::size_t>(i)];
    }
    const Vec3 gap = s.center - closest;
    return glm::dot(gap, gap) <= s.radius * s.radius;
}

// Separating-axis test between two oriented boxes: 3 + 3 face axes and 9 edge cross products.
bool box_box(const Box& a, const Box& b) {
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

Rigidbody* Collider::attached_rigidbody() const {
    for (const SceneObject* o = &object(); o != nullptr; o = o->parent()) {
        if (auto* body = o->get_component<Rigidbody>()) {
            return body;
        }
    }
    return nullptr;
}

Vec3 Collider::world_center() const { return object().transform_point(center); }

bool Collider::overlaps(const Collider& other) const {
    const auto* box_a = dynamic_cast<const BoxCollider*>(this);
    const auto* box_b = dynamic_cast<const BoxCollider*>(&other);
    const auto* sphere_a = dynamic_cast<const SphereCollider*>(this);
    const auto* sphere_b = dynamic_cast<const SphereCollider*>(&other);
    if (box_a != nullptr && box_b != nullptr) {
        return box_box(box_of(*box_a), box_of(*box_b));
    }
    if (sphere_a != nullptr && sphere_b != nullptr) {
        return sphere_sphere(sphere_of(*sphere_a), sphere_of(*sphere_b));
    }
    if (sphere_a != nullptr && box_b != nullptr) {
        return sphere_box(sphere_of(*sphere_a), box_of(*box_b));
    }
    if (box_a != nullptr && sphere_b != nullptr) {
        return sphere_box(sphere_of(*sphere_b), box_of(*box_a));
    }
    return false;
}

void Collider::on_enable() { world().physics().add(*this); }

void Collider::on_disable() { world().physics().remove(*this); }

std::array<Vec3, 4> footprint(const BoxCollider& box) {
    const SceneObject& o = box.object();
    const Vec3 half = glm::abs(box.size * o.lossy_scale()) * 0.5F;
    const Quat r = o.rotation();
    const Vec3 c = o.transform_point(box.center);
    const Vec3 ax = r * Vec3{half.x, 0.0F, 0.0F};
    const Vec3 az = r * Vec3{0.0F, 0.0F, half.z};
    return {c - ax - az, c + ax - az, c + ax + az, c - ax + az};
}

}  // namespace engine
