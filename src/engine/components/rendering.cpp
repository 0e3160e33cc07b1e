/*
 * Finds the main camera and lets each renderer change its look without repainting others that
 * share its material. Reads take the first material as it is, while colour and offset writes go
 * through own_material, which swaps in a private copy once and remembers that in `own_instance_`.
 * Replacing the whole list clears that flag.
 */
#include "engine/components/rendering.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

Camera* Camera::main(const World& world) {
    const TypeInfo* type = world.registry().find<Camera>();
    if (type == nullptr) {
        return nullptr;
    }
    for (Component* c : world.components_of(*type)) {
        // With several matches, the first in the order components_of gives wins.
        if (c->active_and_enabled() && c->object().tag() == "MainCamera") {
            return static_cast<Camera*>(c);
        }
    }
    return nullptr;
}

void Renderer::describe(TypeBuilder<Renderer>& t) {
    t.field("materials", &Renderer::materials)
        .about("its materials, by name in the scene's \"materials\"; the first is the main one")
        .property<Color>("color", [](const Renderer& r) { return r.color(); },
                         [](Renderer& r, const Color& c) { r.set_color(c); })
        .property<Vec3>("texture_offset",
                        [](const Renderer& r) {
                            const glm::vec2 o = r.texture_offset();
                            return Vec3{o.x, o.y, 0.0F};
                        },
                        [](Renderer& r, const Vec3& v) { r.set_texture_offset({v.x, v.y}); });
}

Material* Renderer::own_material() {
    if (materials.empty()) {
        // This material is made here and shared with nobody, so it counts as the renderer's own at
        // once and the copying below is skipped.
        materials.push_back(std::make_shared<Material>(Material{"Default-Material", {}, {}, {}}));
        own_instance_ = true;
    }
    if (!own_instance_) {
        // An empty first slot is copied from a default material instead. The copy of "Paint" is
        // named "Paint (Instance)".
        const Material& shared = materials.front() ? *materials.front() : Material{"Default-Material", {}, {}, {}};
        auto copy = std::make_shared<Material>(shared);
        copy->name = shared.name + " (Instance)";
        materials.front() = std::move(copy);
        own_instance_ = true;
    }
    return materials.front().get();
}

Color Renderer::color() const {
    // Reading makes no copy; without a first material the default Color is returned.
    return !materials.empty() && materials.front() ? materials.front()->color : Color{};
}

void Renderer::set_color(const Color& c) {
    own_material()->color = c;
    world().log().emit("color", Json{{"obj", object().path()}, {"value", {c.r, c.g, c.b, c.a}}});
}

glm::vec2 Renderer::texture_offset() const {
    return !materials.empty() && materials.front() ? materials.front()->texture_offset : glm::vec2{0.0F};
}

void Renderer::set_texture_offset(const glm::vec2& offset) { own_material()->texture_offset = offset; }

void Renderer::set_materials(std::vector<MaterialRef> list) {
    materials = std::move(list);
    // The new list may hold materials other renderers use, so the next write has to copy again; a
    // flag left true would let it change the shared one.
    own_instance_ = false;
    Json names = Json::array();
    for (const auto& m : materials) {
        // An empty slot is logged as an empty name, which keeps the positions in the event equal
        // to those in the list.
        names.push_back(m ? m->name : std::string{});
    }
    world().log().emit("materials", Json{{"obj", object().path()}, {"value", names}});
}

}  // namespace engine
