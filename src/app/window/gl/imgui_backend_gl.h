#pragma once
// Read before Dear ImGui's OpenGL 3 backend, built for OpenGL ES 3.0: its GL calls go through
// libepoxy, which declares every GL function, so the ES header it asks for is taken as read. Epoxy
// also names desktop GL's polygon mode, which ES lacks and the backend would then call.

#include <epoxy/gl.h>

#define __gles2_gl3_h_ 1  // NOLINT(bugprone-reserved-identifier): the ES header's own guard
#undef GL_POLYGON_MODE
