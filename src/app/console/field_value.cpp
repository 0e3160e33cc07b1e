/*
 * Converts a parsed literal to the one Value type a field accepts, or returns nothing so the
 * caller can refuse it. A list type is turned away before its kind is looked at.
 */
#include "app/console/field_value.h"

namespace app::console {

std::optional<engine::Value> to_field_value(const Literal& literal, const engine::FieldType& type) {
    using engine::Value;
    using engine::ValueKind;
    if (type.list) {
        return std::nullopt;
    }
    // A variant holds one alternative, so exactly one of these pointers is set.
    const auto* b = std::get_if<bool>(&literal);
    const auto* i = std::get_if<std::int32_t>(&literal);
    const auto* f = std::get_if<float>(&literal);
    const auto* s = std::get_if<std::string>(&literal);
    const auto* t = std::get_if<Tuple>(&literal);
    switch (type.kind) {
        case ValueKind::boolean:
            if (b != nullptr) {
                return Value(*b);
            }
            break;
        // A float literal is refused, not rounded, even when it is whole.
        case ValueKind::integer:
            if (i != nullptr) {
                return Value(*i);
            }
            break;
        // An integer literal is widened, so 3 is stored as 3.0; beyond 16777216 a float cannot
        // hold every integer, and 16777217 becomes 16777216.
        case ValueKind::number:
            if (i != nullptr) {
                return Value(static_cast<float>(*i));
            }
            if (f != nullptr) {
                return Value(*f);
            }
            break;
        case ValueKind::text:
            if (s != nullptr) {
                return Value(*s);
            }
            break;
        case ValueKind::vector:
            if (t != nullptr && t->numbers.size() <= 3) {
                const auto& n = t->numbers;
                return Value(engine::Vec3{n[0], n[1], n.size() > 2 ? n[2] : 0.0F});
            }
            break;
        case ValueKind::color:
            // Three numbers give an opaque colour; numbers after the fourth are ignored.
            if (t != nullptr && t->numbers.size() >= 3) {
                const auto& n = t->numbers;
                return Value(engine::Color{n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0F});
            }
            break;
        default: break;
    }
    return std::nullopt;
}

}  // namespace app::console
