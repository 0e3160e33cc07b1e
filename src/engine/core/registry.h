#pragma once
// The one description of every component type: its name (the system's own), its fields
// (designer-set values, run-time state and process-wide statics, with their types) and its
// bindable operations with their argument type. The scene-data loader, button and slider
// bindings, the console and the event log all read it; there is no second list anywhere.
//
// Each component class declares itself once, next to the class:
//
//     static constexpr const char* type_name = "GamePlay";
//     static void describe(engine::TypeBuilder<GamePlay>& t) {
//         t.field("Levels", &GamePlay::Levels).about("the level roots, one shown at a time")
//          .state("m1", &GamePlay::m1)
//          .static_field("coin", &GamePlay::coin).operation<&GamePlay::Home>("Home");
//     }
//
// Code that holds one of those fields asks for its name (`field_name(*this, &Levels)`) rather
// than spelling it again.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/value.h"

namespace engine {

enum class ValueKind { none, boolean, integer, number, text, vector, color, object, component, material };
[[nodiscard]] std::string_view to_string(ValueKind kind);

struct FieldType {
    ValueKind kind = ValueKind::none;
    bool list = false;
    std::string ref_type;  // the component type a component reference must have
    // The whole numbers an int field accepts, when not every int makes sense (a level index).
    std::optional<std::pair<std::int32_t, std::int32_t>> int_range = std::nullopt;
    // The numbers a float field accepts, both ends included, when not every float makes sense.
    std::optional<std::pair<double, double>> number_range = std::nullopt;
    // The texts a string field accepts, when it names one of a closed set (an icon, a kind).
    std::vector<std::string> choices = {};
    // Whichever of the two a field has (a float field may be narrowed to whole ends), or none.
    [[nodiscard]] std::optional<std::pair<double, double>> numeric_range() const;
    // "int from 0 to 6", "list of float from 0 to 1"
    [[nodiscard]] std::string describe() const;
    // Whether the value (each entry of a list) lies within the range; true without one, and for a
    // value of another kind, which the field's own conversion refuses.
    [[nodiscard]] bool admits(const Value& value) const;
};

// Designer values come from scene data; state is set by code; statics are process-wide.
enum class FieldRole { designer, state, static_value };

// Where a field's value lives, so that code holding one of its references can ask the registry for
// the field's name instead of spelling it a second time. A list also tells where its entries are.
struct FieldPlace {
    const void* value = nullptr;
    const void* first_entry = nullptr;
    std::size_t entries = 0;
    std::size_t entry_size = 0;
};

struct FieldInfo {
    std::string name;
    FieldType type;
    FieldRole role = FieldRole::designer;
    // A table the scene data must fill with exactly this many entries (0: any number).
    std::size_t required_entries = 0;
    // `owner` is ignored for statics (may be null).
    std::function<Value(const Component* owner)> get;
    // Returns false when the value does not fit the field's type; nothing changes then.
    std::function<bool(Component* owner, const Value& value)> set;
    // Empty for a computed property, which has no place of its own.
    std::function<FieldPlace(const Component* owner)> place;
    // What a designer reads about the field: a one-line description and the unit of a number
    // ("s", "m/s"; empty when it has none). The default is what a new component holds; for a
    // static, what it held when its type was added, that is at launch.
    std::string description;
    std::string unit;
    Value default_value;
};

// An operation's argument as a binding passes it.
enum class ArgKind { none, boolean, integer, number, text };
[[nodiscard]] std::string_view to_string(ArgKind kind);

struct OperationInfo {
    std::string name;
    // The one argument a binding passes; none for an operation of several arguments, which scene
    // data may not bind (only the console's `call` passes them all).
    ArgKind arg = ArgKind::none;
    // Every argument, in order (`arg` alone when there is at most one).
    std::vector<ArgKind> args;
    // An operation of several arguments takes them as one list value; a missing one is zero.
    std::function<void(Component& target, const Value& arg)> call;
};

// A widget event that scene data wires to operations (a button's click, a slider's change); the
// widget hands bindings without a fixed argument its own value, of kind `value`.
struct EventInfo {
    std::string name;
    ArgKind value = ArgKind::none;
    std::function<Bindings&(Component& owner)> bindings;
};

class TypeInfo {
public:
    std::string name;
    std::type_index cpp_type{typeid(void)};
    std::function<std::shared_ptr<Component>()> create;
    std::function<std::shared_ptr<Component>(const Component&)> clone;  // empty: cannot be copied
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<EventInfo> events;
    bool engine_type = false;  // one of the engine's own (audio source, button, ...)
    bool has_update = true;       // brings its own every-frame hook
    bool has_late_update = true;  // brings its own after-frame hook
    // Whether components of this type are of a class asked about (`Component::is_a`), by class.
    mutable std::vector<std::pair<const void*, bool>> kind_answers;

    [[nodiscard]] const FieldInfo* find_field(std::string_view field_name) const;
    [[nodiscard]] const OperationInfo* find_operation(std::string_view operation_name) const;
    [[nodiscard]] const EventInfo* find_event(std::string_view event_name) const;
    // The name of the field of `owner` that lives at `address`: "Controllers", or "Music[1]" for an
    // entry of a list field; empty when no field of the type lives there.
    [[nodiscard]] std::string name_of(const Component* owner, const void* address) const;
};

// Gives `to` every designer value of `from`, a component of the same type: what the copy of a
// component carries whose run-time state is its own. Nothing is copied when the types differ.
void copy_designer_fields(const Component& from, Component& to);

// The name of the field of `owner` that `member` is, as the registry knows it; a reference the
// registry does not know reads "an unnamed field of TYPE".
[[nodiscard]] std::string field_name(const Component& owner, const void* member);

// ---- conversions between C++ field types and values -------------------------------------------

template <class T>
struct ValueTraits;

template <>
struct ValueTraits<bool> {
    static FieldType type() { return FieldType{ValueKind::boolean, false, {}}; }
    static Value to(bool v) { return v; }
    static bool from(const Value& v, bool& out);
};
template <>
struct ValueTraits<std::int32_t> {
    static FieldType type() { return FieldType{ValueKind::integer, false, {}}; }
    static Value to(std::int32_t v) { return v; }
    static bool from(const Value& v, std::int32_t& out);
};
template <>
struct ValueTraits<float> {
    static FieldType type() { return FieldType{ValueKind::number, false, {}}; }
    static Value to(float v) { return v; }
    static bool from(const Value& v, float& out);
};
template <>
struct ValueTraits<std::string> {
    static FieldType type() { return FieldType{ValueKind::text, false, {}}; }
    static Value to(const std::string& v) { return v; }
    static bool from(const Value& v, std::string& out);
};
template <>
struct ValueTraits<Vec3> {
    static FieldType type() { return FieldType{ValueKind::vector, false, {}}; }
    static Value to(const Vec3& v) { return v; }
    static bool from(const Value& v, Vec3& out);
};
template <>
struct ValueTraits<Color> {
    static FieldType type() { return FieldType{ValueKind::color, false, {}}; }
    static Value to(const Color& v) { return v; }
    static bool from(const Value& v, Color& out);
};
template <>
struct ValueTraits<MaterialRef> {
    static FieldType type() { return FieldType{ValueKind::material, false, {}}; }
    static Value to(const MaterialRef& v) { return v; }
    static bool from(const Value& v, MaterialRef& out);
};
template <>
struct ValueTraits<Handle<SceneObject>> {
    static FieldType type() { return FieldType{ValueKind::object, false, {}}; }
    static Value to(const Handle<SceneObject>& v) { return v; }
    static bool from(const Value& v, Handle<SceneObject>& out);
};
template <class C>
    requires std::is_base_of_v<Component, C>
struct ValueTraits<Handle<C>> {
    static FieldType type() { return {ValueKind::component, false, C::type_name}; }
    static Value to(const Handle<C>& v) { return ComponentRef(v); }
    static bool from(const Value& v, Handle<C>& out) {
        if (v.empty()) {
            out = Handle<C>{};
            return true;
        }
        const auto* ref = v.as<ComponentRef>();
        if (ref == nullptr) {
            return false;
        }
        auto strong = ref->weak().lock();
        if (!strong) {
            out = Handle<C>{};
            return true;
        }
        auto typed = std::dynamic_pointer_cast<C>(strong);
        if (!typed) {
            return false;
        }
        out = Handle<C>(typed);
        return true;
    }
};
template <class E>
struct ValueTraits<std::vector<E>> {
    static FieldType type() {
        FieldType t = ValueTraits<E>::type();
        t.list = true;
        return t;
    }
    static Value to(const std::vector<E>& v) {
        ValueList items;
        items.reserve(v.size());
        for (const auto& e : v) {
            items.push_back(ValueTraits<E>::to(e));
        }
        return Value::list(std::move(items));
    }
    static bool from(const Value& v, std::vector<E>& out) {
        const ValueList* items = v.items();
        if (items == nullptr) {
            return false;
        }
        std::vector<E> result(items->size());
        for (std::size_t i = 0; i < items->size(); ++i) {
            if (!ValueTraits<E>::from((*items)[i], result[i])) {
                return false;
            }
        }
        out = std::move(result);
        return true;
    }
};

// A nullable value: an absent one reads as no value (what the console's `= null` checks), and no
// value makes it absent again.
template <class E>
struct ValueTraits<std::optional<E>> {
    static FieldType type() { return ValueTraits<E>::type(); }
    static Value to(const std::optional<E>& v) { return v ? ValueTraits<E>::to(*v) : Value{}; }
    static bool from(const Value& v, std::optional<E>& out) {
        if (v.empty()) {
            out.reset();
            return true;
        }
        E entry{};
        if (!ValueTraits<E>::from(v, entry)) {
            return false;
        }
        out = std::move(entry);
        return true;
    }
};
// A list of flags: its entries are packed bits without an address, so they go by value.
template <>
struct ValueTraits<std::vector<bool>> {
    static FieldType type() { return FieldType{ValueKind::boolean, true, {}}; }
    static Value to(const std::vector<bool>& v) {
        ValueList items;
        items.reserve(v.size());
        for (const bool e : v) {
            items.emplace_back(e);
        }
        return Value::list(std::move(items));
    }
    static bool from(const Value& v, std::vector<bool>& out) {
        const ValueList* items = v.items();
        if (items == nullptr) {
            return false;
        }
        std::vector<bool> result(items->size());
        for (std::size_t i = 0; i < items->size(); ++i) {
            bool entry = false;
            if (!ValueTraits<bool>::from((*items)[i], entry)) {
                return false;
            }
            result[i] = entry;
        }
        out = std::move(result);
        return true;
    }
};

namespace detail {
template <class M>
inline constexpr bool is_list = false;
template <class E, class A>
inline constexpr bool is_list<std::vector<E, A>> = true;
template <class A>
inline constexpr bool is_list<std::vector<bool, A>> = false;  // its entries have no address

template <class M>
FieldPlace place_of(const M& value) {
    FieldPlace p;
    p.value = &value;
    if constexpr (is_list<M>) {
        p.first_entry = value.data();
        p.entries = value.size();
        p.entry_size = sizeof(typename M::value_type);
    }
    return p;
}

template <class M>
struct MethodTraits;
template <class C, class R>
struct MethodTraits<R (C::*)()> {
    using Class = C;
    using Result = R;
    using Arg = void;
};
template <class C, class R, class A>
struct MethodTraits<R (C::*)(A)> {
    using Class = C;
    using Result = R;
    using Arg = std::remove_cvref_t<A>;
};
// Several arguments: `Arg` stays void, `Args` lists them.
template <class C, class R, class A, class B, class... More>
struct MethodTraits<R (C::*)(A, B, More...)> {
    using Class = C;
    using Result = R;
    using Arg = void;
    using Args = std::tuple<std::remove_cvref_t<A>, std::remove_cvref_t<B>, std::remove_cvref_t<More>...>;
};
template <class M>
concept has_several_args = requires { typename MethodTraits<M>::Args; };

template <class A>
constexpr ArgKind arg_kind() {
    if constexpr (std::is_void_v<A>) {
        return ArgKind::none;
    } else if constexpr (std::is_same_v<A, bool>) {
        return ArgKind::boolean;
    } else if constexpr (std::is_same_v<A, int>) {
        return ArgKind::integer;
    } else if constexpr (std::is_same_v<A, float>) {
        return ArgKind::number;
    } else if constexpr (std::is_same_v<A, std::string> || std::is_same_v<A, std::string_view>) {
        return ArgKind::text;
    } else {
        static_assert(std::is_void_v<A>, "a bindable operation takes no argument, or one bool, int, float or string");
        return ArgKind::none;
    }
}

// Converts a binding's argument to the operation's parameter; a missing one gives the zero value.
bool arg_bool(const Value& v);
int arg_int(const Value& v);
float arg_float(const Value& v);
std::string arg_text(const Value& v);

template <class A>
auto arg_as(const Value& v) {
    if constexpr (std::is_same_v<A, bool>) {
        return arg_bool(v);
    } else if constexpr (std::is_same_v<A, int>) {
        return arg_int(v);
    } else if constexpr (std::is_same_v<A, float>) {
        return arg_float(v);
    } else {
        return arg_text(v);
    }
}
// Entry `index` of a list argument; a missing one gives the zero value.
const Value& arg_entry(const Value& list, std::size_t index);
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A value set by a designer in the scene data.
    template <class M, class Owner>
    TypeBuilder& field(std::string name, M Owner::*member) {
        return add_member(std::move(name), member, FieldRole::designer);
    }
    // A designer table that must hold exactly `entries` values (one per level, say).
    template <class M, class Owner>
    TypeBuilder& table(std::string name, std::vector<M> Owner::*member, std::size_t entries) {
        add_member(std::move(name), member, FieldRole::designer);
        info_.fields.back().required_entries = entries;
        return *this;
    }
    // Run-time state set by code, readable (and settable) from the console.
    template <class M, class Owner>
    TypeBuilder& state(std::string name, M Owner::*member) {
        return add_member(std::move(name), member, FieldRole::state);
    }
    // A process-wide value that outlives every scene.
    template <class M>
    TypeBuilder& static_field(std::string name, M* variable) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = ValueTraits<M>::type();
        f.role = FieldRole::static_value;
        f.get = [variable](const Component*) { return ValueTraits<M>::to(*variable); };
        f.set = [variable](Component*, const Value& v) { return ValueTraits<M>::from(v, *variable); };
        f.place = [variable](const Component*) { return detail::place_of(*variable); };
        return push_field(std::move(f));
    }
    // A process-wide int that only values from `low` to `high` fit; others are refused whole.
    TypeBuilder& static_field(std::string name, std::int32_t* variable, std::int32_t low, std::int32_t high) {
        return static_field(std::move(name), variable).range(low, high);
    }
    // Narrows the int or float field added just before (or each entry of a list of them) to the
    // values from `low` to `high`: any other is refused whole, wherever it comes from, and scene
    // data that gives one fails its check. Anywhere else it would narrow the wrong field, so it
    // throws, as about() does.
    TypeBuilder& range(double low, double high) {
        FieldInfo* f = field_open_ ? &info_.fields.back() : nullptr;
        if (f == nullptr || !(f->type.kind == ValueKind::integer || f->type.kind == ValueKind::number) || low > high) {
            throw std::logic_error(info_.name + ": range() follows the int or float field it narrows, low to high");
        }
        if (f->type.kind == ValueKind::integer) {
            f->type.int_range = std::pair{static_cast<std::int32_t>(low), static_cast<std::int32_t>(high)};
        } else {
            f->type.number_range = std::pair{low, high};
        }
        if (f->set) {
            f->set = [set = std::move(f->set), type = f->type](Component* c, const Value& v) {
                return type.admits(v) && set(c, v);
            };
        }
        return *this;
    }
    // Narrows the string field added just before to the texts given: any other is refused whole,
    // as range() refuses a number out of its range.
    TypeBuilder& one_of(std::vector<std::string> texts) {
        FieldInfo* f = field_open_ ? &info_.fields.back() : nullptr;
        if (f == nullptr || f->type.kind != ValueKind::text || texts.empty()) {
            throw std::logic_error(info_.name + ": one_of() follows the string field it narrows, with its texts");
        }
        f->type.choices = std::move(texts);
        if (f->set) {
            f->set = [set = std::move(f->set), type = f->type](Component* c, const Value& v) {
                return type.admits(v) && set(c, v);
            };
        }
        return *this;
    }
    // A value computed by the component (an audio source's `playing`); `set` may be empty.
    template <class M>
    TypeBuilder& property(std::string name, std::function<M(const T&)> get, std::function<void(T&, const M&)> set = {},
                          FieldRole role = FieldRole::state) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = ValueTraits<M>::type();
        f.role = role;
        f.get = [get](const Component* c) { return ValueTraits<M>::to(get(static_cast<const T&>(*c))); };
        if (set) {
            f.set = [set](Component* c, const Value& v) {
                M m{};
                if (!ValueTraits<M>::from(v, m)) {
                    return false;
                }
                set(static_cast<T&>(*c), m);
                return true;
            };
        }
        return push_field(std::move(f));
    }
    // Says what the field added just before means to a designer, and its unit where it has one.
    // Anywhere else (first, after an event or an operation, a second time) it would describe the
    // wrong field, so it throws, and the registry's tests meet it at start-up.
    TypeBuilder& about(std::string description, std::string unit = {}) {
        if (!field_just_added_) {
            throw std::logic_error(info_.name + ": about(\"" + description +
                                   "\") follows the field it describes, once, before any event or operation");
        }
        field_just_added_ = false;
        info_.fields.back().description = std::move(description);
        info_.fields.back().unit = std::move(unit);
        return *this;
    }
    template <class Owner>
    TypeBuilder& event(std::string name, Bindings Owner::*member, ArgKind value = ArgKind::none) {
        field_just_added_ = false;
        field_open_ = false;
        EventInfo e;
        e.name = std::move(name);
        e.value = value;
        e.bindings = [member](Component& c) -> Bindings& { return static_cast<T&>(c).*member; };
        info_.events.push_back(std::move(e));
        return *this;
    }
    template <auto Method>
    TypeBuilder& operation(std::string name) {
        using Traits = detail::MethodTraits<decltype(Method)>;
        using A = typename Traits::Arg;
        static_assert(std::is_void_v<typename Traits::Result>,
                      "a bindable operation returns nothing; bind the operation that starts a sequence, "
                      "not the one that returns it");
        field_just_added_ = false;
        field_open_ = false;
        OperationInfo op;
        op.name = std::move(name);
        if constexpr (detail::has_several_args<decltype(Method)>) {
            using Args = typename Traits::Args;
            [&op]<std::size_t... I>(std::index_sequence<I...>) {
                op.args = {detail::arg_kind<std::tuple_element_t<I, Args>>()...};
                op.call = [](Component& c, const Value& list) {
                    (static_cast<T&>(c).*Method)(
                        detail::arg_as<std::tuple_element_t<I, Args>>(detail::arg_entry(list, I))...);
                };
            }(std::make_index_sequence<std::tuple_size_v<Args>>{});
        } else {
            op.arg = detail::arg_kind<A>();
            if (op.arg != ArgKind::none) {
                op.args = {op.arg};
            }
            op.call = [](Component& c, const Value& arg) {
                auto& self = static_cast<T&>(c);
                if constexpr (std::is_void_v<A>) {
                    (void)arg;
                    (self.*Method)();
                } else {
                    (self.*Method)(detail::arg_as<A>(arg));
                }
            };
        }
        info_.operations.push_back(std::move(op));
        return *this;
    }

private:
    template <class M, class Owner>
    TypeBuilder& add_member(std::string name, M Owner::*member, FieldRole role) {
        static_assert(std::is_base_of_v<Owner, T>, "the field must belong to the described type or a base");
        FieldInfo f;
        f.name = std::move(name);
        f.type = ValueTraits<M>::type();
        f.role = role;
        f.get = [member](const Component* c) { return ValueTraits<M>::to(static_cast<const T*>(c)->*member); };
        f.set = [member](Component* c, const Value& v) { return ValueTraits<M>::from(v, static_cast<T*>(c)->*member); };
        f.place = [member](const Component* c) { return detail::place_of(static_cast<const T*>(c)->*member); };
        return push_field(std::move(f));
    }
    TypeBuilder& push_field(FieldInfo f) {
        info_.fields.push_back(std::move(f));
        field_just_added_ = true;
        field_open_ = true;
        return *this;
    }
    TypeInfo& info_;
    bool field_just_added_ = false;  // about() may describe it
    bool field_open_ = false;        // range() may narrow it, before or after its about()
};

class Registry {
public:
    template <class T>
    const TypeInfo& add(bool engine_type = false) {
        auto info = std::make_unique<TypeInfo>();
        info->name = T::type_name;
        info->cpp_type = std::type_index(typeid(T));
        info->engine_type = engine_type;
        info->has_update = Component::has_own_update<T>();
        info->has_late_update = Component::has_own_late_update<T>();
        info->create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
        if constexpr (std::is_copy_constructible_v<T>) {
            info->clone = [](const Component& c) {
                return std::static_pointer_cast<Component>(std::make_shared<T>(static_cast<const T&>(c)));
            };
        }
        TypeBuilder<T> builder(*info);
        T::describe(builder);
        if constexpr (std::is_default_constructible_v<T>) {
            const T fresh{};
            for (auto& f : info->fields) {
                if (f.role == FieldRole::designer && f.get) {
                    f.default_value = f.get(&fresh);
                }
            }
        }
        for (auto& f : info->fields) {
            if (f.role == FieldRole::static_value) {
                f.default_value = f.get(nullptr);
            }
        }
        return insert(std::move(info));
    }

    [[nodiscard]] const TypeInfo* find(std::string_view name) const;
    [[nodiscard]] const TypeInfo* find(std::type_index type) const;
    template <class T>
    [[nodiscard]] const TypeInfo* find() const {
        return find(std::type_index(typeid(T)));
    }
    // In the order they were added.
    [[nodiscard]] const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }
    // Puts every process-wide value of every type back to its launch value, as at a fresh start.
    void reset_statics() const;

private:
    const TypeInfo& insert(std::unique_ptr<TypeInfo> info);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::map<std::string, const TypeInfo*, std::less<>> by_name_;
    std::map<std::type_index, const TypeInfo*> by_type_;
};

}  // namespace engine
