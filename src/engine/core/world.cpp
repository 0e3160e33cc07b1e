/*
 * Owns the scene objects and drives their components through life: waking, starting, per-frame
 * callbacks, sleep and destruction. step() advances one frame in a fixed order, and the order of
 * its passes decides which changes take effect in the same frame. New components pass through
 * wake(), directly or when the outermost Batch closes, then through the start queue into the frame
 * lists. Destruction is only queued by destroy(); flush_destroys() later runs the hooks and
 * compact() frees the memory, so plain pointers stay usable in between. Hooks may create, move or
 * destroy things at nearly any point, which is why many loops work on copies, handles or queues
 * moved aside.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "engine/physics/physics.h"

namespace engine {

World::World(const Registry& registry, EventLog& log, SettingsStore& store, WorldOptions options)
    : registry_(registry),
      log_(log),
      settings_(store, log),
      options_(options),
      random_(options.seed),
      scheduler_(clock_, log),
      physics_(std::make_unique<Physics>()) {
    // Entries logged before the first step() need a frame, time and scene too.
    stamp();
}

World::~World() {
    // Sequences first: their frames may hold handles into objects that are about to go.
    scheduler_.clear();
}

// Has to follow every change of the clock or the active scene, as step() and apply_scene_load()
// do, or later log entries carry old values.
void World::stamp() { log_.set_stamp(clock_.frame(), clock_.real_time(), active_scene_); }

void World::set_time_scale(float scale) {
    if (scale != clock_.time_scale()) {
        clock_.set_time_scale(scale);
        // Logs what the clock holds after the change, not the argument.
        log_.emit("time_scale", Json{{"value", clock_.time_scale()}});
    }
}

// ---- objects ------------------------------------------------------------------------------------

SceneObject& World::make_object(std::string name, SceneObject* parent, int scene) {
    // A parent's scene wins over the argument, so a child made under a keep-alive object survives
    // scene loads with it. The object must live in a shared_ptr because handle() relies on
    // shared_from_this().
    auto object = std::make_shared<SceneObject>(*this, std::move(name), parent != nullptr ? parent->scene_ : scene,
                                                next_object_order_++);
    SceneObject& ref = *object;
    objects_.push_back(std::move(object));
    if (parent != nullptr) {
        // Linked by hand rather than through set_parent(): a new object has no world position to
        // keep and no components to wake.
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
    }
    ref.active_in_hierarchy_ = ref.scene_ != template_scene && (parent == nullptr || parent->active_in_hierarchy_);
    if (!batches_.empty()) {
        ref.waiting_for_batch_ = true;
        // Joins the innermost open batch; the flag set above keeps register_component() from
        // waking its components until that batch closes.
        batches_.back().push_back(ref.handle());
    }
    return ref;
}

SceneObject& World::create_object(std::string name, SceneObject* parent) {
    return make_object(std::move(name), parent, active_scene_);
}

// The template scene applies to a root only; with a parent given, make_object() takes the parent's
// scene.
SceneObject& World::create_template(std::string name, SceneObject* parent) {
    return make_object(std::move(name), parent, template_scene);
}

void World::register_component(SceneObject& owner, const std::shared_ptr<Component>& component) {
    component->order_ = next_component_order_++;
    // A plain pointer: the object's own list holds the owning one, so compact() must remove this
    // entry before that owner lets go.
    components_.push_back(component.get());
    if (!owner.waiting_for_batch_ && owner.active_in_hierarchy()) {
        wake(*component);
    }
}

World::Batch::Batch(World& world) : world_(world) { world_.batches_.emplace_back(); }

World::Batch::~Batch() {
    // Taken off the stack before anything wakes, so objects that hooks create below do not land in
    // a list that is being walked. With no batch open any more, they wake as soon as they get
    // components.
    std::vector<Handle<SceneObject>> created = std::move(world_.batches_.back());
    world_.batches_.pop_back();
    if (!world_.batches_.empty()) {
        // A batch inside a batch (a copy made while a scene is built) wakes with the outer one.
        auto& outer = world_.batches_.back();
        outer.insert(outer.end(), created.begin(), created.end());
        return;
    }
    // All flags are cleared before the first hook runs. Otherwise a hook that activates a later
    // object of this batch, or adds a component to it, would find it still waiting and leave it
    // asleep.
    for (const auto& h : created) {
        if (SceneObject* o = h.get()) {
            o->waiting_for_batch_ = false;
        }
    }
    for (const auto& h : created) {
        SceneObject* object = h.get();
        if (object == nullptr || !object->active_in_hierarchy()) {
            continue;  // woken when it first becomes active
        }
        // Copy: a component's creation hook may add further components.
        auto components = object->components_;
        for (const auto& c : components) {
            // Tested again for each component, since the hook of the one before may have
            // deactivated the object.
            if (!c->destroyed_ && object->active_in_hierarchy()) {
                world_.wake(*c);
            }
        }
    }
}

// Brings a component as far as its state allows: awake once in its life, enable on each return,
// start queued once. Each stage has its own flag, so calling this again on a component that is
// already awake repeats nothing.
void World::wake(Component& c) {
    if (c.destroyed_ || c.destroy_pending_) {
        return;
    }
    if (!c.awoken_) {
        // Overrides go in before awake(), so the hook already sees them. They match the exact
        // type, and when two name the same field the later one is applied last.
        for (const FieldOverride& o : field_overrides_) {
            if (o.type == &c.type()) {
                (void)o.field->set(&c, o.value);
            }
        }
        // Set before the call, so that a hook which leads back here does not run awake() twice.
        c.awoken_ = true;
        c.awake();
    }
    // awake() may have disabled the component or deactivated its object, so both are read afresh
    // here.
    if (c.enabled_ && !c.enable_in_effect_ && c.object_->active_in_hierarchy()) {
        c.enable_in_effect_ = true;
        // Coming back from sleep: start() is behind it, so it rejoins the lists at once. A
        // component not yet started enters them from run_start_queue().
        if (c.started_) {
            enter_frame_lists(c);
        }
        c.on_enable();
    }
    if (c.enabled_ && !c.started_ && !c.start_queued_) {
        c.start_queued_ = true;
        start_queue_.push_back(c.handle<Component>());
    }
}

// Undoes only an enable that took effect, so on_disable() pairs with on_enable(). The frame lists
// are merely marked stale; the component stays listed until the next prune and is skipped by its
// flags meanwhile.
void World::put_to_sleep(Component& c) {
    if (c.enable_in_effect_) {
        c.enable_in_effect_ = false;
        frame_lists_stale_ = c.in_frame_lists_ || frame_lists_stale_;
        c.on_disable();
    }
}

void World::component_enabled_changed(Component& c) {
    // Nothing to do yet: wake() reads enabled_ itself once the object becomes active.
    if (!c.awoken_ || !c.object_->active_in_hierarchy()) {
        return;
    }
    if (c.enabled_) {
        wake(c);
    } else {
        put_to_sleep(c);
    }
}

void World::on_activation_changed(SceneObject& root) {
    // Parents first; a callback that changes the hierarchy is seen by the objects after it.
    std::vector<SceneObject*> order{&root};
    // Walks by index because the list grows as children are appended, which would invalidate
    // iterators.
    for (std::size_t i = 0; i < order.size(); ++i) {
        SceneObject& o = *order[i];
        const bool now = o.scene_ != template_scene && o.active_self_ &&
                         (o.parent_ == nullptr || o.parent_->active_in_hierarchy_);
        if (now == o.active_in_hierarchy_) {
            continue;  // nothing below changes either
        }
        o.active_in_hierarchy_ = now;
        // An object of an open batch only has its flag updated here; the batch's end does the
        // waking.
        const bool waiting_for_batch = o.waiting_for_batch_;
        auto components = o.components_;
        for (const auto& c : components) {
            if (c->destroyed_) {
                continue;
            }
            if (now) {
                if (!waiting_for_batch) {
                    wake(*c);
                }
            } else {
                put_to_sleep(*c);
                // A host or owner whose object goes inactive ends its sequences; a disabled one does not.
                scheduler_.release(*c);
            }
        }
        order.insert(order.end(), o.children_.begin(), o.children_.end());
    }
}

SceneObject& World::instantiate(const SceneObject& original, SceneObject* parent) {
    std::map<const SceneObject*, SceneObject*> object_map;
    std::map<const Component*, std::shared_ptr<Component>> component_map;
    SceneObject* copy_root = nullptr;
    {
        // Closes at the end of this block, after references are remapped and activation flags set.
        // Hooks then run on finished copies, or later still if an outer batch is open.
        Batch batch(*this);
        // Take the original's tree, parents before children, before anything is added: a copy
        // placed inside its own original must not be copied again.
        std::vector<const SceneObject*> sources;
        std::vector<const SceneObject*> pending{&original};
        while (!pending.empty()) {
            const SceneObject* s = pending.back();
            pending.pop_back();
            sources.push_back(s);
            // Pushed in reverse so that they pop in their original order: for A with children B
            // and C, the stack holds C, B and the sources become A, B, B's subtree, C.
            pending.insert(pending.end(), s->children_.rbegin(), s->children_.rend());
        }
        // Build the copy inactive, so that no hook runs before every reference is remapped.
        for (const SceneObject* source : sources) {
            const SceneObject& src = *source;
            const bool is_root = source == &original;
            // The lookup cannot fail, as a parent comes before its children in `sources`.
            SceneObject* dst_parent = is_root ? parent : object_map.at(src.parent_);
            const int scene = dst_parent != nullptr ? dst_parent->scene_ : active_scene_;
            SceneObject& dst = make_object(is_root ? src.name_ + "(Clone)" : src.name_, dst_parent, scene);
            dst.tag_ = src.tag_;
            dst.layer_ = src.layer_;
            dst.active_self_ = src.active_self_;
            dst.active_in_hierarchy_ = false;
            dst.set_local_position(src.local_position_);
            dst.set_local_rotation(src.local_rotation_);
            dst.set_local_scale(src.local_scale_);
            if (is_root) {
                copy_root = &dst;
                // The local values copied above were relative to the original's parent. Under a
                // new parent, world position and rotation are carried over instead, while scale
                // stays the local one; without a parent the local numbers stand as they are.
                if (parent != nullptr) {
                    dst.set_position(src.position());
                    dst.set_rotation(src.rotation());
                }
            }
            object_map[&src] = &dst;
            for (const auto& c : src.components_) {
                if (c->destroyed_) {
                    continue;
                }
                // The rest of the tree is still copied, and references to this component keep
                // pointing at the original, as it gets no entry in component_map.
                if (!c->type_->clone) {
                    log_.error(fmt::format("{} on {} cannot be copied", c->type().name, src.path()));
                    continue;
                }
                std::shared_ptr<Component> copy = c->type_->clone(*c);
                // Needed before the remap below, which finds the fields through the copy's type.
                copy->type_ = c->type_;
                component_map[c.get()] = copy;
                dst.attach(copy);
            }
        }
        // Point references into the copied tree at the copies.
        auto remap = [&](const Value& v, auto& self) -> Value {
            // A reference to something outside the copied tree, or to nothing, is not in the maps
            // and falls through to be returned unchanged. `self` is the lambda again, passed in so
            // that it can recurse into lists.
            if (const auto* o = v.as<ObjectRef>()) {
                if (auto it = object_map.find(o->get()); it != object_map.end()) {
                    return ObjectRef(it->second->handle());
                }
            } else if (const auto* c = v.as<ComponentRef>()) {
                if (auto it = component_map.find(c->get()); it != component_map.end()) {
                    return ComponentRef(Handle<Component>(it->second));
                }
            } else if (const ValueList* items = v.items()) {
                // Builds a new list, because a Value only shares its list by pointer: changing
                // elements in place would reach every other holder of it.
                ValueList mapped;
                mapped.reserve(items->size());
                for (const auto& e : *items) {
                    mapped.push_back(self(e, self));
                }
                return Value::list(std::move(mapped));
            }
            return v;
        };
        for (auto& [src, copy] : component_map) {
            for (const auto& f : copy->type_->fields) {
                const bool refers = f.type.kind == ValueKind::object || f.type.kind == ValueKind::component;
                if (f.role != FieldRole::static_value && refers && f.set) {
                    f.set(copy.get(), remap(f.get(copy.get()), remap));
                }
            }
        }
        // Now let the copy take its place in the hierarchy's activation, parents before children
        // (each reads its parent's flag).
        for (const SceneObject* source : sources) {
            // Set directly, without on_activation_changed(), so nothing wakes here. A copy whose
            // active_self_ is false stays asleep when the batch closes and wakes on its first
            // activation.
            SceneObject* dst = object_map.at(source);
            dst->active_in_hierarchy_ = dst->scene_ != template_scene && dst->active_self_ &&
                                        (dst->parent_ == nullptr || dst->parent_->active_in_hierarchy_);
        }
    }
    // Hooks may already have asked for the copy to be destroyed, but that is only queued, so the
    // reference is still good.
    return *copy_root;
}

void World::destroy(SceneObject& object) {
    if (object.destroy_pending_ || object.destroyed_) {
        return;
    }
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // The whole subtree is marked so that each object can tell it is going, but only the top
        // one is queued: destroy_now() reaches the others through the children lists. A child
        // queued earlier by itself is simply passed over the second time.
        o->destroy_pending_ = true;
        stack.insert(stack.end(), o->children_.begin(), o->children_.end());
    }
    destroy_objects_.push_back(object.handle());
}

void World::destroy(Component& component) {
    if (component.destroy_pending_ || component.destroyed_) {
        return;
    }
    // Blocks any further wake(). A component already running keeps its frame callbacks until the
    // flush, since run_pass() does not look at this flag.
    component.destroy_pending_ = true;
    destroy_components_.push_back(component.handle<Component>());
}

void World::keep_alive(SceneObject& object) {
    // Goes up to the root first: a scene load destroys roots with everything below them, so
    // marking only the given object would not save it.
    SceneObject* root = &object;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->scene_ = keep_alive_scene;
        stack.insert(stack.end(), o->children_.begin(), o->children_.end());
    }
}

// The order matters: on_disable() runs while sequences still exist, on_destroy() runs after they
// have ended, and destroyed_ is set last so the component still counts as alive inside its own
// hooks. One that never woke gets no on_destroy().
void World::destroy_now(Component& c) {
    if (c.destroyed_) {
        return;
    }
    put_to_sleep(c);
    scheduler_.release(c);  // also the sequences other hosts run on its data
    if (c.awoken_) {
        c.on_destroy();
    }
    c.destroyed_ = true;
    // Makes the next prune drop it from the frame lists, which has to happen before compact()
    // frees it.
    frame_lists_stale_ = c.in_frame_lists_ || frame_lists_stale_;
    needs_compact_ = true;
}

void World::destroy_now(SceneObject& object) {
    if (object.destroyed_) {
        return;
    }
    // Children first, then the object itself: a parent's destroy hook still sees a whole subtree
    // that has already said goodbye.
    auto children = object.children_;
    // Iterates over a copy, since each child erases itself from the parent's list as it goes.
    for (SceneObject* child : children) {
        destroy_now(*child);
    }
    // A destroy hook may give the dying object another component: it goes with the object too,
    // or it would be freed with it while still listed.
    for (bool more = true; more;) {
        // Repeats until a pass finds every component destroyed. With A and B where B's hook adds
        // C, the first pass takes A and B, the second C, and the third finds nothing left and ends
        // the loop.
        more = false;
        const auto components = object.components_;
        for (const auto& c : components) {
            more = more || !c->destroyed_;
            destroy_now(*c);
        }
    }
    object.destroyed_ = true;
    if (object.parent_ != nullptr) {
        std::erase(object.parent_->children_, &object);
        object.parent_ = nullptr;
        // Its cached world values came from the parent it has just lost.
        object.mark_world_stale();
    }
    needs_compact_ = true;
}

void World::flush_destroys() {
    // A destroy hook may destroy more; those go in the same flush.
    for (int round = 0; round < 16 && (!destroy_objects_.empty() || !destroy_components_.empty()); ++round) {
        // Moved aside so that hooks can queue more without disturbing this loop; those wait for
        // the next round. Whatever is left after 16 rounds stays queued for the next flush, so
        // hooks that keep destroying new things cannot hang the frame.
        auto components = std::move(destroy_components_);
        destroy_components_.clear();
        for (const auto& h : components) {
            if (Component* c = h.get()) {
                destroy_now(*c);
            }
        }
        auto objects = std::move(destroy_objects_);
        destroy_objects_.clear();
        for (const auto& h : objects) {
            if (SceneObject* o = h.get()) {
                destroy_now(*o);
            }
        }
    }
    // Memory is freed only after all rounds, so pointers held by the hooks and loops above stay
    // valid throughout.
    if (needs_compact_) {
        compact();
    }
}

void World::compact() {
    needs_compact_ = false;
    prune_frame_lists();  // before the destroyed components are freed
    // The plain pointers go first, because the test reads each component and the lines below may
    // free it.
    std::erase_if(components_, [](const Component* c) { return c->destroyed_; });
    for (const auto& o : objects_) {
        std::erase_if(o->components_, [](const auto& c) { return c->destroyed_; });
    }
    // Releasing the last owner makes every handle answer "gone".
    std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
}

SceneObject* World::find_path(std::string_view path) const {
    if (path.empty() || path.front() != '/') {
        return nullptr;
    }
    // For "/Canvas/Win_Panel" the root name is "Canvas" and the rest "Win_Panel". Inactive objects
    // are found too, unlike in the searches by name and tag.
    path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view root_name = path.substr(0, slash);
    for (const auto& o : objects_) {
        if (o->parent_ != nullptr || o->destroyed_ || o->scene_ == template_scene || o->name_ != root_name) {
            continue;
        }
        SceneObject* found = o.get();
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        while (found != nullptr && !rest.empty()) {
            const auto next = rest.find('/');
            found = found->find_child(rest.substr(0, next));
            rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
        }
        // Several roots may share a name, so a dead end under one moves on to the next.
        if (found != nullptr) {
            return found;
        }
    }
    return nullptr;
}

// With several matches the oldest wins, as objects_ keeps creation order. The same holds for tags
// below.
SceneObject* World::find_active_by_name(std::string_view name) const {
    for (const auto& o : objects_) {
        if (!o->destroyed_ && o->active_in_hierarchy_ && o->name_ == name) {
            return o.get();
        }
    }
    return nullptr;
}

SceneObject* World::find_active_by_tag(std::string_view tag) const {
    for (const auto& o : objects_) {
        if (!o->destroyed_ && o->active_in_hierarchy_ && o->tag_ == tag) {
            return o.get();
        }
    }
    return nullptr;
}

std::vector<Component*> World::components_of(const TypeInfo& type) const {
    std::vector<Component*> result;
    for (Component* c : components_) {
        // Types are compared by address, so components of a derived type do not match. Disabled
        // and inactive ones are included; templates are not.
        if (&c->type() == &type && !c->destroyed_ && c->object_->scene_ != template_scene) {
            result.push_back(c);
        }
    }
    return result;
}

// ---- scenes -------------------------------------------------------------------------------------

void World::load_scene(int index) {
    log_.emit("scene_load_requested", Json{{"index", index}, {"async", false}});
    // Only noted here, replacing any request still waiting. With no frames to wait, a load asked
    // for during update() is applied at the end of the same step().
    pending_load_ = index;
    pending_load_frames_ = 0;
}

void World::load_scene_async(int index) {
    log_.emit("scene_load_requested", Json{{"index", index}, {"async", true}});
    pending_load_ = index;
    // Counted down once at the top of each step(). Were the count 3, a request made during frame
    // 10 would be applied early in frame 13.
    pending_load_frames_ = async_load_frames;
}

void World::apply_scene_load(int index) {
    for (const auto& o : objects_) {
        if (o->parent_ == nullptr && o->scene_ != keep_alive_scene) {
            // Only marks and queues, so objects_ does not change under this loop. Children go with
            // their roots.
            destroy(*o);
        }
    }
    flush_destroys();
    // Switched after the old scene's hooks have run and before the builder does, since
    // create_object() places new roots in the active scene.
    active_scene_ = index;
    stamp();
    log_.emit("scene_loaded", Json{{"index", index}});
    if (!scene_builder_) {
        log_.error(fmt::format("No scene data for scene {}", index));
        return;
    }
    // Holds back every hook until the whole scene exists; they run as this function returns, even
    // when the builder reports failure.
    Batch batch(*this);
    if (!scene_builder_(*this, index)) {
        log_.error(fmt::format("Scene {} could not be built", index));
    }
}

// ---- frames -------------------------------------------------------------------------------------

// A component runs in the frame's passes from its start, while it is enabled and its object is
// active in the hierarchy; one woken during a pass has not started, so it waits for the next frame.
void World::enter_frame_lists(Component& c) {
    // A component without type information is taken to have both callbacks.
    const bool updates = c.type_ == nullptr || c.type_->has_update;
    const bool late_updates = c.type_ == nullptr || c.type_->has_late_update;
    // One put to sleep and woken again before a prune is still listed; without this test it would
    // be inserted twice.
    if (c.in_frame_lists_ || (!updates && !late_updates)) {
        return;
    }
    c.in_frame_lists_ = true;
    if (updates) {
        update_list_.insert(c);
    }
    if (late_updates) {
        late_update_list_.insert(c);
    }
}

void World::prune_frame_lists() {
    if (!frame_lists_stale_) {
        return;
    }
    frame_lists_stale_ = false;
    auto gone = [](Component& c) {
        // Must not depend on in_frame_lists_: a component in both lists is asked about twice, and
        // the first answer has already cleared that flag when the second list is pruned.
        const bool goes = c.destroyed_ || !c.started_ || !c.enable_in_effect_;
        c.in_frame_lists_ = c.in_frame_lists_ && !goes;
        return goes;
    };
    update_list_.prune(gone);
    late_update_list_.prune(gone);
}

template <class Fn>
void World::run_pass(FrameList& list, Fn&& fn) {
    // Presence in the list is not enough, since pruning happens once, before the passes: a
    // component put to sleep by an update is still in the late list that same frame.
    auto runs = [](const Component& c) {
        return c.started_ && c.enable_in_effect_ && !c.destroyed_ && c.object_->active_in_hierarchy_;
    };
    list.run(runs, std::forward<Fn>(fn));
}

void World::run_start_queue() {
    // Moved aside so that components woken by a start() hook wait for the next frame.
    auto queue = std::move(start_queue_);
    start_queue_.clear();
    for (const auto& h : queue) {
        Component* c = h.get();
        if (c == nullptr) {
            continue;
        }
        // Cleared even if the component cannot start now, so that the next wake() can queue it
        // again.
        c->start_queued_ = false;
        if (!c->started_ && c->enable_in_effect_ && c->object_->active_in_hierarchy_) {
            // Marked and listed before the hook. If start() disables the component, the lists
            // become stale and step() prunes them before the passes.
            c->started_ = true;
            enter_frame_lists(*c);
            c->start();
        }
    }
}

void World::post_after_real(double seconds, std::function<void()> fn) {
    post_when_due(clock_.real_time() + seconds, std::move(fn));
}

// The queue runs once a frame; an answer not yet due puts itself back for the next one. Frame
// times are sums of a frame's length, so a little slack keeps 12 frames of 1/60 s from missing 0.2 s.
void World::post_when_due(double due_real_time, std::function<void()> fn) {
    constexpr double frame_sum_slack = 1e-9;
    // The closure is mutable so that `fn` can be moved on when it is posted again; a const capture
    // would be copied each frame.
    post([this, due_real_time, fn = std::move(fn)]() mutable {
        if (clock_.real_time() + frame_sum_slack < due_real_time) {
            post_when_due(due_real_time, std::move(fn));
            return;
        }
        fn();
    });
}

void World::run_main_queue() {
    // Taken out first, since an early post_when_due() callback posts itself again: in the same
    // queue it would run over and over without the clock ever moving.
    auto queue = std::move(main_queue_);
    main_queue_.clear();
    for (auto& fn : queue) {
        fn();
    }
}

void World::step() {
    // The first step runs at the clock's starting time.
    if (first_frame_) {
        first_frame_ = false;
    } else {
        clock_.advance();
    }
    stamp();
    if (pending_load_ && pending_load_frames_ > 0) {
        --pending_load_frames_;
    }
    // Before the start queue, so a scene loaded here gets start() and its first update() within
    // this frame.
    apply_due_scene_load();
    run_start_queue();
    physics_->step();
    prune_frame_lists();
    run_pass(update_list_, [](Component& c) { c.update(); });
    scheduler_.resume_due();
    run_pass(late_update_list_, [](Component& c) { c.late_update(); });
    // After all passes, so an object destroyed in an update stays valid until the frame's
    // callbacks and sequences are done. Destroys asked for by the main queue below wait for a
    // later flush.
    flush_destroys();
    run_main_queue();
    // Catches an immediate load requested during this frame. Its components wake now but start in
    // the next step.
    apply_due_scene_load();
}

void World::apply_due_scene_load() {
    if (pending_load_ && pending_load_frames_ == 0) {
        const int index = *pending_load_;
        // Cleared before the load, because hooks of the old or new scene may request another one,
        // which must not be wiped out afterwards.
        pending_load_.reset();
        apply_scene_load(index);
    }
}

void World::set_background(bool background) {
    if (background == background_) {
        return;
    }
    background_ = background;
    log_.emit("app", Json{{"state", background ? "background" : "foreground"}});
    std::vector<Handle<Component>> live;
    live.reserve(components_.size());
    for (Component* c : components_) {
        // Collected as handles first, since a callback may add components and so change
        // components_. Disabled components are told too, as long as they have woken.
        if (c->awoken_ && !c->destroyed_) {
            live.push_back(c->handle<Component>());
        }
    }
    for (const auto& h : live) {
        if (Component* c = h.get()) {
            c->on_application_pause(background);
        }
    }
    if (background) {
        // After the components' callbacks, so that settings they write on going to the background
        // are included.
        settings_.flush();
    }
    const auto listeners = background_listeners_;  // a listener may subscribe another
    for (const auto& listener : listeners) {
        listener(background);
    }
}

LocalTime World::local_now() const { return local_clock_.now(clock_.real_time()); }

bool World::advance_local_clock(std::chrono::seconds by) { return local_clock_.advance(by, clock_.real_time()); }

void World::request_quit() {
    // Only records and logs the first request; nothing is torn down here.
    if (!quit_requested_) {
        quit_requested_ = true;
        log_.emit("quit_requested");
    }
}

// Tells components of the quit and saves, but destroys nothing: no on_disable() or on_destroy() is
// called from here.
void World::shut_down() {
    std::vector<Handle<Component>> live;
    for (Component* c : components_) {
        if (c->awoken_ && !c->destroyed_) {
            live.push_back(c->handle<Component>());
        }
    }
    for (const auto& h : live) {
        if (Component* c = h.get()) {
            c->on_application_quit();
        }
    }
    // Follows the quit hooks so that what they write is flushed as well.
    settings_.flush();
    log_.emit("shut_down");
}

}  // namespace engine
