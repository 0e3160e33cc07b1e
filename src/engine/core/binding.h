#pragma once
// A designer's wiring from a widget event (a click, a slider move) to an operation: a component
// operation found in the registry, or the engine's own `set_active` on an object.

#include <string>
#include <vector>

#include "engine/core/value.h"

namespace engine {

struct OperationInfo;
class TypeInfo;
class World;

struct Binding {
    ObjectRef target;
    const TypeInfo* type = nullptr;       // null: the engine's own operation on the object
    const OperationInfo* operation = nullptr;
    std::string engine_operation;         // "set_active" when `type` is null
    Value arg;                            // a fixed argument; empty: the widget's own value
    std::string describe() const;         // "/GameController:GamePlay.Home", for the log
};

using Bindings = std::vector<Binding>;

// Runs every binding in order; `value` is the widget's value for bindings without a fixed argument.
// A binding whose target is gone writes an error line and is skipped.
void invoke(World& world, const Bindings& bindings, const Value& value = {});

// Operations on a scene object that scene data may bind without any component.
[[nodiscard]] bool is_engine_operation(const std::string& name);

}  // namespace engine
