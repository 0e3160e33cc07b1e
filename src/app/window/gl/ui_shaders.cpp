/*
 * Supplies the UI's GLSL as text. The vertex shader is one complete source; a fragment shader is
 * the shared head, which holds the version line and declarations, followed by the main() for its
 * kind of quad. The vertex outputs and the head's inputs must match in name, type and `flat`, or
 * programs stop linking. for_context() adapts the version line of a finished source.
 */
#include "app/window/gl/ui_shaders.h"

namespace app::window::gl {

namespace {

// On a 1280 by 720 surface, pixel (0, 0) lands at (-1, 1) and (1280, 720) at (1, -1). v_a and v_b
// are flat: a triangle takes them from one vertex without interpolation.
constexpr std::string_view vertex = R"(#version 300 es
precision highp float;
uniform vec2 u_surface;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_a;
layout(location = 4) in vec4 a_b;
out vec2 v_uv;
out vec4 v_color;
flat out vec4 v_a;
flat out vec4 v_b;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_a = a_a;
    v_b = a_b;
    // Pixels from the top left corner, y down, to clip space.
    gl_Position = vec4(a_position.x / u_surface.x * 2.0 - 1.0, 1.0 - a_position.y / u_surface.y * 2.0, 0.0, 1.0);
}
)";

// A rounded rectangle with an edge a pixel wide.
constexpr std::string_view rect = R"(void main() {
    vec2 q = abs(v_uv) - v_a.xy + vec2(v_a.z);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_a.z;
    o_color = vec4(v_color.rgb, v_color.a * clamp(0.5 - d, 0.0, 1.0));
}
)";

// Ignores the shape values and writes the colour as it is, with no edge smoothing.
constexpr std::string_view solid = R"(void main() {
    o_color = v_color;
}
)";

// v_b holds the low and high corners of the allowed texture area; clamping keeps the sample point
// from leaving it for the rest of the shared image.
constexpr std::string_view picture = R"(void main() {
    o_color = texture(u_texture, clamp(v_uv, v_b.xy, v_b.zw)) * v_color;
}
)";

// Corners keep their size, edges stretch one way, the middle both.
constexpr std::string_view nine_slice = R"(float slice(float p, float size, float border, float share) {
    if (border <= 0.0) {
        return p / size;
    }
    if (p < border) {
        return p / border * share;
    }
    if (p > size - border) {
        return 1.0 - (size - p) / border * share;
    }
    return share + (p - border) / max(size - 2.0 * border, 0.001) * (1.0 - 2.0 * share);
}
void main() {
    vec2 s = vec2(slice(v_uv.x, v_a.x, v_a.z, v_a.w), slice(v_uv.y, v_a.y, v_a.z, v_a.w));
    o_color = texture(u_texture, mix(v_b.xy, v_b.zw, clamp(s, 0.0, 1.0))) * v_color;
}
)";

// Red is the icon's field, green its darker parts'.
constexpr std::string_view icon = R"(void main() {
    vec2 field = texture(u_texture, v_uv).rg;
    float fill = clamp(0.5 - (0.5 - field.r) * v_a.x, 0.0, 1.0);
    float shade = clamp(0.5 - (0.5 - field.g) * v_a.x, 0.0, 1.0);
    o_color = vec4(v_color.rgb * (1.0 - 0.45 * shade), v_color.a * fill);
}
)";

// Glyph coordinates are in the page's pixels: a page grows taller as glyphs are added.
constexpr std::string_view text = R"(void main() {
    float field = texture(u_texture, v_uv / vec2(textureSize(u_texture, 0))).r;
    o_color = vec4(v_color.rgb, v_color.a * clamp(0.5 - (0.5 - field) * v_a.x, 0.0, 1.0));
}
)";

// What every fragment shader reads and writes.
constexpr std::string_view fragment_head = R"(#version 300 es
precision highp float;
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
flat in vec4 v_a;
flat in vec4 v_b;
layout(location = 0) out vec4 o_color;
)";

// The switch has no default, so a compiler can warn of a kind left out; the return after it
// answers values outside the enum.
std::string_view fragment_body(QuadKind kind) {
    switch (kind) {
        case QuadKind::rect: return rect;
        case QuadKind::picture: return picture;
        case QuadKind::nine_slice: return nine_slice;
        case QuadKind::icon: return icon;
        case QuadKind::text: return text;
    }
    return rect;
}

}  // namespace

// The view is of a string literal, so it stays valid for the whole run.
std::string_view ui_vertex_shader() { return vertex; }

// The head goes first because GLSL allows only blanks and comments before #version.
std::string ui_fragment_shader(QuadKind kind) { return std::string(fragment_head) + std::string(fragment_body(kind)); }

std::string ui_solid_fragment_shader() { return std::string(fragment_head) + std::string(solid); }

std::string for_context(std::string_view source, bool gles) {
    if (gles) {
        return std::string(source);
    }
    // The kept part starts at the newline itself, so "#version 300 es\nprecision" becomes
    // "#version 330 core\nprecision" and line numbers in driver messages still fit. The first line
    // is replaced unread; a source without a newline is replaced whole.
    const std::size_t line_end = source.find('\n');
    return "#version 330 core" + std::string(line_end == std::string_view::npos ? std::string_view{} : source.substr(line_end));
}

}  // namespace app::window::gl
