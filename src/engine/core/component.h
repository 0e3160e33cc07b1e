#pragma once
// The base of every behaviour attached to a scene object. The engine calls the hooks below; the
// order in which it calls them within a frame is written down once, in world.h.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/handle.h"
#include "engine/core/sequence.h"

namespace engine {

class Collider;
class SceneObject;
class TypeInfo;
class World;

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    virtual ~Component() = default;
    Component& operator=(const Component&) = delete;

    [[nodiscard]] SceneObject& object() const { return *object_; }
    [[nodiscard]] World& world() const { return *world_; }
    [[nodiscard]] const TypeInfo& type() const { return *type_; }

    [[nodiscard]] bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Enabled, and its object active in the hierarchy: what decides whether hooks run.
    [[nodiscard]] bool active_and_enabled() const;
    [[nodiscard]] bool is_destroyed() const { return destroyed_; }
    // Destroyed, or to be at the end of this frame.
    [[nodiscard]] bool destroy_requested() const { return destroy_pending_ || destroyed_; }
    [[nodiscard]] bool awoken() const { return awoken_; }
    [[nodiscard]] bool started() const { return started_; }
    // Creation order across the whole run; "the first component of a type" means the lowest.
    [[nodiscard]] std::uint64_t creation_order() const { return order_; }

    // Hosts the sequence: runs it at once up to its first wait. It ends when this host or the
    // component whose operation it is (its owner) is destroyed or goes inactive in the
    // hierarchy; neither may be inactive at the start (an error line, nothing runs).
    SequenceHandle start_sequence(Sequence sequence);
    // The same, for a body that is no operation of `owner` (a lambda, a free function) yet works
    // on it: it ends when `owner` goes too.
    SequenceHandle start_sequence(Sequence sequence, const Component& owner);
    void stop_sequence(SequenceHandle handle);
    void stop_all_sequences();

    // Whether a type brings its own every-frame (after-frame) hook: the frame calls only those
    // that do. A hook the type redeclares, whatever its access, counts as its own.
    template <class T>
    static consteval bool has_own_update() {
        return !requires { requires std::is_same_v<decltype(&T::update), void (Component::*)()>; };
    }
    template <class T>
    static consteval bool has_own_late_update() {
        return !requires { requires std::is_same_v<decltype(&T::late_update), void (Component::*)()>; };
    }

    // Whether this is a T. The answer is its type's, asked once per T: a cast that fails walks
    // the class tree comparing names, and a lookup by type is asked thousands of times a frame.
    template <class T>
    [[nodiscard]] bool is_a() const {
        if constexpr (std::is_base_of_v<T, Component>) {
            return true;
        } else {
            return is_a(&kind_key<T>, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
        }
    }

    template <class T>
    [[nodiscard]] Handle<T> handle() {
        return Handle<T>(std::dynamic_pointer_cast<T>(shared_from_this()));
    }

protected:
    // Copies carry the designer's values and the enabled flag, never the lifecycle state.
    // (Copying the base copies no owner: it starts unowned, as a new object does.)
    Component(const Component& other) : std::enable_shared_from_this<Component>(other), enabled_(other.enabled_) {}

    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_trigger_stay(Collider& /*other*/) {}
    virtual void on_trigger_exit(Collider& /*other*/) {}
    virtual void on_collision_enter(Collider& /*other*/) {}
    virtual void on_application_pause(bool /*paused*/) {}
    virtual void on_application_quit() {}

private:
    friend class World;
    friend class SceneObject;
    friend class Physics;

    // One address per class asked about; where a build gives a class two, each keeps its own answer.
    template <class T>
    static constexpr char kind_key = 0;
    [[nodiscard]] bool is_a(const void* key, bool (*cast)(const Component&)) const;

    SequenceHandle start_sequence_owned(Sequence sequence, const Component* owner);
    [[nodiscard]] bool can_run_sequences() const;
    [[nodiscard]] std::string error_label() const;  // "Type of /path", for error lines

    SceneObject* object_ = nullptr;  // the owner; a component never outlives it
    World* world_ = nullptr;         // the owner's, kept here for the hooks that ask for it
    const TypeInfo* type_ = nullptr;
    std::uint64_t order_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enable_in_effect_ = false;  // on_enable ran and on_disable has not yet
    bool started_ = false;
    bool start_queued_ = false;
    bool destroy_pending_ = false;
    bool destroyed_ = false;
    bool in_frame_lists_ = false;  // listed for the frame's passes (see World's frame lists)
};

}  // namespace engine
