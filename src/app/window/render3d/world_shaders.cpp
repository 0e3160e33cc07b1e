/*
 * Holds the GLSL sources of the 3D view and hands them out by purpose. A surface's fragment shader
 * is put together from two parts, the shared declarations and lighting functions and then that
 * surface's own main(), while the sky, shadow and rain sources are whole. The surfaces work alike:
 * light the vertex colour, add what is special to them, then blend towards the horizon's colour
 * with distance. The uniform names and attribute locations are a contract with the renderer, which
 * looks them up by the same text.
 */
#include "app/window/render3d/world_shaders.h"

namespace app::window::render3d {

namespace {

using engine::render::meshes::Surface;

// Locations 0, 1 and 2 match the attributes the renderer sets up in upload(). The normal is turned
// by the model matrix itself, which keeps it square to its face only for models that turn, move or
// scale evenly; the fragment shaders normalise it again. The shadow pass uses this source as well,
// with the sun's matrix in place of the camera's.
constexpr std::string_view vertex = R"(#version 300 es
precision highp float;
uniform mat4 u_view_projection;
uniform mat4 u_model;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = mat3(u_model) * a_normal;
    v_color = a_color;
    gl_Position = u_view_projection * world;
}
)";

// What every surface's shading shares: the sun and the sky's light, the street lamps' pools and
// the headlights at night, the flash of lightning, and the fog towards the horizon's colour.
constexpr std::string_view shared = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
const int max_lamps = 16;
uniform sampler2DShadow u_shadow;
uniform mat4 u_sun_matrix;
uniform float u_shadows;
uniform vec3 u_eye;
uniform vec3 u_to_sun;
uniform vec3 u_sun;
uniform vec3 u_ambient;
uniform vec3 u_horizon;
uniform float u_fog;
uniform float u_night;
uniform float u_rain;
uniform int u_lamp_count;
uniform vec3 u_lamps[max_lamps];
uniform vec3 u_head_position;
uniform vec3 u_head_direction;
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
out vec4 o_color;
// How much of the sun reaches the point: 0 in a shadow, 1 outside the map's ground.
float in_sun() {
    if (u_shadows <= 0.0) {
        return 1.0;
    }
    vec3 p = (u_sun_matrix * vec4(v_world, 1.0)).xyz * 0.5 + 0.5;
    if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) {
        return 1.0;
    }
    return mix(1.0, texture(u_shadow, vec3(p.xy, p.z - 0.0015)), u_shadows);
}
vec3 sunlit(vec3 albedo, vec3 n) {
    float facing = max(dot(n, u_to_sun), 0.0);
    return albedo * (u_ambient + u_sun * (facing > 0.0 ? facing * in_sun() : 0.0));
}
// Light on the ground from the lamps overhead and the bus's headlights ahead.
vec3 night_light(vec3 p) {
    vec3 light = vec3(0.0);
    for (int i = 0; i < u_lamp_count; ++i) {
        vec3 d = p - u_lamps[i];
        float r2 = dot(d.xz, d.xz) + d.y * d.y * 0.3;
        light += vec3(1.0, 0.82, 0.55) * (2.4 / (1.0 + r2 * 0.2));
    }
    vec3 h = p - u_head_position;
    float along = dot(h, u_head_direction);
    if (along > 0.0) {
        float across = length(h - u_head_direction * along);
        float beam = smoothstep(0.45, 0.15, across / max(along, 0.5)) / (1.0 + along * along * 0.004);
        light += vec3(1.0, 0.96, 0.85) * beam * 1.8;
    }
    return light * u_night;
}
vec3 fogged(vec3 c) {
    float d = length(v_world - u_eye) * u_fog;
    return mix(u_horizon, c, exp(-d * d));
}
)";

// The lamps' light is multiplied by the ground's own colour, so dark ground stays dark under a
// lamp. At full night a lamp 5 metres straight above adds 0.96 before its tint; 10 metres to the
// side the same lamp adds about 0.11.
constexpr std::string_view ground = R"(void main() {
    vec3 n = normalize(v_normal);
    vec3 c = sunlit(v_color.rgb, n) + v_color.rgb * night_light(v_world);
    o_color = vec4(fogged(c), 1.0);
}
)";

// Lit as a level face whatever its normal says. Seen from straight above no sky is mixed in; where
// the direction to the eye rises by only 0.1, the horizon's share is 0.9 to the fourth power times
// 0.7, about 0.46.
constexpr std::string_view water = R"(void main() {
    vec3 to_eye = normalize(u_eye - v_world);
    // Water shows more of the sky the lower it is seen.
    float sky = pow(1.0 - max(to_eye.y, 0.0), 4.0);
    vec3 c = mix(sunlit(v_color.rgb, vec3(0.0, 1.0, 0.0)), u_horizon, sky * 0.7);
    o_color = vec4(fogged(c), 1.0);
}
)";

// Asphalt goes darker and shines in the rain, and takes the lamps' and headlights' light at night.
constexpr std::string_view road = R"(void main() {
    vec3 n = normalize(v_normal);
    vec3 albedo = v_color.rgb * (1.0 - 0.35 * u_rain);
    vec3 c = sunlit(albedo, n) + albedo * night_light(v_world) * (1.0 + u_rain);
    vec3 to_eye = normalize(u_eye - v_world);
    float shine = pow(max(dot(reflect(-u_to_sun, n), to_eye), 0.0), 24.0);
    c += u_sun * shine * (0.05 + 0.5 * u_rain) + u_horizon * u_rain * 0.12;
    o_color = vec4(fogged(c), 1.0);
}
)";

// Walls with a grid of windows on every side: glass by day, lit in most rooms at night.
constexpr std::string_view building = R"(float room(vec2 cell) {
    return fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453);
}
void main() {
    vec3 n = normalize(v_normal);
    vec3 c = sunlit(v_color.rgb, n);
    if (abs(n.y) < 0.5) {
        vec2 wall = vec2(dot(v_world.xz, vec2(-n.z, n.x)), v_world.y) / vec2(3.0, 3.4);
        vec2 f = fract(wall);
        if (f.x > 0.18 && f.x < 0.82 && f.y > 0.3 && f.y < 0.85 && v_world.y > 1.5) {
            vec3 glass = sunlit(vec3(0.2, 0.27, 0.34), n) + u_horizon * 0.12;
            float lit = step(0.42, room(floor(wall) + floor(v_world.xz / 50.0)));
            c = glass + vec3(1.0, 0.82, 0.5) * lit * u_night * 0.9;
        }
    }
    o_color = vec4(fogged(c), 1.0);
}
)";

// night_light() does not look at the normal, so faces turned towards a lamp and away from it gain
// the same, here at half the ground's strength.
constexpr std::string_view solid = R"(void main() {
    vec3 n = normalize(v_normal);
    vec3 c = sunlit(v_color.rgb, n) + v_color.rgb * night_light(v_world) * 0.5;
    o_color = vec4(fogged(c), 1.0);
}
)";

// A landmark stands out over the city from far off: the haze over it is thinner.
constexpr std::string_view landmark = R"(void main() {
    vec3 n = normalize(v_normal);
    vec3 c = sunlit(v_color.rgb, n);
    float d = length(v_world - u_eye) * u_fog * 0.3;
    o_color = vec4(mix(u_horizon, c, exp(-d * d)), 1.0);
}
)";

// What shines by itself is as bright at night as by day.
constexpr std::string_view glow = R"(void main() {
    o_color = vec4(fogged(v_color.rgb), 1.0);
}
)";

// A triangle over the whole surface at the far plane; each pixel's ray gives its sky.
constexpr std::string_view sky_vertex = R"(#version 300 es
precision highp float;
out vec2 v_clip;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_clip = corner;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// Undoes the projection at the near and far planes; the line between the two points is the pixel's
// ray, so the eye's position is not needed. The square root brings the zenith's colour in early: a
// ray rising by 0.25 is already halfway. Rays below level take the plain horizon colour, the same
// one fog fades to, so distant ground melts into the sky. The power of 600 makes the sun's small
// disc, down to about a tenth five degrees off, and the power of 12 the wide glow.
constexpr std::string_view sky_fragment = R"(#version 300 es
precision highp float;
uniform mat4 u_inverse_view_projection;
uniform vec3 u_horizon;
uniform vec3 u_zenith;
uniform vec3 u_to_sun;
uniform vec3 u_sun;
in vec2 v_clip;
out vec4 o_color;
void main() {
    vec4 far_point = u_inverse_view_projection * vec4(v_clip, 1.0, 1.0);
    vec4 near_point = u_inverse_view_projection * vec4(v_clip, -1.0, 1.0);
    vec3 ray = normalize(far_point.xyz / far_point.w - near_point.xyz / near_point.w);
    vec3 c = mix(u_horizon, u_zenith, sqrt(clamp(ray.y, 0.0, 1.0)));
    float sun = max(dot(ray, u_to_sun), 0.0);
    c += u_sun * (pow(sun, 600.0) * 2.0 + pow(sun, 12.0) * 0.15);
    o_color = vec4(c, 1.0);
}
)";

// Writes no colour: the depth of each fragment is stored without the shader's help, but an ES
// program must still have a fragment stage to link.
constexpr std::string_view shadow_fragment = R"(#version 300 es
precision mediump float;
void main() {
}
)";

// Takes positions already in clip space, two floats at location 0 as the streak array supplies
// them.
constexpr std::string_view streak_vertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 a_position;
void main() {
    gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

// The alpha in u_color takes effect only through the blending that draw_rain() turns on.
constexpr std::string_view streak_fragment = R"(#version 300 es
precision mediump float;
uniform vec4 u_color;
out vec4 o_color;
void main() {
    o_color = u_color;
}
)";

// The switch has no default, so a compiler can warn of a surface without a case. The last return
// covers values outside the enum. A new surface also needs its place in the renderer's still_order
// to be drawn with the still batches.
std::string_view shading(Surface surface) {
    switch (surface) {
        case Surface::ground: return ground;
        case Surface::water: return water;
        case Surface::road: return road;
        case Surface::building: return building;
        case Surface::solid: return solid;
        case Surface::glow: return glow;
        case Surface::landmark: return landmark;
    }
    return solid;
}

}  // namespace

// A view of a string literal, which lives as long as the program does, so callers may keep it.
std::string_view world_vertex_shader() { return vertex; }

// The shared part has to come first: it opens with the #version line, which GLSL wants ahead of
// everything else, and declares what each main() uses. Its fog keeps exp(-d * d) of a surface's
// colour, with d the distance over the visibility: 78% at half that distance and 37% at the whole
// of it.
std::string world_fragment_shader(Surface surface) {
    std::string source(shared);
    source += shading(surface);
    return source;
}

std::string_view sky_vertex_shader() { return sky_vertex; }
std::string sky_fragment_shader() { return std::string(sky_fragment); }
std::string_view shadow_fragment_shader() { return shadow_fragment; }
std::string_view streak_vertex_shader() { return streak_vertex; }
std::string_view streak_fragment_shader() { return streak_fragment; }

}  // namespace app::window::render3d
