#pragma once
// Reading a component's designer references and tables (an entry per level, say). A short table
// or a missing reference is a design error of the scene data: it writes an error line naming the
// field and does nothing else, never a crash.

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace game {

template <class T>
[[nodiscard]] const T* table_entry(engine::World& world, const std::vector<T>& table, int index, std::string_view name) {
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) {
        world.log().error(fmt::format("{} has no entry {} (it holds {})", name, index, table.size()));
        return nullptr;
    }
    return &table[static_cast<std::size_t>(index)];
}

// The object a reference names, or null after an error line.
template <class T>
[[nodiscard]] T* live(engine::World& world, const engine::Handle<T>& ref, std::string_view name) {
    T* target = ref.get();
    if (target == nullptr) {
        world.log().error(fmt::format("{} is not set or gone", name));
    }
    return target;
}

inline void set_active(engine::World& world, const engine::ObjectRef& ref, bool active, std::string_view name) {
    if (engine::SceneObject* o = live(world, ref, name)) {
        o->set_active(active);
    }
}

inline void set_entry_active(engine::World& world, const std::vector<engine::ObjectRef>& table, int index, bool active,
                             std::string_view name) {
    if (const auto* ref = table_entry(world, table, index, name)) {
        set_active(world, *ref, active, fmt::format("{}[{}]", name, index));
    }
}

// How an error line names a field of `owner` (or an entry of one): by the owner's type and the
// registry's name, "GamePlay.Music[1]", so that fields of the same name on different types
// ("Sound", "Music", "Loading") can be told apart and no caller spells a name a second time.
[[nodiscard]] inline std::string owned_field_name(const engine::Component& owner, const void* member) {
    const std::string name = owner.type().name_of(&owner, member);
    return name.empty() ? engine::field_name(owner, member) : fmt::format("{}.{}", owner.type().name, name);
}

// The same as above for a field of `owner`; the name is looked up only when a line is written.
template <class T>
[[nodiscard]] const T* table_entry(const engine::Component& owner, const std::vector<T>& table, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) {
        return table_entry(owner.world(), table, index, owned_field_name(owner, &table));
    }
    return &table[static_cast<std::size_t>(index)];
}

template <class T>
[[nodiscard]] T* live(const engine::Component& owner, const engine::Handle<T>& ref) {
    T* target = ref.get();
    if (target == nullptr) {
        return live(owner.world(), ref, owned_field_name(owner, &ref));
    }
    return target;
}

inline void set_active(const engine::Component& owner, const engine::ObjectRef& ref, bool active) {
    if (engine::SceneObject* o = live(owner, ref)) {
        o->set_active(active);
    }
}

inline void set_entry_active(const engine::Component& owner, const std::vector<engine::ObjectRef>& table, int index,
                             bool active) {
    if (const auto* ref = table_entry(owner, table, index)) {
        set_active(owner, *ref, active);
    }
}

}  // namespace game
