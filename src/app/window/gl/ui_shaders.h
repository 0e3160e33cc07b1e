#pragma once
// The UI's shaders in GLSL ES 3.00: one vertex shader for every quad, and a fragment shader for
// each kind of quad, so each program does only its own work. The same source serves OpenGL ES
// 3.0, WebGL 2 and desktop GL 3.3 core, whose `#version` line is swapped in.

#include <string>
#include <string_view>

#include "app/window/draw/ui_batch.h"

namespace app::window::gl {

[[nodiscard]] std::string_view ui_vertex_shader();
[[nodiscard]] std::string ui_fragment_shader(QuadKind kind);
// Plain opaque rectangles: their colour and nothing else, for a software rasteriser's sake (a
// screen's backdrop is most of its pixels).
[[nodiscard]] std::string ui_solid_fragment_shader();

// The source with its first line (`#version 300 es`) as `gles` wants it: kept, or the desktop one.
[[nodiscard]] std::string for_context(std::string_view source, bool gles);

}  // namespace app::window::gl
