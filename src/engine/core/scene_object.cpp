#include "engine/core/scene_object.h"

#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name, int scene, std::uint64_t order)
    : world_(&world), name_(std::move(name)), scene_(scene), order_(order) {}

std::string SceneObject::path() const {
    std::string result = "/" + name_;
    for (const SceneObject* p = parent_; p != nullptr; p = p->parent_) {
        result.insert(0, "/" + p->name_);
    }
    return result;
}

void SceneObject::set_active(bool active) {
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
    const Vec3 world_pos = position();
    const Quat world_rot = rotation();
    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
        // Children live and die with their root's scene.
        const int scene = parent_->scene_;
        std::vector<SceneObject*> stack{this};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            o->scene_ = scene;
            stack.insert(stack.end(), o->children_.begin(), o->children_.end());
        }
    }
    if (keep_world) {
        set_position(world_pos);
        set_rotation(world_rot);
    }
    world_->on_activation_changed(*this);
}

Vec3 SceneObject::position() const {
    return parent_ == nullptr ? local_position_ : parent_->transform_point(local_position_);
}

void SceneObject::set_position(const Vec3& world_position) {
    local_position_ = parent_ == nullptr ? world_position : parent_->inverse_transform_point(world_position);
}

Quat SceneObject::rotation() const {
    return parent_ == nullptr ? local_rotation_ : parent_->rotation() * local_rotation_;
}

void SceneObject::set_rotation(const Quat& world_rotation) {
    local_rotation_ = parent_ == nullptr ? world_rotation : glm::inverse(parent_->rotation()) * world_rotation;
}

Vec3 SceneObject::lossy_scale() const {
    return parent_ == nullptr ? local_scale_ : parent_->lossy_scale() * local_scale_;
}

void SceneObject::look_at(const Vec3& target, const Vec3& world_up) {
    set_rotation(look_rotation(target - position(), world_up));
}

Vec3 SceneObject::transform_point(const Vec3& local) const {
    return position() + rotation() * (lossy_scale() * local);
}

Vec3 SceneObject::inverse_transform_point(const Vec3& world_point) const {
    const Vec3 scale = lossy_scale();
    const Vec3 unrotated = glm::inverse(rotation()) * (world_point - position());
    auto safe = [](float v, float s) { return s == 0.0F ? 0.0F : v / s; };
    return {safe(unrotated.x, scale.x), safe(unrotated.y, scale.y), safe(unrotated.z, scale.z)};
}

Component* SceneObject::get_component(const TypeInfo& type) const {
    for (const auto& c : components_) {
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
    component->object_ = this;
    components_.push_back(component);
    world_->register_component(*this, component);
}

}  // namespace engine
