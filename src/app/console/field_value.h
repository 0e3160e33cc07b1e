#pragma once
// A console literal read as a value of a registry field's type: what `set` writes, and what
// `--set TYPE.FIELD=VALUE` gives every component of the type before it wakes.

#include <optional>

#include "app/console/commands.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"

namespace app::console {

// Empty when the literal does not fit the type (a list never does).
[[nodiscard]] std::optional<engine::Value> to_field_value(const Literal& literal, const engine::FieldType& type);

}  // namespace app::console
