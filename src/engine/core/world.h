#pragma once
// The world: every live scene object, the scenes, the clock, the sequences and the frame loop.
//
// One frame, in this order (the only place it is written down):
//   1. apply a pending scene load (one requested between frames, or an asynchronous one whose few
//      frames have passed): every object not kept alive is destroyed, the new scene is built, and its
//      components on active objects are woken (created, then enabled) before any first frame;
//   2. first-frame callbacks (start) of components woken since the last frame;
//   3. physics step; trigger enter / stay / exit and collision events are gathered during the step
//      and handed out after it;
//   4. every-frame callbacks (update), in creation order;
//   5. sequences resume, in the order they were started;
//   6. after-frame callbacks (late_update);
//   7. the destroy queue: destroys requested during the frame take effect;
//   8. the main-thread queue of service callbacks;
//   9. a synchronous scene load requested during the frame is applied at its end, as in step 1,
//      so the frame after it already runs the new scene (its components start in that frame's 2).
// The clock advances at the top of every frame except the first, which stands at time 0.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <map>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/event_log.h"
#include "engine/core/frame_list.h"
#include "engine/core/local_clock.h"
#include "engine/core/material.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/scheduler.h"
#include "engine/core/service.h"
#include "engine/core/settings.h"

namespace engine {

class Physics;

struct WorldOptions {
    std::uint64_t seed = 1;
    int device_memory_mb = 4096;
    // Where the device's local clock stands on the first frame: a fixed date, so that a run is
    // the same whenever it is made.
    LocalTime local_clock_start = std::chrono::sys_days{std::chrono::year{2026} / 1 / 1} + std::chrono::hours{9};
};

// Builds scene `index` into the world; returns false (after logging why) when it cannot.
using SceneBuilder = std::function<bool(World& world, int index)>;

// Engine-wide state that components change and scripts read.
struct EngineState {
    float listener_volume = 1.0F;
    int quality_level = 0;
    std::vector<std::string> quality_presets;  // names, by level
    int sleep_timeout = -2;                    // -1: never sleep; -2: the device's own setting
    MaterialRef sky;
    std::string input_mode = "steering_wheel";
};

class World {
public:
    World(const Registry& registry, EventLog& log, SettingsStore& store, WorldOptions options = {});
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    [[nodiscard]] const Registry& registry() const { return registry_; }
    [[nodiscard]] EventLog& log() const { return log_; }
    [[nodiscard]] Settings& settings() { return settings_; }
    [[nodiscard]] const Clock& clock() const { return clock_; }
    [[nodiscard]] Random& random() { return random_; }
    [[nodiscard]] Scheduler& scheduler() { return scheduler_; }
    [[nodiscard]] Physics& physics() { return *physics_; }
    [[nodiscard]] EngineState& state() { return state_; }
    [[nodiscard]] const EngineState& state() const { return state_; }
    [[nodiscard]] int device_memory_mb() const { return options_.device_memory_mb; }

    // The world's one instance of a service type, made on first use with `T(World&)`.
    template <class T>
    T& service() {
        auto& slot = services_[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_unique<T>(*this);
        }
        return static_cast<T&>(*slot);
    }
    // The service when it has been made; what reads the world without changing it asks this.
    template <class T>
    [[nodiscard]] const T* find_service() const {
        const auto slot = services_.find(std::type_index(typeid(T)));
        return slot != services_.end() ? static_cast<const T*>(slot->second.get()) : nullptr;
    }

    void set_time_scale(float scale);
    [[nodiscard]] float time_scale() const { return clock_.time_scale(); }

    // ---- objects -----------------------------------------------------------------------------
    // A new active object in the active scene (or under `parent`, in the parent's scene).
    SceneObject& create_object(std::string name, SceneObject* parent = nullptr);
    // A template: outside every scene, never active, only copied.
    SceneObject& create_template(std::string name, SceneObject* parent = nullptr);
    // A copy of `original` and everything below it; references inside the copied tree point at
    // the copies. The copy is a root in the active scene unless a parent is given.
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    // Takes effect at the end of the frame (step 7).
    void destroy(SceneObject& object);
    void destroy(Component& component);
    // The object's root and everything below it survive scene loads.
    void keep_alive(SceneObject& object);

    [[nodiscard]] const std::vector<std::shared_ptr<SceneObject>>& objects() const { return objects_; }
    // "/Canvas/Win_Panel"; finds inactive objects too.
    [[nodiscard]] SceneObject* find_path(std::string_view path) const;
    [[nodiscard]] SceneObject* find_active_by_name(std::string_view name) const;
    [[nodiscard]] SceneObject* find_active_by_tag(std::string_view tag) const;
    // Live components of the type, first created first, whether or not their object is active.
    [[nodiscard]] std::vector<Component*> components_of(const TypeInfo& type) const;
    template <class T>
    [[nodiscard]] T* find_component() const {
        const TypeInfo* type = registry_.find<T>();
        if (type == nullptr) {
            return nullptr;
        }
        auto all = components_of(*type);
        return all.empty() ? nullptr : static_cast<T*>(all.front());
    }

    // Objects built inside a batch are woken together when it closes, so that every component
    // is created and enabled before any one of them sees a first frame.
    class Batch {
    public:
        explicit Batch(World& world);
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        ~Batch();

    private:
        World& world_;
    };

    // Designer values that replace, on every component of their type, whatever scene data or code
    // gave it, just before it wakes: start-up switches tried without editing the data. Each value
    // must fit its field; one that does not leaves the field as it was.
    struct FieldOverride {
        const TypeInfo* type = nullptr;
        const FieldInfo* field = nullptr;
        Value value;
    };
    void set_field_overrides(std::vector<FieldOverride> overrides) { field_overrides_ = std::move(overrides); }

    // ---- scenes ------------------------------------------------------------------------------
    void set_scene_builder(SceneBuilder builder) { scene_builder_ = std::move(builder); }
    void load_scene(int index);
    void load_scene_async(int index);
    [[nodiscard]] int active_scene() const { return active_scene_; }

    // ---- frames and the application ------------------------------------------------------------
    void step();
    // Runs `fn` at the end of the current frame (step 8), on the main thread like everything else.
    void post(std::function<void()> fn) { main_queue_.push_back(std::move(fn)); }
    // Runs `fn` in the main-thread queue of the first frame at which `seconds` of real time have
    // passed since now: a service's answer that takes time, still never from inside the call.
    void post_after_real(double seconds, std::function<void()> fn);
    void set_background(bool background);
    [[nodiscard]] bool in_background() const { return background_; }
    // What a service hears of the app going to the background (true) and coming back (false);
    // services live as long as the world, so a listener is never removed. Called after the
    // components have heard it.
    void on_background_change(std::function<void(bool background)> listener) {
        background_listeners_.push_back(std::move(listener));
    }
    [[nodiscard]] std::size_t background_listener_count() const { return background_listeners_.size(); }

    // The device's local clock: its start moved on by real time, and by `advance_local_clock`
    // (a player who comes back hours later, without the frames in between), at most
    // `LocalClock::most_advance` in all; a step that would pass that is refused (false).
    [[nodiscard]] LocalTime local_now() const;
    bool advance_local_clock(std::chrono::seconds by);
    void request_quit();
    [[nodiscard]] bool quit_requested() const { return quit_requested_; }
    // Calls every component's quit hook and flushes the settings store; the runner calls it once.
    void shut_down();

    // Frames an asynchronous load takes.
    static constexpr int async_load_frames = 3;

private:
    friend class SceneObject;
    friend class Component;

    SceneObject& make_object(std::string name, SceneObject* parent, int scene);
    void register_component(SceneObject& owner, const std::shared_ptr<Component>& component);
    void on_activation_changed(SceneObject& object);
    void wake(Component& component);
    void put_to_sleep(Component& component);
    void component_enabled_changed(Component& component);
    void run_start_queue();
    void apply_scene_load(int index);
    void apply_due_scene_load();
    void flush_destroys();
    void destroy_now(SceneObject& object);
    void destroy_now(Component& component);
    void compact();
    void stamp();
    void run_main_queue();
    void post_when_due(double due_real_time, std::function<void()> fn);
    void enter_frame_lists(Component& component);
    void prune_frame_lists();
    template <class Fn>
    void run_pass(FrameList& list, Fn&& fn);

    const Registry& registry_;
    EventLog& log_;
    Settings settings_;
    WorldOptions options_;
    Clock clock_;
    Random random_;
    Scheduler scheduler_;
    std::unique_ptr<Physics> physics_;
    EngineState state_;
    std::map<std::type_index, std::unique_ptr<Service>> services_;

    std::vector<std::shared_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;  // live, creation order; owned by their objects
    // The started components that may run, per pass, of the types that have the pass's hook.
    FrameList update_list_;
    FrameList late_update_list_;
    bool frame_lists_stale_ = false;  // an entry may have stopped running since the last prune
    std::vector<Handle<Component>> start_queue_;
    std::vector<Handle<SceneObject>> destroy_objects_;
    std::vector<Handle<Component>> destroy_components_;
    std::vector<std::function<void()>> main_queue_;
    std::vector<std::vector<Handle<SceneObject>>> batches_;  // objects waiting to wake, per open batch

    std::vector<FieldOverride> field_overrides_;
    SceneBuilder scene_builder_;
    std::optional<int> pending_load_;
    int pending_load_frames_ = 0;
    int active_scene_ = no_scene;
    std::uint64_t next_object_order_ = 1;
    std::uint64_t next_component_order_ = 1;
    bool first_frame_ = true;
    bool background_ = false;
    std::vector<std::function<void(bool)>> background_listeners_;
    LocalClock local_clock_{options_.local_clock_start};
    bool quit_requested_ = false;
    bool needs_compact_ = false;
};

template <class T>
T& SceneObject::add_component() {
    const TypeInfo* type = world_->registry().find<T>();
    if (type == nullptr) {
        throw std::logic_error(std::string("component type is not registered: ") + T::type_name);
    }
    return static_cast<T&>(add_component(*type));
}

}  // namespace engine
