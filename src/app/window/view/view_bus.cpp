#include "app/window/view/view_bus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "app/window/view/view_figure.h"
#include "engine/components/animator.h"
#include "engine/components/rendering.h"
#include "engine/core/scene_object.h"

namespace app::window {

namespace {

ImU32 rgba(const engine::Color& c) {
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F)); };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), 255);
}

ImU32 colour_of_name(std::string_view name) {
    std::uint32_t hash = 2166136261U;
    for (const char ch : name) {
        hash = (hash ^ static_cast<unsigned char>(ch)) * 16777619U;
    }
    constexpr std::array<ImU32, 8> palette{IM_COL32(242, 200, 15, 255), IM_COL32(220, 50, 47, 255),
                                           IM_COL32(38, 139, 210, 255), IM_COL32(133, 153, 0, 255),
                                           IM_COL32(211, 54, 130, 255), IM_COL32(42, 161, 152, 255),
                                           IM_COL32(203, 75, 22, 255),  IM_COL32(108, 113, 196, 255)};
    return palette[hash % palette.size()];
}

// Someone on board, or the door: they move on their own and are not the bus's paint or parts.
bool moves_on_its_own(const engine::SceneObject& o) {
    return o.get_component<engine::Animator>() != nullptr || is_figure(o);
}

void collect_parts(const engine::SceneObject& o, const engine::Renderer* body, std::vector<BusPart>& parts) {
    for (const engine::SceneObject* child : o.children()) {
        if (!child->active_in_hierarchy() || child->is_destroyed() || moves_on_its_own(*child)) {
            continue;
        }
        const auto* renderer = child->get_component<engine::Renderer>();
        if (renderer != nullptr && renderer != body && renderer->enabled()) {
            const engine::Vec3 scale = glm::abs(child->lossy_scale());
            parts.push_back({.object = child,
                             .position = child->position(),
                             .heading = child->forward(),
                             .length = scale.z,
                             .width = scale.x,
                             .colour = paint_of(*renderer)});
        }
        collect_parts(*child, body, parts);
    }
}

}  // namespace

ImU32 paint_of(const engine::Renderer& renderer) {
    const engine::Color c = renderer.color();
    if (c != engine::Color{} || renderer.materials.empty() || !renderer.materials.front()) {
        return rgba(c);
    }
    const engine::Material& material = *renderer.materials.front();
    if (!material.texture.empty()) {
        return colour_of_name(material.texture);
    }
    return material.name.empty() ? rgba(c) : colour_of_name(material.name);
}

const engine::Renderer* bus_body(const engine::SceneObject& bus) {
    return bus.get_component_in_children<engine::Renderer>();
}

std::vector<BusPart> bus_parts(const engine::SceneObject& bus) {
    std::vector<BusPart> parts;
    if (bus.active_in_hierarchy()) {
        collect_parts(bus, bus_body(bus), parts);
    }
    return parts;
}

}  // namespace app::window
