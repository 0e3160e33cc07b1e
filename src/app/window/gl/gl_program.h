#pragma once
// GL programs made from shader sources, for the UI's pass and the 3D view alike: compiled for the
// context (GLSL ES 3.00, or desktop GL 3.3 core) and linked when a renderer is made, or the first
// line of whatever the driver said against them.

#include <string>
#include <string_view>
#include <variant>

#include "app/window/gl/gl_name.h"

namespace app::window::gl {

// A shader of `stage` compiled from `source`, or the driver's first line against it.
[[nodiscard]] std::variant<Shader, std::string> compile(GLenum stage, std::string_view source, bool gles);

// `vertex` and `fragment` linked into a program (and detached from it again, so that each can serve
// the next), or the driver's first line against it.
[[nodiscard]] std::variant<Program, std::string> link(const Shader& vertex, const Shader& fragment);

// Both stages compiled and linked; what went wrong says which ("its vertex shader does not compile:
// ...", "its fragment shader does not compile: ...", "it does not link: ...").
[[nodiscard]] std::variant<Program, std::string> link_program(std::string_view vertex, std::string_view fragment,
                                                              bool gles);

}  // namespace app::window::gl
