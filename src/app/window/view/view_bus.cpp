/*
 * Reads a bus's look out of a run of frame instances: where it stands, its paint and the parts
 * drawn on top. bus_look walks the run, using count_below to jump over people with all that hangs
 * below them, placement_of for positions and paint_of for colours. The walk relies on the list's
 * drawing order, in which an object is followed directly by what stands below it.
 */
#include "app/window/view/view_bus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace app::window {

namespace {

using engine::render::Instance;

ImU32 rgba(const engine::Color& c) {
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F)); };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), 255);
}

// An FNV-1a hash picks the colour, so a name keeps the same one from run to run, which std::hash
// does not promise. Two names may share one of the eight colours.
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

// The slash check keeps "/Bus2" from counting as below "/Bus".
bool below(const std::string& path, const std::string& above) {
    return path.size() > above.size() && path.starts_with(above) && path[above.size()] == '/';
}

// Someone on board: they move on their own and are not the bus's paint or parts.
bool moves_on_its_own(const Instance& instance) { return instance.mesh == "figure" || instance.mesh == "passenger"; }

}  // namespace

Placement placement_of(const Instance& instance) {
    const glm::mat4& m = instance.world_matrix;
    const engine::Vec3 forward{m[2]};
    const float depth = glm::length(forward);
    // The lengths of the matrix's first three columns are the scale, so a mirrored axis comes out
    // positive. A depth near zero gives no direction to divide out, and the heading falls back to
    // +z.
    return {.position = engine::Vec3{m[3]},
            .heading = depth > 1e-6F ? forward / depth : engine::Vec3{0.0F, 0.0F, 1.0F},
            .scale = {glm::length(engine::Vec3{m[0]}), glm::length(engine::Vec3{m[1]}), depth}};
}

// A first material that differs from the default colour wins outright. Otherwise its texture's
// name, then its own name, chooses the colour, and with neither the default colour stays.
ImU32 paint_of(const std::vector<engine::render::MaterialLook>& materials) {
    const engine::Color c = materials.empty() ? engine::Color{} : materials.front().color;
    if (c != engine::Color{} || materials.empty()) {
        return rgba(c);
    }
    const engine::render::MaterialLook& material = materials.front();
    if (!material.texture.empty()) {
        return colour_of_name(material.texture);
    }
    return material.name.empty() ? rgba(c) : colour_of_name(material.name);
}

// Counts the unbroken run after `first` and stops at the first path that is not below it. Anything
// listed later is missed, even with a matching path.
std::size_t count_below(std::span<const Instance> instances, std::size_t first) {
    std::size_t n = 0;
    while (first + 1 + n < instances.size() && below(instances[first + 1 + n].path, instances[first].path)) {
        ++n;
    }
    return n;
}

BusLook bus_look(std::span<const Instance> list) {
    BusLook bus;
    if (list.empty()) {
        return bus;
    }
    const Instance& self = list.front();
    bus.path = self.path;
    bus.placement = placement_of(self);
    // Stands only if nothing in the run has materials; the first item that has them replaces it.
    bus.paint = rgba(self.color);
    const Instance* body = nullptr;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Instance& item = list[i];
        // The first item is the bus itself, so it is kept whatever its mesh.
        if (i > 0 && moves_on_its_own(item)) {
            // Skips what is below the person; the loop's own step then passes the person.
            i += count_below(list, i);
            continue;
        }
        if (item.materials.empty()) {
            continue;
        }
        // The first item with materials, possibly the bus object itself, gives the paint and is
        // not listed as a part.
        if (body == nullptr) {
            body = &item;
            bus.paint = paint_of(item.materials);
            continue;
        }
        const Placement at = placement_of(item);
        bus.parts.push_back({.path = item.path,
                             .position = at.position,
                             .heading = at.heading,
                             .length = at.scale.z,
                             .width = at.scale.x,
                             .colour = paint_of(item.materials)});
    }
    return bus;
}

}  // namespace app::window
