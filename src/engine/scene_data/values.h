#pragma once
// Reading single values out of scene data: field values by their registry type, operation
// arguments by their kind, and the plain shapes (ints, vectors, colours) the format uses. Each
// reader adds an error and returns false (or nothing) when the JSON does not fit.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/core/material.h"
#include "engine/core/registry.h"
#include "engine/scene_data/diagnostics.h"
#include "engine/scene_data/model.h"

namespace engine::scene_data {

using MaterialTable = std::map<std::string, Material, std::less<>>;

[[nodiscard]] bool read_bool(const Json& j, const Where& where, Errors& errors, bool& out);
[[nodiscard]] bool read_int(const Json& j, const Where& where, Errors& errors, std::int32_t& out);
[[nodiscard]] bool read_number(const Json& j, const Where& where, Errors& errors, float& out);
[[nodiscard]] bool read_string(const Json& j, const Where& where, Errors& errors, std::string& out);
[[nodiscard]] bool read_vector(const Json& j, const Where& where, Errors& errors, Vec3& out);
[[nodiscard]] bool read_color(const Json& j, const Where& where, Errors& errors, Color& out);

// A designer or state field's value, lists and per-level tables included. References are checked
// for their form here and resolved once the whole scene has been read.
[[nodiscard]] bool read_field_value(const FieldInfo& field, const Json& j, Where where,
                                    const MaterialTable& materials, Errors& errors, DataValue& out);

// A binding's fixed argument for an operation taking `kind`; `operation` names it in errors.
[[nodiscard]] std::optional<Value> read_arg(ArgKind kind, const std::string& operation, const Json& j,
                                            const Where& where, Errors& errors);

// Whether a widget's own value of kind `given` can feed an operation taking `needed`. Numbers feed
// numbers either way: a whole-number slider drives an int operation.
[[nodiscard]] bool value_fits(ArgKind given, ArgKind needed);
// "nothing", "a bool", "an int", "a float", "a string"
[[nodiscard]] std::string describe_arg(ArgKind kind);

}  // namespace engine::scene_data
