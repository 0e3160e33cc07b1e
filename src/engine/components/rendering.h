#pragma once
// What the game changes about how the scene looks. Nothing is drawn headless; the values are
// state that scripts and the event log read.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/material.h"
#include "engine/core/registry.h"

namespace engine {

class Camera : public Component {
public:
    static constexpr const char* type_name = "Camera";
    static void describe(TypeBuilder<Camera>& t) {
        t.field("far_clip", &Camera::far_clip)
            .about("nothing farther than this is drawn", "m")
            .field("near_clip", &Camera::near_clip)
            .about("nothing nearer than this is drawn", "m")
            .field("field_of_view", &Camera::field_of_view)
            .about("the vertical angle it sees", "degrees");
    }
    // The first active, enabled camera on an object tagged "MainCamera".
    [[nodiscard]] static Camera* main(const World& world);

    float far_clip = 1000.0F;
    float near_clip = 0.3F;
    float field_of_view = 60.0F;
};

class Light : public Component {
public:
    static constexpr const char* type_name = "Light";
    static void describe(TypeBuilder<Light>& t) {
        t.field("intensity", &Light::intensity)
            .about("brightness; 0 is off")
            .field("light_color", &Light::color)
            .about("the colour of its light");
    }
    float intensity = 1.0F;
    Color color;
};

class Renderer : public Component {
public:
    static constexpr const char* type_name = "Renderer";
    static void describe(TypeBuilder<Renderer>& t);

    std::vector<MaterialRef> materials;

    // The renderer's own copy of its first material, made on first use, so that changing it
    // changes this renderer only.
    [[nodiscard]] Material* own_material();
    // The main colour and texture offset as this renderer shows them.
    [[nodiscard]] Color color() const;
    void set_color(const Color& c);
    [[nodiscard]] glm::vec2 texture_offset() const;
    void set_texture_offset(const glm::vec2& offset);
    void set_materials(std::vector<MaterialRef> list);

private:
    bool own_instance_ = false;
};

}  // namespace engine
