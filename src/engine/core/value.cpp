/*
 * Turns a dynamically typed value into readable text. The visitor picks its branch at compile time
 * from the type the variant holds, and a list calls back into describe for each element, so nested
 * lists work to any depth.
 */
#include "engine/core/value.h"

#include <fmt/format.h>

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {
std::string number(float f) {
    // Shortest text that reads back as the same float: 0.5, 3, 0.1.
    return fmt::format("{}", f);
}
}  // namespace

std::string describe(const Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return "none";
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                return fmt::format("{}", v);
            } else if constexpr (std::is_same_v<T, float>) {
                return number(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return fmt::format("\"{}\"", v);
            } else if constexpr (std::is_same_v<T, Vec3>) {
                return fmt::format("({}, {}, {})", number(v.x), number(v.y), number(v.z));
            } else if constexpr (std::is_same_v<T, Color>) {
                return fmt::format("({}, {}, {}, {})", number(v.r), number(v.g), number(v.b), number(v.a));
            } else if constexpr (std::is_same_v<T, ObjectRef>) {
                // A handle whose object is gone gives null here, so a stale reference reads the
                // same as one that was never set.
                const SceneObject* o = v.get();
                return o != nullptr ? o->path() : std::string("none");
            } else if constexpr (std::is_same_v<T, ComponentRef>) {
                const Component* c = v.get();
                return c != nullptr ? fmt::format("{}:{}", c->object().path(), c->type().name) : std::string("none");
            } else if constexpr (std::is_same_v<T, MaterialRef>) {
                return v ? fmt::format("\"{}\"", v->name) : std::string("none");
            } else {
                // The one alternative left is the list. A type added to Value::Data without a
                // branch of its own lands here and has to compile as a pointer to a list. A null
                // pointer gives "[]"; a list of 1 and a nested list of true and "a" gives [1,
                // [true, "a"]].
                std::string out = "[";
                if (v) {
                    for (std::size_t i = 0; i < v->size(); ++i) {
                        out += (i == 0 ? "" : ", ") + describe((*v)[i]);
                    }
                }
                return out + "]";
            }
        },
        value.data);
}

}  // namespace engine
