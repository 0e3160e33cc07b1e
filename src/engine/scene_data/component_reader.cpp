/*
 * Turns the JSON of one component, with the bindings under its events, into data whose types,
 * fields, events and operations are already looked up. Problems go to errors_ with their place,
 * and reading continues past them where it can, so that one pass reports many. An empty result
 * means the component or binding is unusable as a whole. A component that is returned may still
 * have had settings dropped or reported, so its presence does not mean that no errors were added.
 */
#include "engine/scene_data/scene_reader.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/scene_data/reader_support.h"

// The components of an object: their type, fields and event bindings.

namespace engine::scene_data {

std::optional<ComponentData> SceneReader::read_component(const Json& j, const Where& where) {
    if (!j.is_object()) {
        errors_.add(where, fmt::format("expected a component object, found {}", found(j)));
        return std::nullopt;
    }
    check_keys(j, where, {"type", "enabled", "fields", "events"}, errors_);
    const Json* type_json = member(j, "type");
    if (type_json == nullptr) {
        errors_.add(where, "missing key \"type\"");
        return std::nullopt;
    }
    std::string type_name;
    if (!read_string(*type_json, where / "type", errors_, type_name)) {
        return std::nullopt;
    }
    ComponentData data;
    // Fields and events are looked up through the type, so nothing below can be checked until it
    // is known.
    data.type = registry_.find(type_name);
    if (data.type == nullptr) {
        errors_.add(where / "type", fmt::format("unknown component type {}", quote(type_name)));
        return std::nullopt;
    }
    const TypeInfo& type = *data.type;
    // A missing "enabled" leaves the value ComponentData starts with, and a bad one does not
    // reject the component.
    if (const Json* enabled = member(j, "enabled")) {
        (void)read_bool(*enabled, where / "enabled", errors_, data.enabled);
    }
    if (const Json* fields = member(j, "fields")) {
        if (!fields->is_object()) {
            errors_.add(where / "fields", fmt::format("expected an object of fields by name, found {}", found(*fields)));
        } else {
            const Where fields_at = where / "fields";
            for (const auto& [name, value] : fields->items()) {
                Where at = fields_at / name;
                const FieldInfo* field = type.find_field(name);
                // The null test comes first because the later ones look into the field. Statics
                // are tested before the setter, so a static without a setter is still reported as
                // a static.
                if (field == nullptr) {
                    errors_.add(at, fmt::format("{} has no field {}", type.name, quote(name)));
                } else if (field->role == FieldRole::static_value) {
                    errors_.add(at, fmt::format("{}.{} is a static; scene data cannot set it", type.name, name));
                } else if (!field->set) {
                    errors_.add(at, fmt::format("{}.{} is read-only", type.name, name));
                } else {
                    // The field points into type.fields, so the subtraction gives its index in
                    // declaration order: the third field gets order 2. The sort below relies on
                    // it. The setting keeps the pointer, so type.fields must stay in place while
                    // the setting is in use.
                    FieldSetting setting{field, static_cast<std::size_t>(field - type.fields.data()), {}};
                    (void)read_field_value(*field, value, std::move(at), model_.materials, errors_, setting.value);
                    // Added whatever read_field_value returned, so the presence of a setting does
                    // not show that its value was good.
                    data.fields.push_back(std::move(setting));
                }
            }
            // Declaration order, not file order: a slider's range is set before its value.
            std::sort(data.fields.begin(), data.fields.end(),
                      [](const FieldSetting& a, const FieldSetting& b) { return a.order < b.order; });
        }
    }
    if (const Json* events = member(j, "events")) {
        if (!events->is_object()) {
            errors_.add(where / "events", fmt::format("expected an object of events by name, found {}", found(*events)));
        } else {
            const Where events_at = where / "events";
            for (const auto& [name, list] : events->items()) {
                const Where at = events_at / name;
                const EventInfo* event = type.find_event(name);
                if (event == nullptr) {
                    errors_.add(at, fmt::format("{} has no event {}", type.name, quote(name)));
                    // Only this event is skipped; the ones after it are still read.
                    continue;
                }
                if (!list.is_array()) {
                    errors_.add(at, fmt::format("expected a list of bindings, found {}", found(list)));
                    continue;
                }
                EventSetting setting{event, {}};
                for (std::size_t i = 0; i < list.size(); ++i) {
                    // A failed binding is left out, so positions can shift: if entry 0 of three
                    // fails, entry 1 becomes bindings[0]. Messages use the index in the file. If
                    // every entry fails, or the list is empty, the event is still stored, with no
                    // bindings.
                    if (auto binding = read_binding(list[i], at / i, type, *event)) {
                        setting.bindings.push_back(std::move(*binding));
                    }
                }
                data.events.push_back(std::move(setting));
            }
        }
    }
    return data;
}

// A bad target only clears `ok`, so that the call and argument are still checked and reported in
// the same pass. A bad call returns at once, because the kind of argument needed depends on it.
// `event` supplies the kind of value passed when no "arg" is given; `owner` only names the
// component in that message.
std::optional<BindingData> SceneReader::read_binding(const Json& j, const Where& where, const TypeInfo& owner,
                                                     const EventInfo& event) {
    if (!j.is_object()) {
        errors_.add(where, fmt::format("expected a binding {{\"target\", \"call\"}}, found {}", found(j)));
        return std::nullopt;
    }
    check_keys(j, where, {"target", "call", "arg"}, errors_);
    BindingData binding;
    bool ok = true;
    if (const Json* target = member(j, "target")) {
        binding.where = where / "target";
        if (!read_string(*target, binding.where, errors_, binding.target)) {
            // Only the form of the path is tested here, not whether an object exists at it.
            ok = false;
        } else if (!looks_like_path(binding.target)) {
            not_a_path(binding.target, binding.where, errors_);
            ok = false;
        }
    } else {
        errors_.add(where, "missing key \"target\"");
        ok = false;
    }
    const Json* call_json = member(j, "call");
    if (call_json == nullptr) {
        errors_.add(where, "missing key \"call\"");
        return std::nullopt;
    }
    std::string call;
    if (!read_string(*call_json, where / "call", errors_, call)) {
        return std::nullopt;
    }
    ArgKind needed = ArgKind::none;
    // An engine operation belongs to no component type, so this branch fills engine_operation and
    // leaves type and operation as they started. Code that uses the binding has to tell the two
    // forms apart.
    if (is_engine_operation(call)) {
        binding.engine_operation = call;
        needed = ArgKind::boolean;  // set_active(bool)
    } else {
        const auto dot = call.find('.');
        if (dot == std::string::npos) {
            errors_.add(where / "call",
                        fmt::format("expected \"TypeName.OperationName\" or \"set_active\", found {}", quote(call)));
            return std::nullopt;
        }
        // The split is at the first dot: "Door.Open" gives "Door" and "Open", while "A.B.C" gives
        // "A" and "B.C".
        const std::string type_name = call.substr(0, dot);
        const std::string operation = call.substr(dot + 1);
        binding.type = registry_.find(type_name);
        if (binding.type == nullptr) {
            errors_.add(where / "call", fmt::format("unknown component type {}", quote(type_name)));
            return std::nullopt;
        }
        binding.operation = binding.type->find_operation(operation);
        if (binding.operation == nullptr) {
            errors_.add(where / "call", fmt::format("{} has no operation {}", type_name, quote(operation)));
            return std::nullopt;
        }
        // A binding hands one value; bound, an operation of several would be called with zeros.
        if (binding.operation->args.size() > 1) {
            errors_.add(where / "call", fmt::format("{} takes {} arguments; a binding can pass only one", call,
                                                    binding.operation->args.size()));
            return std::nullopt;
        }
        needed = binding.operation->arg;
    }
    // An explicit "arg" is read as the kind the operation needs, and the event's own value is then
    // not compared at all. Without one, the event's value must fit, and binding.arg is left as it
    // started.
    if (const Json* arg = member(j, "arg")) {
        std::optional<Value> value = read_arg(needed, call, *arg, where / "arg", errors_);
        if (!value) {
            return std::nullopt;
        }
        binding.arg = std::move(*value);
    } else if (!value_fits(event.value, needed)) {
        errors_.add(where, fmt::format("{} takes {}, but {}.{} passes {}; give an \"arg\"", call, describe_arg(needed),
                                       owner.name, event.name, describe_arg(event.value)));
        return std::nullopt;
    }
    // A target failure noted earlier takes effect only here, after the other keys had their chance
    // to report.
    if (!ok) {
        return std::nullopt;
    }
    return binding;
}

}  // namespace engine::scene_data
