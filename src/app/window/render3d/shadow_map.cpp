/*
 * Makes the depth texture the sun's view is drawn into, and the matrix for that drawing. `create`
 * sets up the texture and its framebuffer; `begin` then binds and clears them for casters drawn
 * with `sun_matrix`. The size given to `sun_matrix` has to be the map's own for its snapping to
 * match the texels.
 */
#include "app/window/render3d/shadow_map.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace app::window::render3d {

namespace {

constexpr float ground_span = 140.0F;  // metres of ground the map covers, side to side
constexpr float map_ahead = 45.0F;     // its middle, this far ahead of the eye
constexpr float sun_distance = 400.0F;

}  // namespace

glm::mat4 sun_matrix(const WorldView& view, const glm::vec3& to_sun, int size) {
    glm::vec3 flat{view.forward.x, 0.0F, view.forward.z};
    // Looking straight up or down leaves no heading to normalise, so +z stands in.
    flat = glm::length(flat) > 1e-4F ? glm::normalize(flat) : glm::vec3{0.0F, 0.0F, 1.0F};
    glm::vec3 middle = view.eye + flat * map_ahead;
    middle.y = 0.0F;
    // In whole texels of the map's ground, so the shadows' edges do not crawl as the bus drives.
    const float texel = ground_span / static_cast<float>(size);
    // At size 2048 a texel is 140 / 2048 = 0.068 m, so x = 10 falls in texel 146 and becomes 9.98.
    middle.x = std::floor(middle.x / texel) * texel;
    middle.z = std::floor(middle.z / texel) * texel;
    // `lookAt` breaks down when up is parallel to the line of sight, as under an overhead sun.
    const glm::vec3 up = std::abs(to_sun.y) > 0.99F ? glm::vec3{0.0F, 0.0F, 1.0F} : glm::vec3{0.0F, 1.0F, 0.0F};
    const glm::mat4 look = glm::lookAt(middle + to_sun * sun_distance, middle, up);
    const float half = ground_span * 0.5F;
    // With a unit `to_sun` the middle lies 400 m off, about halfway through the 1 to 800 m depth
    // range.
    return glm::ortho(-half, half, -half, half, 1.0F, sun_distance * 2.0F) * look;
}

std::variant<ShadowMap, std::string> ShadowMap::create() {
    ShadowMap map;
    GLuint id = 0;
    glGenTextures(1, &id);
    map.texture_ = gl::Texture(id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Only level 0 exists; the default minifying filter wants mipmaps and would leave the texture
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &id);
    map.framebuffer_ = decltype(map.framebuffer_)(id);
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture_.get(), 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        return std::string("the sun's shadow map cannot be drawn into (framebuffer status ") + std::to_string(status) +
               ")";
    }
    return map;
}

void ShadowMap::begin() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
    glViewport(0, 0, size, size);
    // 1 is the farthest depth, so nearer casters replace it. The framebuffer and viewport stay
    // set, for the caller to put back.
    glClearDepthf(1.0F);
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace app::window::render3d
