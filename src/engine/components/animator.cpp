/*
 * Boolean switches held by name: a write is accepted only for a name listed in `parameters`, and
 * every accepted write is logged, even one that repeats the value.
 */
#include "engine/components/animator.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

bool Animator::has_parameter(const std::string& name) const {
    return std::find(parameters.begin(), parameters.end(), name) != parameters.end();
}

void Animator::set_bool(const std::string& name, bool value) {
    if (!has_parameter(name)) {
        world().log().warning(fmt::format("Parameter '{}' does not exist on {}", name, object().path()));
        return;
    }
    values_[name] = value;
    world().log().emit("animator", Json{{"obj", object().path()}, {"param", name}, {"value", value}});
}

bool Animator::get_bool(const std::string& name) const {
    // A missing entry reads as false without a warning, whether the name is undeclared or just not
    // set yet.
    auto it = values_.find(name);
    return it != values_.end() && it->second;
}

}  // namespace engine
