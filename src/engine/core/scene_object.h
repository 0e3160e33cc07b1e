#pragma once
// An element of a scene: a name, a tag, a layer, an active flag, a place in a hierarchy, a
// transform and a list of components. Objects are owned by the World; everything else refers to
// them through handles, or through plain pointers that do not outlive a frame.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class TypeInfo;
class World;

// The active scene's index before any scene has loaded; objects made then go with the first load.
inline constexpr int no_scene = -1;
// Build index of objects that survive scene loads.
inline constexpr int keep_alive_scene = -2;
// Templates live outside every scene: never active, never called, only copied.
inline constexpr int template_scene = -3;

class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    SceneObject(World& world, std::string name, int scene, std::uint64_t order);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    [[nodiscard]] World& world() const { return *world_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }
    [[nodiscard]] int scene() const { return scene_; }
    [[nodiscard]] std::uint64_t creation_order() const { return order_; }
    // "/Canvas/Win_Panel": the names from the root down.
    [[nodiscard]] std::string path() const;

    [[nodiscard]] bool active_self() const { return active_self_; }
    [[nodiscard]] bool active_in_hierarchy() const { return active_in_hierarchy_; }
    // Waking, enabling and disabling of components follow at once, parents before children.
    void set_active(bool active);

    [[nodiscard]] SceneObject* parent() const { return parent_; }
    [[nodiscard]] const std::vector<SceneObject*>& children() const { return children_; }
    [[nodiscard]] SceneObject* child(std::size_t index) const;
    [[nodiscard]] SceneObject* find_child(std::string_view name) const;
    // Keeps the world position and rotation unless `keep_world` is false.
    void set_parent(SceneObject* parent, bool keep_world = true);

    // Transform. Local values are relative to the parent; world values are derived from the
    // chain above, kept until a local value on the way changes.
    [[nodiscard]] const Vec3& local_position() const { return local_position_; }
    void set_local_position(const Vec3& p) {
        local_position_ = p;
        mark_world_stale();
    }
    [[nodiscard]] const Quat& local_rotation() const { return local_rotation_; }
    void set_local_rotation(const Quat& r) {
        local_rotation_ = r;
        mark_world_stale();
    }
    [[nodiscard]] const Vec3& local_scale() const { return local_scale_; }
    void set_local_scale(const Vec3& s) {
        local_scale_ = s;
        mark_world_stale();
    }
    [[nodiscard]] Vec3 position() const { return world_transform().position; }
    void set_position(const Vec3& world_position);
    [[nodiscard]] Quat rotation() const { return world_transform().rotation; }
    void set_rotation(const Quat& world_rotation);
    [[nodiscard]] Vec3 lossy_scale() const { return world_transform().scale; }
    [[nodiscard]] Vec3 forward() const { return rotation() * Vec3{0.0F, 0.0F, 1.0F}; }
    [[nodiscard]] Vec3 right() const { return rotation() * Vec3{1.0F, 0.0F, 0.0F}; }
    [[nodiscard]] Vec3 up() const { return rotation() * Vec3{0.0F, 1.0F, 0.0F}; }
    void look_at(const Vec3& target, const Vec3& world_up = Vec3{0.0F, 1.0F, 0.0F});
    [[nodiscard]] Vec3 transform_point(const Vec3& local) const;
    [[nodiscard]] Vec3 inverse_transform_point(const Vec3& world_point) const;

    // Components, in the order they were added.
    [[nodiscard]] const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    template <class T>
    [[nodiscard]] T* get_component() const {
        for (const auto& c : components_) {
            if (!c->is_destroyed() && c->is_a<T>()) {
                // The kind is known by now: only a cast across to an interface needs asking again.
                if constexpr (std::is_base_of_v<Component, T>) {
                    return static_cast<T*>(c.get());
                } else {
                    return dynamic_cast<T*>(c.get());
                }
            }
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] T* get_component_in_children() const;
    [[nodiscard]] Component* get_component(const TypeInfo& type) const;
    template <class T>
    T& add_component();
    Component& add_component(const TypeInfo& type);

    [[nodiscard]] bool is_destroyed() const { return destroyed_; }
    [[nodiscard]] bool destroy_pending() const { return destroy_pending_; }
    [[nodiscard]] Handle<SceneObject> handle() { return Handle<SceneObject>(shared_from_this()); }

private:
    friend class World;

    // The world values, worked out from the parent's exactly as a walk up the chain would.
    struct WorldTransform {
        Vec3 position{0.0F};
        Quat rotation = identity_rotation;
        Vec3 scale{1.0F};
    };
    [[nodiscard]] const WorldTransform& world_transform() const {
        if (world_stale_) {
            refresh_world_transform();
        }
        return world_cache_;
    }
    void refresh_world_transform() const;
    // A stale object's subtree is stale too, so the walk down stops at the first stale one.
    void mark_world_stale() {
        if (!world_stale_) {
            mark_subtree_stale();
        }
    }
    void mark_subtree_stale();
    void attach(const std::shared_ptr<Component>& component);

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int scene_;
    std::uint64_t order_;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool destroy_pending_ = false;
    bool destroyed_ = false;
    bool waiting_for_batch_ = false;  // built inside an open batch: woken when it closes
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    Vec3 local_position_{0.0F};
    Quat local_rotation_ = identity_rotation;
    Vec3 local_scale_{1.0F};
    mutable WorldTransform world_cache_;
    mutable bool world_stale_ = true;
    std::vector<std::shared_ptr<Component>> components_;
};

template <class T>
T* SceneObject::get_component_in_children() const {
    if (!active_in_hierarchy_) {
        return nullptr;
    }
    if (T* own = get_component<T>(); own != nullptr) {
        return own;
    }
    for (const SceneObject* c : children_) {
        if (T* found = c->get_component_in_children<T>(); found != nullptr) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace engine
