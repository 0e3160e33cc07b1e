/*
 * Builds the JSON Schema of scene files as one JSON value, from fixed shapes and from the types a
 * Registry lists. make_schema fills a table of named definitions that refer to each other by name,
 * so entries can nest and a definition may be used before it is added. For each registered type it
 * adds closed lists of fields and events, where field_shape and element_shape turn a FieldInfo
 * into limits, a description and a default. No state is kept between calls.
 */
#include "engine/scene_data/schema.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include <fmt/format.h>

namespace engine::scene_data {

namespace {

using nlohmann::json;

// The name is not checked here, so whoever calls this must also put a definition of that name in
// `defs`.
json def_ref(const std::string& def) { return json{{"$ref", "#/$defs/" + def}}; }

// "an AudioSource", "a Text": type names are English words run together, so the first letter says
// which article reads right.
std::string with_article(std::string_view noun) {
    // The empty() test must come first, since front() of an empty view is undefined; an empty noun
    // gets "a".
    const bool vowel = !noun.empty() && std::string_view("AEIOUaeiou").find(noun.front()) != std::string_view::npos;
    return fmt::format("{} {}", vowel ? "an" : "a", noun);
}

// The shape of a single value; for a list field it is the shape of one entry, which field_shape
// then wraps.
json element_shape(const FieldType& type) {
    switch (type.kind) {
        case ValueKind::boolean: return json{{"type", "boolean"}};
        case ValueKind::integer:
            // A field's own bounds replace the shared 32-bit ones, so they are written in place
            // and not by reference.
            if (type.int_range) {
                return json{{"type", "integer"}, {"minimum", type.int_range->first}, {"maximum", type.int_range->second}};
            }
            return def_ref("int");
        case ValueKind::number:
            if (const auto range = type.numeric_range()) {
                return json{{"type", "number"}, {"minimum", range->first}, {"maximum", range->second}};
            }
            return json{{"type", "number"}};
        case ValueKind::text:
            if (!type.choices.empty()) {
                return json{{"type", "string"}, {"enum", type.choices}};
            }
            return json{{"type", "string"}};
        case ValueKind::vector: return def_ref("vector");
        case ValueKind::color: return def_ref("color");
        case ValueKind::object: return def_ref("object_ref");
        case ValueKind::component: {
            // The description stands beside the $ref, which draft 2020-12 allows, and names the
            // type this field wants. field_description finds it there, while descriptions inside
            // shared definitions such as "color" stay behind their $ref and are not picked up.
            json shape = def_ref("component_ref");
            shape["description"] = fmt::format("the path of an object with {}", with_article(type.ref_type));
            return shape;
        }
        case ValueKind::material: return def_ref("material_ref");
        case ValueKind::none: break;
    }
    return json::object();
}

// A float as the shortest decimal that reads back as the same float (0.3, not 0.30000001192...).
json number(float value) { return std::stod(fmt::format("{}", value)); }

// A value as scene data writes it; a reference of a new component is always empty.
json scene_value(const Value& value) {
    return std::visit(
        [](const auto& v) -> json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, float>) {
                return number(v);
            } else if constexpr (std::is_same_v<T, Vec3>) {
                return json::array({number(v.x), number(v.y), number(v.z)});
            } else if constexpr (std::is_same_v<T, Color>) {
                return json::array({number(v.r), number(v.g), number(v.b), number(v.a)});
            } else if constexpr (std::is_same_v<T, MaterialRef>) {
                // A set reference is written as the material's name and an empty one as null, the
                // two forms "material_ref" admits.
                return v ? json(v->name) : json(nullptr);
            } else if constexpr (std::is_same_v<T, std::shared_ptr<ValueList>>) {
                json items = json::array();
                // A null list is written as [], the same as an empty one. Entries go through
                // scene_value again, each written by its own type.
                if (v) {
                    for (const auto& item : *v) {
                        items.push_back(scene_value(item));
                    }
                }
                return items;
            } else {
                // Any alternative not named above comes out as null.
                return nullptr;
            }
        },
        value.data);
}

// What a designer reads: the field's own description and unit, then what its kind of value is.
std::string field_description(const FieldInfo& field, const json& shape) {
    std::string text = field.description;
    if (!field.unit.empty()) {
        // A description "reach" with the unit "metres" gives "reach, in metres"; without a
        // description it is just "in metres".
        text += fmt::format("{}in {}", text.empty() ? "" : ", ", field.unit);
    }
    if (shape.contains("description")) {
        text += (text.empty() ? "" : "; ") + shape["description"].get<std::string>();
    }
    return text;
}

json field_shape(const FieldInfo& field) {
    json shape = element_shape(field.type);
    if (field.type.list) {
        // Wrapping moves bounds, choices and any description under "items", where they apply to
        // each entry. field_description then finds no description on the array itself and does not
        // repeat the entry's.
        shape = json{{"type", "array"}, {"items", shape}};
        // Zero means any length. Otherwise both limits are equal, so 3 admits exactly three
        // entries.
        if (field.required_entries != 0) {
            shape["minItems"] = field.required_entries;
            shape["maxItems"] = field.required_entries;
        }
    }
    // This text replaces any description element_shape gave, and no default is added. A role other
    // than state and designer leaves the shape as it is.
    if (field.role == FieldRole::state) {
        shape["description"] = "run-time state; scene data may set a starting value";
    } else if (field.role == FieldRole::designer) {
        if (std::string text = field_description(field, shape); !text.empty()) {
            shape["description"] = std::move(text);
        }
        shape["default"] = scene_value(field.default_value);
    }
    return shape;
}

// Refuses every key not in `properties`. The refusal looks only at this object's own "properties",
// not at those inside "allOf" or "then", so code that extends the result must add its keys there.
json closed_object(json properties) {
    return json{{"type", "object"}, {"properties", std::move(properties)}, {"additionalProperties", false}};
}

// Limits the count, not the size of the numbers: vector_of(3, 4) takes both [1, 0, 0] and [1, 0,
// 0, 0.5].
json vector_of(std::size_t min_items, std::size_t max_items) {
    return json{{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", min_items}, {"maxItems", max_items}};
}

// The keys an object and a template copy share.
json placement_properties() {
    return json{{"name", def_ref("name")},           {"tag", {{"type", "string"}}}, {"layer", def_ref("int")},
                {"active", {{"type", "boolean"}}}, {"position", def_ref("vector")},  {"rotation", def_ref("vector")},
                {"scale", def_ref("vector")}};
}

}  // namespace

// `calls`, `type_names` and `per_type` gather what the loop over the types finds, so that loop
// must finish before "binding" and "component" are built from them.
json make_schema(const Registry& registry) {
    json defs = json::object();
    defs["int"] = json{{"type", "integer"}, {"minimum", -2147483648LL}, {"maximum", 2147483647LL}};
    defs["vector"] = vector_of(3, 3);
    defs["vector"]["description"] = "[x, y, z]; rotations are Euler degrees [pitch, yaw, roll]";
    defs["color"] = vector_of(3, 4);
    defs["color"]["description"] = "[r, g, b] or [r, g, b, a], each 0..1";
    // At least one character, without "/" or ":", as those divide a path into steps and set off a
    // component's type.
    defs["name"] = json{{"type", "string"}, {"pattern", "^[^/:]+$"}};
    // A pattern tests strings only, so null passes. "/Bus" fits, "/" alone lacks a character after
    // the slash, and "/Bus:AudioSource" fails on its colon.
    defs["object_ref"] = json{{"type", {"string", "null"}},
                              {"pattern", "^(/|template:)[^:]+$"},
                              {"description", "\"/Canvas/Win_Panel\", \"template:Walker/Body\" or null"}};
    // "/Bus:AudioSource#1" matches as "/Bus", ":AudioSource" and "#1"; the last two parts may be
    // left out.
    defs["component_ref"] = json{{"type", {"string", "null"}},
                                 {"pattern", "^(/|template:)[^:]+(:[^:#]+(#[0-9]+)?)?$"},
                                 {"description", "\"/Bus\", \"/Bus:AudioSource#1\" or null"}};
    // The schema does not tie this string to the keys of "materials"; read_element makes that
    // check.
    defs["material_ref"] = json{{"type", {"string", "null"}}, {"description", "a name in \"materials\", or null"}};
    defs["material"] = closed_object(
        json{{"color", def_ref("color")}, {"texture", {{"type", "string"}}}, {"texture_offset", vector_of(2, 2)}});

    // "set_active" is listed bare, without a type; the calls added below have the form
    // "Type.operation".
    json calls = json::array({"set_active"});
    json type_names = json::array();
    json per_type = json::array();
    for (const auto& type : registry.types()) {
        type_names.push_back(type->name);
        for (const auto& op : type->operations) {
            calls.push_back(fmt::format("{}.{}", type->name, op.name));
        }
        json fields = json::object();
        for (const auto& field : type->fields) {
            // Static values and fields without a setter are left out, which makes them unknown
            // keys in the closed object below.
            if (field.role != FieldRole::static_value && field.set) {
                fields[field.name] = field_shape(field);
            }
        }
        json events = json::object();
        for (const auto& event : type->events) {
            events[event.name] = def_ref("bindings");
        }
        defs[type->name + ".fields"] = closed_object(std::move(fields));
        defs[type->name + ".events"] = closed_object(std::move(events));
        // When "type" is this name, "fields" and "events" must fit the two definitions just made.
        // The "required" inside "if" matters: "properties" alone also passes for a component with
        // no "type", and the rules of every type would then apply at once.
        per_type.push_back(json{
            {"if", {{"properties", {{"type", {{"const", type->name}}}}}, {"required", {"type"}}}},
            {"then",
             {{"properties", {{"fields", def_ref(type->name + ".fields")}, {"events", def_ref(type->name + ".events")}}}}}});
    }

    // Unlike an object reference, "target" cannot be null.
    json binding = closed_object(json{
        {"target", {{"type", "string"}, {"pattern", "^(/|template:)[^:]+$"}}},
        {"call", {{"enum", calls}}},
        {"arg", {{"type", {"boolean", "number", "string"}},
                 {"description", "a fixed argument; without it the widget's own value is passed"}}}});
    binding["required"] = {"target", "call"};
    defs["binding"] = std::move(binding);
    defs["bindings"] = json{{"type", "array"}, {"items", def_ref("binding")}};

    // "fields" and "events" are named here as plain objects so that the closed object admits them;
    // the "allOf" rules then narrow them by type.
    json component = closed_object(json{{"type", {{"enum", type_names}}},
                                        {"enabled", {{"type", "boolean"}}},
                                        {"fields", {{"type", "object"}}},
                                        {"events", {{"type", "object"}}}});
    component["required"] = {"type"};
    component["allOf"] = std::move(per_type);
    defs["component"] = std::move(component);

    json object = closed_object(placement_properties());
    object["properties"]["components"] = json{{"type", "array"}, {"items", def_ref("component")}};
    object["properties"]["children"] = def_ref("entries");
    object["required"] = {"name"};
    defs["object"] = std::move(object);

    // Closed with a single key, so an include admits no name, position or children beside it.
    json include = closed_object(json{{"include", {{"type", "string"}}}});
    include["required"] = {"include"};
    include["description"] = "the object, or list of objects, in this file (relative to the data folder)";
    defs["include"] = std::move(include);

    json copy = closed_object(placement_properties());
    copy["properties"]["template"] = json{{"type", "string"}};
    json override_entry = closed_object(placement_properties());
    // An override's key is already the path of the object it changes, so "name" is refused inside
    // it.
    override_entry["properties"].erase("name");
    copy["properties"]["overrides"] = json{{"type", "object"},
                                           {"additionalProperties", std::move(override_entry)},
                                           {"description", "values for objects below the top, by path relative to it"}};
    copy["properties"]["children"] = def_ref("entries");
    copy["required"] = {"template"};
    copy["description"] = "a copy of the named template, with these keys set on its top object, overrides below it and extra children";
    defs["template_copy"] = std::move(copy);

    // The same order the loader reads an entry in, so an editor reports the precise key at fault.
    defs["entry"] = json{{"type", "object"},
                         {"if", {{"required", {"include"}}}},
                         {"then", def_ref("include")},
                         {"else",
                          {{"if", {{"required", {"template"}}}},
                           {"then", def_ref("template_copy")},
                           {"else", def_ref("object")}}}};
    defs["entries"] = json{{"type", "array"}, {"items", def_ref("entry")}};

    // "$schema" is listed because the closed object would otherwise refuse a scene file that names
    // its schema.
    json schema = closed_object(json{{"$schema", {{"type", "string"}}},
                                     {"scene", {{"type", "integer"}, {"minimum", 0}}},
                                     {"sky", {{"type", "string"}, {"description", "a name in \"materials\""}}},
                                     {"materials", {{"type", "object"}, {"additionalProperties", def_ref("material")}}},
                                     {"templates", def_ref("entries")},
                                     {"objects", def_ref("entries")}});
    schema["$schema"] = "https://json-schema.org/draft/2020-12/schema";
    schema["$id"] = "scene.schema.json";
    schema["title"] = "Scene data";
    schema["required"] = {"scene"};
    schema["$defs"] = std::move(defs);
    return schema;
}

}  // namespace engine::scene_data
