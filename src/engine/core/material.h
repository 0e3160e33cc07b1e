#pragma once
// A material asset: shared by every renderer that uses it until a renderer asks for its own
// instance (painting one bus must not paint the others).

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/math.h"

namespace engine {

struct Material {
    std::string name;
    Color color;             // the main colour ("_Color")
    std::string texture;     // the main texture's name
    glm::vec2 texture_offset{0.0F, 0.0F};
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace engine
