#pragma once
// A GL program made from two stages' sources, for the 3D view: compiled and linked at once, or the
// first line of whatever the driver said against it.

#include <string>
#include <string_view>
#include <variant>

#include "app/window/gl/gl_name.h"

namespace app::window::render3d {

[[nodiscard]] std::variant<gl::Program, std::string> link_program(std::string_view vertex, std::string_view fragment,
                                                                 bool gles);

}  // namespace app::window::render3d
