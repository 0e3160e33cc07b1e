/*
 * Turns each command-line argument into an override holding a registry type, one of its fields and
 * a converted value. Arguments are read in order and the first refusal ends the reading, so the
 * caller gets the full list or one message. Nothing is applied to a world here; values are only
 * tried on throwaway components.
 */
#include "app/field_overrides.h"

#include <fmt/format.h>

#include "app/console/field_value.h"
#include "app/console/words.h"

namespace app {

namespace {

using Override = engine::World::FieldOverride;

std::variant<Override, std::string> read_one(std::string_view argument, const engine::Registry& registry) {
    const auto bad = [argument](const std::string& why) { return fmt::format("--set {}: {}", argument, why); };
    const auto equals = argument.find('=');
    // The dot is sought only before the equals sign, so a dot in the value does not count. In
    // Bus.speed=1.5 the dot is at 3 and the equals sign at 9, which makes the field name the 9 - 3
    // - 1 = 5 characters of speed.
    const auto dot = argument.substr(0, equals).find('.');
    if (equals == std::string_view::npos || dot == std::string_view::npos) {
        return bad("expected TYPE.FIELD=VALUE");
    }
    const std::string type_name(argument.substr(0, dot));
    const std::string field_name(argument.substr(dot + 1, equals - dot - 1));
    const engine::TypeInfo* type = registry.find(type_name);
    if (type == nullptr) {
        return bad(fmt::format("no component type named \"{}\"", type_name));
    }
    const engine::FieldInfo* field = type->find_field(field_name);
    if (field == nullptr) {
        return bad(fmt::format("{} has no field \"{}\"", type_name, field_name));
    }
    if (field->role != engine::FieldRole::designer) {
        return bad(fmt::format("{}.{} is {}, not a designer value", type_name, field_name,
                               field->role == engine::FieldRole::static_value ? "process-wide" : "run-time state"));
    }
    if (!field->set) {
        return bad(fmt::format("{}.{} is read-only", type_name, field_name));
    }
    std::string why;
    const auto literal = console::read_literal(argument.substr(equals + 1), why);
    if (!literal) {
        return bad(why);
    }
    auto value = console::to_field_value(*literal, field->type);
    // A fresh component tries the value, so that a field narrower than its type refuses it here
    // rather than silently in the middle of a run.
    const auto trial = type->create();
    // The empty value is tested first because the set call dereferences it.
    if (!value || !field->set(trial.get(), *value)) {
        // A range is read in the field's unit ("from 0 to 31536000 s").
        const bool ranged = field->type.int_range.has_value() && !field->unit.empty();
        return bad(fmt::format("{}.{} holds {}{}, not {}", type_name, field_name, field->type.describe(),
                               ranged ? " " + field->unit : std::string{}, console::describe(*literal)));
    }
    // The type and field are passed on as the registry's own pointers, so what they point at must
    // outlive the override.
    return Override{type, field, std::move(*value)};
}

}  // namespace

std::variant<std::vector<engine::World::FieldOverride>, std::string> read_field_overrides(
    const std::vector<std::string>& arguments, const engine::Registry& registry) {
    // Repeated settings of one field are all kept, in argument order.
    std::vector<Override> overrides;
    for (const std::string& argument : arguments) {
        auto one = read_one(argument, registry);
        if (auto* why = std::get_if<std::string>(&one)) {
            return std::move(*why);
        }
        overrides.push_back(std::move(std::get<Override>(one)));
    }
    return overrides;
}

}  // namespace app
