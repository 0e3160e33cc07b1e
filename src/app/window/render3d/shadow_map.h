#pragma once
// One shadow map of the sun: the depth of what casts a shadow, seen from the sun over the ground
// round where the camera looks, which the world's programs compare each pixel with. Its square of
// ground follows the view in whole texels, so shadows hold still while the camera moves.

#include <string>
#include <variant>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "app/window/gl/gl_name.h"
#include "app/window/render3d/world_camera.h"

namespace app::window::render3d {

inline void delete_framebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }

// Where the sun sees the world from for a view: world to the shadow map's clip space.
[[nodiscard]] glm::mat4 sun_matrix(const WorldView& view, const glm::vec3& to_sun, int size);

class ShadowMap {
public:
    static constexpr int size = 2048;

    // The map, or why the driver cannot make one.
    [[nodiscard]] static std::variant<ShadowMap, std::string> create();

    // Makes the map the target of what is drawn next, cleared, at its size.
    void begin() const;
    [[nodiscard]] GLuint texture() const { return texture_.get(); }

private:
    ShadowMap() = default;
    gl::Texture texture_;
    gl::GlName<delete_framebuffer> framebuffer_;
};

}  // namespace app::window::render3d
