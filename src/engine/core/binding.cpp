/*
 * Runs the operations wired to a widget event, in list order. For each binding invoke() looks up
 * the target, picks the argument, then switches the object on or off or calls the operation on the
 * target's component. A missing target or component costs an error line, worded by describe(), and
 * the rest still run.
 */
#include "engine/core/binding.h"

#include <fmt/format.h>

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

bool is_engine_operation(const std::string& name) { return name == "set_active"; }

std::string Binding::describe() const {
    const SceneObject* o = target.get();
    const std::string where = o != nullptr ? o->path() : std::string("(gone)");
    if (type == nullptr) {
        return fmt::format("{}.{}", where, engine_operation);
    }
    return fmt::format("{}:{}.{}", where, type->name, operation != nullptr ? operation->name : "?");
}

void invoke(World& world, const Bindings& bindings, const Value& value) {
    // Copy: an operation may reload the scene data that owns the list.
    const Bindings copy = bindings;  // NOLINT(performance-unnecessary-copy-initialization): see above
    for (const Binding& b : copy) {
        // Looked up at its turn, because an earlier binding may have destroyed it.
        SceneObject* target = b.target.get();
        if (target == nullptr) {
            world.log().error(fmt::format("A binding's target is gone: {}", b.describe()));
            continue;
        }
        const Value& arg = b.arg.empty() ? value : b.arg;
        if (b.type == nullptr) {
            const bool* on = arg.as<bool>();
            // When the argument yields no bool, the object is switched off.
            target->set_active(on != nullptr && *on);
            continue;
        }
        Component* c = target->get_component(*b.type);
        if (c == nullptr || b.operation == nullptr) {
            world.log().error(fmt::format("A binding's component is gone: {}", b.describe()));
            continue;
        }
        b.operation->call(*c, arg);
    }
}

}  // namespace engine
