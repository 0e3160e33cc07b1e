#pragma once
// The world in 3D from the render frame alone: through its main camera, lit by its first light
// (the sun; its intensity says day or night), under its sky and weather. What stands still is one
// batch a surface, made again only when it changes; the bus and people are each drawn at their
// place, nearest first, then the still batches, the sky last where nothing else was drawn, and the
// rain's streaks over it. Every program is compiled when the renderer is made. The screens are
// drawn over it by the UI's renderer.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/window/gl/gl_name.h"
#include "app/window/render3d/shadow_map.h"
#include "engine/render/meshes/still_world.h"
#include "engine/render/render_frame.h"

namespace app::window::render3d {

struct WorldStats {
    int draws = 0;
    std::size_t triangles = 0;
};

class WorldRenderer {
public:
    // The renderer, or why it cannot be made (a shader the driver refuses).
    [[nodiscard]] static std::variant<std::unique_ptr<WorldRenderer>, std::string> create(bool gles);
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;
    ~WorldRenderer();

    // Draws the world part of `frame` over the whole surface, which it clears; false when the frame
    // has no camera to see it through (nothing is drawn).
    bool draw(const engine::render::RenderFrame& frame, int width, int height);
    // What the last frame drew.
    [[nodiscard]] const WorldStats& stats() const { return stats_; }

private:
    struct GpuMesh {
        engine::render::meshes::Surface surface = engine::render::meshes::Surface::solid;
        gl::VertexArray vertex_array;
        gl::Buffer vertices;
        gl::Buffer indices;
        int count = 0;
    };
    using GpuMeshes = std::vector<GpuMesh>;
    // Where each program's shared uniforms are.
    struct Uniforms {
        GLint view_projection = -1, model = -1, eye = -1, to_sun = -1, sun = -1, ambient = -1, horizon = -1, fog = -1,
              night = -1, rain = -1, lamp_count = -1, lamps = -1, head_position = -1, head_direction = -1,
              shadow = -1, sun_matrix = -1, shadows = -1;
    };
    struct Scene;  // one frame's light, fog and camera, as the shaders take them

    WorldRenderer() = default;
    [[nodiscard]] std::string load(bool gles);
    [[nodiscard]] static GpuMeshes upload(const engine::render::meshes::MeshSet& set);
    void use(engine::render::meshes::Surface surface, const Scene& scene);
    void draw_mesh(const GpuMesh& mesh, const glm::mat4& model, const Scene& scene);
    void draw_sky(const Scene& scene);
    // The depth of what casts a shadow into the sun's map.
    void draw_shadows(const std::vector<std::pair<const GpuMeshes*, glm::mat4>>& casters, const Scene& scene);
    void draw_rain(const engine::render::RenderFrame& frame);
    // The shape of a moving instance, made once for its kind, size, colour and pose (a person's
    // stride: -1, 0 or 1).
    const GpuMeshes& moving_mesh(const engine::render::Instance& instance, const engine::Color& color, int stride);
    // A person's stride this frame, from how far they have walked: standing still, they stand.
    // `key` tells apart people whose objects share a path (copies of one template).
    int stride_of(const engine::render::Instance& person, const std::string& key);

    std::array<gl::Program, engine::render::meshes::surface_count> programs_;
    std::array<Uniforms, engine::render::meshes::surface_count> uniforms_;
    gl::Program sky_;
    GLint sky_inverse_ = -1, sky_horizon_ = -1, sky_zenith_ = -1, sky_to_sun_ = -1, sky_sun_ = -1;
    gl::Program shadow_program_;
    GLint shadow_view_projection_ = -1, shadow_model_ = -1;
    std::optional<ShadowMap> shadow_map_;  // none where the driver cannot make one: no shadows
    gl::Program streaks_;
    GLint streak_color_ = -1;
    gl::VertexArray empty_array_;
    gl::VertexArray streak_array_;
    gl::Buffer streak_buffer_;

    engine::render::meshes::StillWorld kept_;
    GpuMeshes still_;  // the places
    GpuMeshes city_;
    std::map<std::string, GpuMeshes> moving_;
    struct Walk {
        glm::vec3 at{0.0F};
        float walked = 0.0F;  // metres
        std::int64_t frame = 0;
    };
    std::map<std::string, Walk> walks_;  // by path and which of that path it is
    std::int64_t frame_ = 0;
    int in_use_ = -1;
    WorldStats stats_;
};

}  // namespace app::window::render3d
