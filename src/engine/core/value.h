#pragma once
// A dynamically typed value: what the registry reads from and writes to a field, what scene data
// and console scripts are turned into, and what bound operations receive as their argument.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/material.h"
#include "engine/core/math.h"

namespace engine {

class SceneObject;
class Component;

using ObjectRef = Handle<SceneObject>;
using ComponentRef = Handle<Component>;

struct Value;
using ValueList = std::vector<Value>;

struct Value {
    using Data = std::variant<std::monostate, bool, std::int32_t, float, std::string, Vec3, Color, ObjectRef,
                              ComponentRef, MaterialRef, std::shared_ptr<ValueList>>;
    Data data;

    Value() = default;
    template <class T>
    Value(T v) : data(std::move(v)) {}  // NOLINT(google-explicit-constructor)
    Value(const char* text) : data(std::string(text)) {}  // NOLINT(google-explicit-constructor)
    static Value list(ValueList items) { return Value{std::make_shared<ValueList>(std::move(items))}; }

    template <class T>
    [[nodiscard]] bool is() const { return std::holds_alternative<T>(data); }
    template <class T>
    [[nodiscard]] const T* as() const { return std::get_if<T>(&data); }
    [[nodiscard]] bool empty() const { return is<std::monostate>(); }
    [[nodiscard]] const ValueList* items() const {
        const auto* l = as<std::shared_ptr<ValueList>>();
        return l != nullptr ? l->get() : nullptr;
    }
};

// How a value reads in the event log and in failure messages: 3, 0.5, true, "text", (1, 2, 3),
// /Canvas/Win_Panel, a material's name, [a, b].
[[nodiscard]] std::string describe(const Value& value);

}  // namespace engine
