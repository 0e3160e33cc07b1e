/*
 * Holds the registered component types and answers questions about them: which type, field,
 * operation or event has a name, whether a value fits a field, which member lies at an address.
 * insert() fills the tables that both find() calls read. Values cross into C++ in two ways:
 * ValueTraits::from() returns false on a kind it can't take and leaves the target as it was, while
 * the detail::arg functions turn such a value into false, zero or empty text.
 */
#include "engine/core/registry.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/core/scene_object.h"

namespace engine {

// No default case, so a compiler can warn when a new kind has no name here; the return after the
// switch serves a number that is no enumerator.
std::string_view to_string(ValueKind kind) {
    switch (kind) {
        case ValueKind::none: return "none";
        case ValueKind::boolean: return "bool";
        case ValueKind::integer: return "int";
        case ValueKind::number: return "float";
        case ValueKind::text: return "string";
        case ValueKind::vector: return "vector";
        case ValueKind::color: return "color";
        case ValueKind::object: return "object";
        case ValueKind::component: return "component";
        case ValueKind::material: return "material";
    }
    return "none";
}

std::string_view to_string(ArgKind kind) {
    switch (kind) {
        case ArgKind::none: return "none";
        case ArgKind::boolean: return "bool";
        case ArgKind::integer: return "int";
        case ArgKind::number: return "float";
        case ArgKind::text: return "string";
    }
    return "none";
}

std::string FieldType::describe() const {
    // A range or a choice describes one entry, so "list of" goes on last: a list of whole numbers
    // held to 1..5 reads "list of int from 1 to 5".
    std::string base = kind == ValueKind::component ? ref_type : std::string(to_string(kind));
    if (int_range) {
        base += fmt::format(" from {} to {}", int_range->first, int_range->second);
    }
    if (number_range) {
        base += fmt::format(" from {} to {}", number_range->first, number_range->second);
    }
    if (!choices.empty()) {
        base += fmt::format(" (one of {})", fmt::join(choices, ", "));
    }
    return list ? fmt::format("list of {}", base) : base;
}

std::optional<std::pair<double, double>> FieldType::numeric_range() const {
    if (number_range) {
        return number_range;
    }
    if (int_range) {
        return std::pair<double, double>{int_range->first, int_range->second};
    }
    return std::nullopt;
}

bool FieldType::admits(const Value& value) const {
    // Each entry is judged as a single value, by a copy of this type with `list` off. An empty
    // list is admitted.
    if (const ValueList* items = value.items(); list && items != nullptr) {
        FieldType entry = *this;
        entry.list = false;
        return std::all_of(items->begin(), items->end(), [&entry](const Value& v) { return entry.admits(v); });
    }
    if (const auto* text = value.as<std::string>(); text != nullptr && !choices.empty()) {
        return std::find(choices.begin(), choices.end(), *text) != choices.end();
    }
    const auto* whole = value.as<std::int32_t>();
    const auto* number = value.as<float>();
    if (const auto range = numeric_range(); range && (number != nullptr || whole != nullptr)) {
        // Each as a double on its own: a conditional would carry a large int through float first.
        const double v = number != nullptr ? static_cast<double>(*number) : static_cast<double>(*whole);
        return v >= range->first && v <= range->second;  // NaN is in no range
    }
    // Only choices and ranges are judged here, so a value of the wrong kind can get this far;
    // from() is what refuses a wrong kind.
    return true;
}

const FieldInfo* TypeInfo::find_field(std::string_view field_name) const {
    for (const auto& f : fields) {
        if (f.name == field_name) {
            return &f;
        }
    }
    return nullptr;
}

const OperationInfo* TypeInfo::find_operation(std::string_view operation_name) const {
    for (const auto& op : operations) {
        if (op.name == operation_name) {
            return &op;
        }
    }
    return nullptr;
}

const EventInfo* TypeInfo::find_event(std::string_view event_name) const {
    for (const auto& e : events) {
        if (e.name == event_name) {
            return &e;
        }
    }
    return nullptr;
}

std::string TypeInfo::name_of(const Component* owner, const void* address) const {
    // Compared as integers, since C++ leaves the order of pointers into unrelated objects
    // unspecified.
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (const auto& f : fields) {
        if (!f.place) {
            continue;
        }
        const FieldPlace p = f.place(owner);
        if (p.value == address) {
            return f.name;
        }
        const auto first = reinterpret_cast<std::uintptr_t>(p.first_entry);
        // With 3 entries of 4 bytes starting at 1000, address 1008 gives index 2, while 1006 falls
        // inside an entry and names nothing. The range is tested before the remainder, so an entry
        // size of 0 is never divided by.
        if (p.entries != 0 && at >= first && at < first + p.entries * p.entry_size && (at - first) % p.entry_size == 0) {
            return fmt::format("{}[{}]", f.name, (at - first) / p.entry_size);
        }
    }
    return {};
}

void copy_designer_fields(const Component& from, Component& to) {
    const TypeInfo& type = from.type();
    // typeid sees the object's actual class, so the two must be of exactly the same type;
    // otherwise nothing is copied.
    if (type.cpp_type != std::type_index(typeid(to))) {
        return;
    }
    // Written in the type's field order, which a setter can depend on: a Slider's value is clamped
    // to the limits `to` holds by then.
    for (const auto& f : type.fields) {
        if (f.role == FieldRole::designer && f.get && f.set) {
            (void)f.set(&to, f.get(&from));
        }
    }
}

std::string field_name(const Component& owner, const void* member) {
    std::string name = owner.type().name_of(&owner, member);
    return name.empty() ? fmt::format("an unnamed field of {}", owner.type().name) : name;
}

bool ValueTraits<bool>::from(const Value& v, bool& out) {
    if (const auto* b = v.as<bool>()) {
        out = *b;
        return true;
    }
    return false;
}

// A float is refused rather than cut to a whole number, unlike in arg_int().
bool ValueTraits<std::int32_t>::from(const Value& v, std::int32_t& out) {
    if (const auto* i = v.as<std::int32_t>()) {
        out = *i;
        return true;
    }
    return false;
}

bool ValueTraits<float>::from(const Value& v, float& out) {
    if (const auto* f = v.as<float>()) {
        out = *f;
        return true;
    }
    if (const auto* i = v.as<std::int32_t>()) {  // a whole number is a fine float
        out = static_cast<float>(*i);
        return true;
    }
    return false;
}

bool ValueTraits<std::string>::from(const Value& v, std::string& out) {
    if (const auto* s = v.as<std::string>()) {
        out = *s;
        return true;
    }
    return false;
}

bool ValueTraits<Vec3>::from(const Value& v, Vec3& out) {
    if (const auto* p = v.as<Vec3>()) {
        out = *p;
        return true;
    }
    return false;
}

bool ValueTraits<Color>::from(const Value& v, Color& out) {
    if (const auto* c = v.as<Color>()) {
        out = *c;
        return true;
    }
    return false;
}

bool ValueTraits<MaterialRef>::from(const Value& v, MaterialRef& out) {
    // Empty means "no material" here, so it clears the field and succeeds.
    if (v.empty()) {
        out = nullptr;
        return true;
    }
    if (const auto* m = v.as<MaterialRef>()) {
        out = *m;
        return true;
    }
    return false;
}

bool ValueTraits<Handle<SceneObject>>::from(const Value& v, Handle<SceneObject>& out) {
    if (v.empty()) {
        out = {};
        return true;
    }
    if (const auto* o = v.as<ObjectRef>()) {
        out = *o;
        return true;
    }
    return false;
}

namespace detail {
bool arg_bool(const Value& v) {
    const bool* b = v.as<bool>();
    return b != nullptr && *b;
}
int arg_int(const Value& v) {
    if (const auto* i = v.as<std::int32_t>()) {
        return *i;
    }
    if (const auto* f = v.as<float>()) {
        // Cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<int>(*f);
    }
    return 0;
}
float arg_float(const Value& v) {
    if (const auto* f = v.as<float>()) {
        return *f;
    }
    if (const auto* i = v.as<std::int32_t>()) {
        return static_cast<float>(*i);
    }
    return 0.0F;
}
std::string arg_text(const Value& v) {
    const auto* s = v.as<std::string>();
    return s != nullptr ? *s : std::string{};
}
const Value& arg_entry(const Value& list, std::size_t index) {
    // Static, so the reference returned for an index past the end, or for a value that is no list,
    // stays valid after the call.
    static const Value missing;
    const ValueList* items = list.items();
    return items != nullptr && index < items->size() ? (*items)[index] : missing;
}
}  // namespace detail

const TypeInfo& Registry::insert(std::unique_ptr<TypeInfo> info) {
    // Checked before any table is touched, so a throw leaves the registry as it was.
    if (by_name_.contains(info->name)) {
        throw std::logic_error(fmt::format("component type {} is registered twice", info->name));
    }
    // Taken before the move below empties `info`. The maps keep pointers to the TypeInfo itself,
    // which stays put on the heap when types_ grows.
    const TypeInfo& ref = *info;
    by_name_.emplace(ref.name, &ref);
    by_type_.emplace(ref.cpp_type, &ref);
    types_.push_back(std::move(info));
    return ref;
}

void Registry::reset_statics() const {
    for (const auto& type : types_) {
        for (const auto& f : type->fields) {
            // A static belongs to the class and not to a component, so its setter is given no
            // owner and must not use one.
            if (f.role == FieldRole::static_value && f.set) {
                (void)f.set(nullptr, f.default_value);
            }
        }
    }
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second;
}

// Matches the exact class: asking for a base doesn't find the types derived from it.
const TypeInfo* Registry::find(std::type_index type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second;
}

}  // namespace engine
