#pragma once
// The 3D view's shaders in GLSL ES 3.00 (OpenGL ES 3.0, WebGL 2; desktop GL 3.3 core takes the same
// source with its own version line): one vertex shader for every surface, a fragment shader for
// each surface that does only its own shading, the sky, and the rain's streaks. What every
// surface shares (the sun, the night's lamps, the fog) is one block of functions put before each.

#include <string>
#include <string_view>

#include "engine/render/meshes/mesh.h"

namespace app::window::render3d {

[[nodiscard]] std::string_view world_vertex_shader();
[[nodiscard]] std::string world_fragment_shader(engine::render::meshes::Surface surface);
[[nodiscard]] std::string_view sky_vertex_shader();
[[nodiscard]] std::string sky_fragment_shader();
// What casts a shadow, drawn from the sun: its depth alone.
[[nodiscard]] std::string_view shadow_fragment_shader();
[[nodiscard]] std::string_view streak_vertex_shader();
[[nodiscard]] std::string_view streak_fragment_shader();

}  // namespace app::window::render3d
