/*
 * Turns single JSON values into typed data for component fields and operation arguments, adding an
 * error at the value's place when it does not fit. read_field_value handles lists and passes each
 * element to read_element, which checks it against the FieldType and uses the same plain readers
 * that read_arg uses. Material names are looked up at once, while object and component paths are
 * only checked for form and kept as text with their place. The plain readers write their result
 * only on success, so a failed read leaves the caller's variable as it was.
 */
#include "engine/scene_data/values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/scene_data/reader_support.h"

namespace engine::scene_data {

namespace {

// Words for messages only. The reference kinds mention null because read_element accepts it for
// them.
std::string expected(const FieldType& type) {
    switch (type.kind) {
        case ValueKind::boolean: return "a bool";
        case ValueKind::integer: return "an int";
        case ValueKind::number: return "a number";
        case ValueKind::text: return "a string";
        case ValueKind::vector: return "a vector [x, y, z]";
        case ValueKind::color: return "a color [r, g, b] or [r, g, b, a]";
        case ValueKind::object: return "an object path or null";
        case ValueKind::component: return fmt::format("the path of an object with a {}, or null", type.ref_type);
        case ValueKind::material: return "a material name or null";
        case ValueKind::none: break;
    }
    return "nothing";
}

// The result is always false, so a reader can report and fail in one return statement.
bool mismatch(const std::string& what, const Json& j, const Where& where, Errors& errors) {
    errors.add(where, fmt::format("expected {}, found {}", what, found(j)));
    return false;
}

// Adds no error, which leaves the wording to numbers_or_say. `out` needs room for max_count
// floats; entries past the end of the list keep what the caller put there, and a failure part way
// leaves the earlier ones written.
bool numbers(const Json& j, std::size_t min_count, std::size_t max_count, float* out) {
    if (!j.is_array() || j.size() < min_count || j.size() > max_count) {
        return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        // The size is tested as a double before narrowing, because converting a double beyond the
        // float range is undefined.
        if (!j[i].is_number() || std::abs(j[i].get<double>()) > std::numeric_limits<float>::max()) {
            return false;
        }
        out[i] = static_cast<float>(j[i].get<double>());
    }
    return true;
}

// "/Bus", "/Bus:AudioSource", "/Bus:AudioSource#1", "template:Walker/Body:Renderer".
bool read_component_ref(const FieldType& type, const std::string& text, const Where& where, Errors& errors,
                        DataValue& out) {
    std::string_view rest = text;
    std::string_view prefix;
    // The prefix has a colon of its own, which the search below would take for the one before the
    // type. In "template:Walker/Body:Renderer" the search runs on "Walker/Body:Renderer", and the
    // path is then put together again as "template:Walker/Body".
    if (rest.starts_with(template_prefix)) {
        prefix = template_prefix;
        rest.remove_prefix(template_prefix.size());
    }
    // Set before the short form returns, so "/Bus" alone still carries the type the field wants,
    // with ordinal 0.
    out.component_type = type.ref_type;
    out.ordinal = 0;
    const auto colon = rest.find(':');
    if (colon == std::string_view::npos) {
        out.text = text;
        return true;
    }
    out.text = std::string(prefix) + std::string(rest.substr(0, colon));
    const std::string_view suffix = rest.substr(colon + 1);
    const auto hash = suffix.find('#');
    // Without a "#", `hash` is npos and substr takes the whole suffix.
    const std::string_view type_name = suffix.substr(0, hash);
    if (hash != std::string_view::npos) {
        const std::string_view digits = suffix.substr(hash + 1);
        const auto* end = digits.data() + digits.size();
        const auto [ptr, ec] = std::from_chars(digits.data(), end, out.ordinal);
        // from_chars stops at the first character it cannot use, so the end must be checked as
        // well: "#1x" reads 1 but leaves "x" over. A "#" with nothing after it and a number too
        // large for the ordinal fail too.
        if (digits.empty() || ec != std::errc{} || ptr != end) {
            errors.add(where, fmt::format("cannot read the component reference {}; write \"/Bus\", "
                                          "\"/Bus:{}\" or \"/Bus:{}#1\"",
                                          quote(text), type.ref_type, type.ref_type));
            return false;
        }
    }
    // The names must be equal, so a type written in the text can confirm the field's type but
    // never change it.
    if (type_name != type.ref_type) {
        errors.add(where, fmt::format("expected a {}, but {} names a {}", type.ref_type, quote(text), cut(type_name)));
        return false;
    }
    return true;
}

// The place moves into the value, which keeps it for the errors found once every object is known.
bool read_element(const FieldType& type, const Json& j, Where at, const MaterialTable& materials, Errors& errors,
                  DataValue& out) {
    // `at` is empty of use after the move, so every message below takes its place from out.where.
    // On failure `out` may be partly filled, and read_field_value blanks it.
    out.where = std::move(at);
    const Where& where = out.where;
    switch (type.kind) {
        case ValueKind::boolean: {
            bool b = false;
            if (!read_bool(j, where, errors, b)) {
                return false;
            }
            out.plain = b;
            return true;
        }
        case ValueKind::integer: {
            std::int32_t i = 0;
            if (!read_int(j, where, errors, i)) {
                return false;
            }
            // Both ends belong to the range: with 0 to 10, 10 is accepted and 11 is not.
            if (type.int_range && (i < type.int_range->first || i > type.int_range->second)) {
                return mismatch(fmt::format("an int from {} to {}", type.int_range->first, type.int_range->second), j,
                                where, errors);
            }
            out.plain = i;
            return true;
        }
        case ValueKind::number: {
            float f = 0.0F;
            if (!read_number(j, where, errors, f)) {
                return false;
            }
            // Compares the narrowed float, which is the value that gets stored. Written as a
            // negation, the test would also refuse a NaN, for which both comparisons are false.
            if (const auto range = type.numeric_range(); range && !(f >= range->first && f <= range->second)) {
                return mismatch(fmt::format("a number from {} to {}", range->first, range->second), j, where, errors);
            }
            out.plain = f;
            return true;
        }
        case ValueKind::text: {
            std::string s;
            if (!read_string(j, where, errors, s)) {
                return false;
            }
            // An empty list of choices admits any string; otherwise the match is exact, including
            // case.
            if (!type.choices.empty() && std::find(type.choices.begin(), type.choices.end(), s) == type.choices.end()) {
                return mismatch(fmt::format("one of {}", fmt::join(type.choices, ", ")), j, where, errors);
            }
            out.plain = std::move(s);
            return true;
        }
        case ValueKind::vector: {
            Vec3 v{0.0F};
            if (!read_vector(j, where, errors, v)) {
                return false;
            }
            out.plain = v;
            return true;
        }
        case ValueKind::color: {
            Color c;
            if (!read_color(j, where, errors, c)) {
                return false;
            }
            out.plain = c;
            return true;
        }
        case ValueKind::object:
        case ValueKind::component:
        case ValueKind::material: {
            // The kind is set before the null test, so an empty reference still says which sort of
            // reference it is.
            out.kind = type.kind == ValueKind::object      ? DataValue::Kind::object
                       : type.kind == ValueKind::component ? DataValue::Kind::component
                                                           : DataValue::Kind::material;
            if (j.is_null()) {
                out.null = true;
                return true;
            }
            if (!j.is_string()) {
                return mismatch(expected(type), j, where, errors);
            }
            const auto& text = j.get_ref<const std::string&>();
            if (type.kind == ValueKind::material) {
                // Checked here and not later, so the material table must be filled before the
                // fields that use it are read.
                if (!materials.contains(text)) {
                    errors.add(where, fmt::format("no material {} in \"materials\"", quote(text)));
                    return false;
                }
                out.text = text;
                return true;
            }
            if (!looks_like_path(text)) {
                not_a_path(text, where, errors);
                return false;
            }
            if (type.kind == ValueKind::object) {
                // Only the form of the path has been checked; whether such an object exists is not
                // known here.
                out.text = text;
                return true;
            }
            return read_component_ref(type, text, where, errors, out);
        }
        case ValueKind::none: break;
    }
    errors.add(where, "this field's type cannot be read from scene data");
    return false;
}

}  // namespace

bool read_bool(const Json& j, const Where& where, Errors& errors, bool& out) {
    if (!j.is_boolean()) {
        return mismatch("a bool", j, where, errors);
    }
    out = j.get<bool>();
    return true;
}

// Takes only JSON integers, so 2.0 is a mismatch although its value is whole.
bool read_int(const Json& j, const Where& where, Errors& errors, std::int32_t& out) {
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    // The unsigned case must come first, as is_number_integer() is true for unsigned numbers too.
    // Read as a signed 64-bit value, 18446744073709551615 would turn into -1 and pass the range
    // test.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(highest)) {
            errors.add(where, fmt::format("{} is out of range for an int", v));
            return false;
        }
        out = static_cast<std::int32_t>(v);
        return true;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v < lowest || v > highest) {
            errors.add(where, fmt::format("{} is out of range for an int", v));
            return false;
        }
        out = static_cast<std::int32_t>(v);
        return true;
    }
    return mismatch("an int", j, where, errors);
}

// Integers are accepted as well and rounded to the nearest float, so 16777217 becomes 16777216. A
// number such as 1e39 is beyond the largest float, about 3.4e38, and is an error.
bool read_number(const Json& j, const Where& where, Errors& errors, float& out) {
    if (!j.is_number()) {
        return mismatch("a number", j, where, errors);
    }
    const auto v = j.get<double>();
    if (std::abs(v) > std::numeric_limits<float>::max()) {
        errors.add(where, fmt::format("{} is out of range for a float", found(j)));
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool read_string(const Json& j, const Where& where, Errors& errors, std::string& out) {
    if (!j.is_string()) {
        return mismatch("a string", j, where, errors);
    }
    out = j.get<std::string>();
    return true;
}

// A list of the right shape whose fault is one number past a float says so at that number, as a
// lone float field does, rather than that the whole is no vector.
bool numbers_or_say(const Json& j, std::size_t min_count, std::size_t max_count, float* out, const char* what,
                    const Where& where, Errors& errors) {
    if (numbers(j, min_count, max_count, out)) {
        return true;
    }
    // numbers() does not say why it failed. A wrong count or an entry that is no number is a fault
    // of the whole list; what remains is a number out of range.
    const bool shaped = j.is_array() && j.size() >= min_count && j.size() <= max_count &&
                        std::all_of(j.begin(), j.end(), [](const Json& v) { return v.is_number(); });
    if (!shaped) {
        return mismatch(what, j, where, errors);
    }
    // Goes on after the first fault, so [1e39, 0, -1e39] gives two errors, at entries 0 and 2.
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (std::abs(j[i].get<double>()) > std::numeric_limits<float>::max()) {
            errors.add(where / i, fmt::format("{} is out of range for a float", found(j[i])));
        }
    }
    return false;
}

bool read_vector(const Json& j, const Where& where, Errors& errors, Vec3& out) {
    float v[3] = {};
    if (!numbers_or_say(j, 3, 3, v, "a vector [x, y, z]", where, errors)) {
        return false;
    }
    out = Vec3{v[0], v[1], v[2]};
    return true;
}

bool read_color(const Json& j, const Where& where, Errors& errors, Color& out) {
    // Three numbers leave the last entry untouched, so [1, 0, 0] becomes an opaque red with alpha
    // 1.
    float c[4] = {1.0F, 1.0F, 1.0F, 1.0F};
    if (!numbers_or_say(j, 3, 4, c, "a color [r, g, b] or [r, g, b, a]", where, errors)) {
        return false;
    }
    out = Color{c[0], c[1], c[2], c[3]};
    return true;
}

// Fills `out` for one field and returns false if anything in it did not fit. A list keeps its
// length and order even then, with a blank in place of each bad entry.
bool read_field_value(const FieldInfo& field, const Json& j, Where where, const MaterialTable& materials,
                      Errors& errors, DataValue& out) {
    // A value that does not fit is left blank rather than dropped, so the references beside it
    // are still checked and reported.
    if (!field.type.list) {
        if (!read_element(field.type, j, std::move(where), materials, errors, out)) {
            out = DataValue{};
            return false;
        }
        return true;
    }
    out.kind = DataValue::Kind::list;
    out.where = std::move(where);
    const Where& at = out.where;
    // Here `out` stays marked as a list and keeps its place, but gets no entries.
    if (!j.is_array()) {
        return mismatch(fmt::format("a list of {}", expected(field.type)), j, at, errors);
    }
    bool ok = true;
    // A wrong count does not stop the reading: with 3 required and 2 found, both entries are still
    // read and their own errors reported beside this one.
    if (field.required_entries != 0 && j.size() != field.required_entries) {
        errors.add(at, fmt::format("expected {} entries, found {}", field.required_entries, j.size()));
        ok = false;
    }
    out.items.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        // Each entry gets its own place, the list's place extended by its index, so an error
        // points at the entry.
        if (!read_element(field.type, j[i], at / i, materials, errors, out.items[i])) {
            out.items[i] = DataValue{};
            ok = false;
        }
    }
    return ok;
}

// Returns nothing after adding an error. The type of each local variable decides what the Value is
// made from, so 1 for a number argument is held as a float and not as an int.
std::optional<Value> read_arg(ArgKind kind, const std::string& operation, const Json& j, const Where& where,
                              Errors& errors) {
    switch (kind) {
        case ArgKind::none:
            errors.add(where, fmt::format("{} takes no argument", operation));
            return std::nullopt;
        case ArgKind::boolean: {
            bool b = false;
            return read_bool(j, where, errors, b) ? std::optional<Value>(b) : std::nullopt;
        }
        case ArgKind::integer: {
            std::int32_t i = 0;
            return read_int(j, where, errors, i) ? std::optional<Value>(i) : std::nullopt;
        }
        case ArgKind::number: {
            float f = 0.0F;
            return read_number(j, where, errors, f) ? std::optional<Value>(f) : std::nullopt;
        }
        case ArgKind::text: {
            std::string s;
            return read_string(j, where, errors, s) ? std::optional<Value>(std::move(s)) : std::nullopt;
        }
    }
    // Reached only with a kind that no case above lists.
    return std::nullopt;
}

// An operation that needs no argument accepts any kind given. Integer and number fit each other
// both ways, while a boolean does not fit a number, and `none` given fits only `none` needed.
bool value_fits(ArgKind given, ArgKind needed) {
    const auto numeric = [](ArgKind k) { return k == ArgKind::integer || k == ArgKind::number; };
    return needed == ArgKind::none || given == needed || (numeric(given) && numeric(needed));
}

// The wording differs from expected(): a number is "a float" here and "a number" there.
std::string describe_arg(ArgKind kind) {
    switch (kind) {
        case ArgKind::none: return "nothing";
        case ArgKind::boolean: return "a bool";
        case ArgKind::integer: return "an int";
        case ArgKind::number: return "a float";
        case ArgKind::text: return "a string";
    }
    return "nothing";
}

}  // namespace engine::scene_data
