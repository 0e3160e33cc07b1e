/*
 * Implements the hierarchy, transform and component list of a scene object. Local position,
 * rotation and scale are the stored truth; world values are derived from the parent's and cached
 * until something marks them stale. World setters convert into the parent's space and go through
 * the local setters, which do that marking. Changes of activation, parent and components are
 * passed on to the World once the object's own fields are updated.
 */
#include "engine/core/scene_object.h"

#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name, int scene, std::uint64_t order)
    : world_(&world), name_(std::move(name)), scene_(scene), order_(order) {}

std::string SceneObject::path() const {
    std::string result = "/" + name_;
    for (const SceneObject* p = parent_; p != nullptr; p = p->parent_) {
        // Each ancestor goes in at the front: "/Win_Panel" becomes "/Canvas/Win_Panel".
        result.insert(0, "/" + p->name_);
    }
    return result;
}

void SceneObject::set_active(bool active) {
    // Compares the object's own flag, not its state in the hierarchy, so a repeated call neither
    // logs nor notifies the world.
    if (active_self_ == active) {
        return;
    }
    active_self_ = active;
    // Objects still being built are not news: only changes to a live scene are logged.
    if (scene_ != template_scene && !waiting_for_batch_) {
        world_->log().emit("active", Json{{"obj", path()}, {"value", active}});
    }
    world_->on_activation_changed(*this);
}

SceneObject* SceneObject::child(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

SceneObject* SceneObject::find_child(std::string_view child_name) const {
    for (SceneObject* c : children_) {
        if (c->name_ == child_name) {
            return c;
        }
    }
    return nullptr;
}

void SceneObject::set_parent(SceneObject* parent, bool keep_world) {
    if (parent == parent_ || parent == this) {
        return;
    }
    for (const SceneObject* p = parent; p != nullptr; p = p->parent_) {
        if (p == this) {
            return;  // would make a cycle
        }
    }
    // Read before the parent changes, since both values are derived through the old chain.
    const Vec3 world_pos = position();
    const Quat world_rot = rotation();
    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
    }
    parent_ = parent;
    // The reads above left this object's cache fresh, so the marking reaches its children instead
    // of stopping here.
    mark_world_stale();
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
        // Children live and die with their root's scene.
        const int scene = parent_->scene_;
        // Walks the whole subtree, this object included, with an explicit stack. Detaching to a
        // null parent skips this, so the objects keep their scene.
        std::vector<SceneObject*> stack{this};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            o->scene_ = scene;
            stack.insert(stack.end(), o->children_.begin(), o->children_.end());
        }
    }
    // Only position and rotation are restored. The local scale stays as it was, so the world scale
    // can change with the new parent.
    if (keep_world) {
        set_position(world_pos);
        set_rotation(world_rot);
    }
    world_->physics().attachments_changed();  // its shapes may now move with another rigid body
    world_->on_activation_changed(*this);
}

void SceneObject::set_position(const Vec3& world_position) {
    set_local_position(parent_ == nullptr ? world_position : parent_->inverse_transform_point(world_position));
}

void SceneObject::set_rotation(const Quat& world_rotation) {
    // World rotation is parent * local, so the parent's inverse has to be multiplied on the left.
    set_local_rotation(parent_ == nullptr ? world_rotation : glm::inverse(parent_->rotation()) * world_rotation);
}

// The same operations, in the same order, as deriving each value from the root down on every
// read: the cache must never change a result, only how often it is worked out.
void SceneObject::refresh_world_transform() const {
    if (parent_ == nullptr) {
        world_cache_ = {local_position_, local_rotation_, local_scale_};
    } else {
        const WorldTransform& up = parent_->world_transform();
        // Scale, then rotate, then move: with an unrotated parent at x = 10 and scale 2, local x =
        // 3 gives 16.
        world_cache_.position = up.position + up.rotation * (up.scale * local_position_);
        world_cache_.rotation = up.rotation * local_rotation_;
        world_cache_.scale = up.scale * local_scale_;
    }
    world_stale_ = false;
}

void SceneObject::mark_subtree_stale() {
    world_stale_ = true;
    for (SceneObject* c : children_) {
        c->mark_world_stale();
    }
}

void SceneObject::look_at(const Vec3& target, const Vec3& world_up) {
    set_rotation(look_rotation(target - position(), world_up));
}

Vec3 SceneObject::transform_point(const Vec3& local) const {
    const WorldTransform& w = world_transform();
    return w.position + w.rotation * (w.scale * local);
}

Vec3 SceneObject::inverse_transform_point(const Vec3& world_point) const {
    const WorldTransform& w = world_transform();
    const Vec3 scale = w.scale;
    const Vec3 unrotated = glm::inverse(w.rotation) * (world_point - w.position);
    // An axis scaled to zero has no inverse, so it yields 0 instead of infinity or NaN. Otherwise
    // this undoes transform_point: (16 - 10) / 2 = 3.
    auto safe = [](float v, float s) { return s == 0.0F ? 0.0F : v / s; };
    return {safe(unrotated.x, scale.x), safe(unrotated.y, scale.y), safe(unrotated.z, scale.z)};
}

Component* SceneObject::get_component(const TypeInfo& type) const {
    for (const auto& c : components_) {
        // Types match by the address of their TypeInfo, so a component with another TypeInfo is
        // passed over, even if its class derives from the one asked for.
        if (&c->type() == &type && !c->is_destroyed()) {
            return c.get();
        }
    }
    return nullptr;
}

Component& SceneObject::add_component(const TypeInfo& type) {
    std::shared_ptr<Component> component = type.create();
    component->type_ = &type;
    attach(component);
    return *component;
}

void SceneObject::attach(const std::shared_ptr<Component>& component) {
    // The back pointers are set before registration, so the world receives a component that
    // already knows its object and world.
    component->object_ = this;
    component->world_ = world_;
    components_.push_back(component);
    world_->register_component(*this, component);
}

}  // namespace engine
