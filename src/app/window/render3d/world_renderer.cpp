/*
 * Draws a frame's 3D world with OpenGL, and needs a current context for it. Programs are compiled
 * once; each draw() then gathers camera, light, lamps and headlights into a Scene that the passes
 * read. GPU shapes are kept between frames, still ones until kept_ reports a change and moving
 * ones in a map by their look. When the sun casts shadows their depth is drawn first, then the
 * world, the sky behind it and the rain over it. in_use_ tells which surface program already holds
 * this frame's uniforms, so a step that binds another program must set it to -1.
 */
#include "app/window/render3d/world_renderer.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "app/window/gl/gl_program.h"
#include "app/window/render3d/world_camera.h"
#include "app/window/render3d/world_light.h"
#include "app/window/render3d/world_shaders.h"
#include "app/window/view/view_bus.h"
#include "engine/render/scatter.h"

namespace app::window::render3d {

namespace meshes = engine::render::meshes;
using engine::render::Instance;
using meshes::Surface;

// Filled by draw() once a frame and read by the passes. use() copies it into a program only on
// switching to it, so it must be complete before the first draw_mesh().
struct WorldRenderer::Scene {
    WorldView view;
    glm::mat4 view_projection{1.0F};
    WorldLight light;
    std::vector<glm::vec3> lamps;  // the nearest ones, at night
    glm::vec3 head_position{0.0F};
    glm::vec3 head_direction{0.0F, 0.0F, 1.0F};
    // Stays the identity while shadows is 0; the shaders then give full sun without reading it.
    glm::mat4 sun_matrix{1.0F};
    float shadows = 0.0F;  // how strongly the sun's shadows show
};

namespace {

// Must not exceed max_lamps in the shared shader source, which sizes the u_lamps array that use()
// fills.
constexpr int max_lamps = 16;
constexpr int rain_streaks = 260;
// upload() rests its stride and offsets on this layout: 3 + 3 + 4 floats, 40 bytes a vertex.
constexpr int floats_per_vertex = 10;  // position, normal, colour
constexpr float step_length = 0.45F;   // metres a person walks between one pose and the next
constexpr GLint shadow_unit = 1;       // the texture unit the sun's shadow map is bound to
constexpr float shade_depth = 0.6F;    // how much of the sun a shadow takes

// The order the still batches are drawn in: what covers most of the view last, so that what
// stands in front of it has already filled its pixels.
constexpr std::array<Surface, meshes::surface_count> still_order{Surface::solid,  Surface::building, Surface::glow,
                                                                 Surface::road,   Surface::landmark, Surface::ground,
                                                                 Surface::water};

// Turns 8-bit channels into 0 to 1, so 128 becomes about 0.5. The packed alpha is dropped and the
// result is opaque.
engine::Color colour_of(ImU32 packed) {
    auto channel = [packed](unsigned shift) { return static_cast<float>((packed >> shift) & 0xFFU) / 255.0F; };
    return {channel(IM_COL32_R_SHIFT), channel(IM_COL32_G_SHIFT), channel(IM_COL32_B_SHIFT), 1.0F};
}

// Instances that agree in all of these share one uploaded shape, wherever they stand. Anything
// else that comes to shape a moving mesh has to join the key, or the first shape uploaded would
// serve for both.
std::string moving_key(const Instance& instance, const engine::Color& color, int stride) {
    return fmt::format("{}|{}|{}|{}|{}|{}|{}|{}", instance.mesh, instance.size.x, instance.size.y, instance.size.z,
                       color.r, color.g, color.b, stride);
}

bool is_person(const Instance& instance) { return instance.mesh == "figure" || instance.mesh == "passenger"; }

// A linker may drop uniforms that a surface's shader does not use, and their location is then -1.
void set_vec3(GLint at, const glm::vec3& v) {
    if (at >= 0) {
        glUniform3f(at, v.x, v.y, v.z);
    }
}

}  // namespace

// load() does all that can fail, so the caller gets either a finished renderer or the reason as
// text. The private constructor rules out std::make_unique.
std::variant<std::unique_ptr<WorldRenderer>, std::string> WorldRenderer::create(bool gles) {
    std::unique_ptr<WorldRenderer> r(new WorldRenderer());
    if (std::string error = r->load(gles); !error.empty()) {
        return error;
    }
    return r;
}

WorldRenderer::~WorldRenderer() = default;

// Returns an empty string on success, else the reason for the first program that fails. Locations
// are looked up once, as they hold for as long as a program stays linked.
std::string WorldRenderer::load(bool gles) {
    for (std::size_t s = 0; s < meshes::surface_count; ++s) {
        auto made = gl::link_program(world_vertex_shader(), world_fragment_shader(static_cast<Surface>(s)), gles);
        if (const std::string* why = std::get_if<std::string>(&made)) {
            return fmt::format("the world's {} program: {}", meshes::surface_names[s], *why);
        }
        programs_[s] = std::move(std::get<gl::Program>(made));
        const GLuint p = programs_[s].get();
        Uniforms& u = uniforms_[s];
        u.view_projection = glGetUniformLocation(p, "u_view_projection");
        u.model = glGetUniformLocation(p, "u_model");
        u.eye = glGetUniformLocation(p, "u_eye");
        u.to_sun = glGetUniformLocation(p, "u_to_sun");
        u.sun = glGetUniformLocation(p, "u_sun");
        u.ambient = glGetUniformLocation(p, "u_ambient");
        u.horizon = glGetUniformLocation(p, "u_horizon");
        u.fog = glGetUniformLocation(p, "u_fog");
        u.night = glGetUniformLocation(p, "u_night");
        u.rain = glGetUniformLocation(p, "u_rain");
        u.lamp_count = glGetUniformLocation(p, "u_lamp_count");
        u.lamps = glGetUniformLocation(p, "u_lamps");
        u.head_position = glGetUniformLocation(p, "u_head_position");
        u.head_direction = glGetUniformLocation(p, "u_head_direction");
        u.shadow = glGetUniformLocation(p, "u_shadow");
        u.sun_matrix = glGetUniformLocation(p, "u_sun_matrix");
        u.shadows = glGetUniformLocation(p, "u_shadows");
        // glUniform1i writes to the bound program, which keeps the value, so use() need not send
        // the sampler's unit again.
        glUseProgram(p);
        glUniform1i(u.shadow, shadow_unit);
    }
    glUseProgram(0);
    // The world's vertex shader serves here too: given the sun's matrix as u_view_projection, it
    // places the world as the sun sees it.
    auto shadow = gl::link_program(world_vertex_shader(), shadow_fragment_shader(), gles);
    if (const std::string* why = std::get_if<std::string>(&shadow)) {
        return fmt::format("the sun's shadow program: {}", *why);
    }
    shadow_program_ = std::move(std::get<gl::Program>(shadow));
    shadow_view_projection_ = glGetUniformLocation(shadow_program_.get(), "u_view_projection");
    shadow_model_ = glGetUniformLocation(shadow_program_.get(), "u_model");
    // Without a map the world is drawn without shadows, as well as it can be.
    if (auto map = ShadowMap::create(); std::holds_alternative<ShadowMap>(map)) {
        shadow_map_.emplace(std::move(std::get<ShadowMap>(map)));
    }
    auto sky = gl::link_program(sky_vertex_shader(), sky_fragment_shader(), gles);
    if (const std::string* why = std::get_if<std::string>(&sky)) {
        return fmt::format("the sky's program: {}", *why);
    }
    sky_ = std::move(std::get<gl::Program>(sky));
    sky_inverse_ = glGetUniformLocation(sky_.get(), "u_inverse_view_projection");
    sky_horizon_ = glGetUniformLocation(sky_.get(), "u_horizon");
    sky_zenith_ = glGetUniformLocation(sky_.get(), "u_zenith");
    sky_to_sun_ = glGetUniformLocation(sky_.get(), "u_to_sun");
    sky_sun_ = glGetUniformLocation(sky_.get(), "u_sun");
    auto streaks = gl::link_program(streak_vertex_shader(), streak_fragment_shader(), gles);
    if (const std::string* why = std::get_if<std::string>(&streaks)) {
        return fmt::format("the rain's program: {}", *why);
    }
    streaks_ = std::move(std::get<gl::Program>(streaks));
    streak_color_ = glGetUniformLocation(streaks_.get(), "u_color");
    GLuint names[2] = {0, 0};
    glGenVertexArrays(2, names);
    empty_array_ = gl::VertexArray(names[0]);
    streak_array_ = gl::VertexArray(names[1]);
    // Writes over names[0], which empty_array_ has already taken.
    glGenBuffers(1, names);
    streak_buffer_ = gl::Buffer(names[0]);
    // The array records the buffer bound when glVertexAttribPointer is called, so draw_rain() can
    // refill that buffer each frame without describing it again.
    glBindVertexArray(streak_array_.get());
    glBindBuffer(GL_ARRAY_BUFFER, streak_buffer_.get());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return {};
}

// Interleaves each mesh into one vertex buffer with a vertex array of its own. Positions, normals
// and colours are read by the same index, so the three must be equally long. Empty meshes are left
// out, so the result can be shorter than the set.
WorldRenderer::GpuMeshes WorldRenderer::upload(const meshes::MeshSet& set) {
    GpuMeshes out;
    for (const meshes::Mesh& mesh : set) {
        if (mesh.empty()) {
            continue;
        }
        std::vector<float> data;
        data.reserve(mesh.vertex_count() * floats_per_vertex);
        for (std::size_t i = 0; i < mesh.vertex_count(); ++i) {
            const glm::vec3& p = mesh.positions[i];
            const glm::vec3& n = mesh.normals[i];
            const glm::vec4& c = mesh.colors[i];
            data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.x, c.y, c.z, c.w});
        }
        GpuMesh& gpu = out.emplace_back();
        gpu.surface = mesh.surface;
        gpu.count = static_cast<int>(mesh.indices.size());
        GLuint names[2] = {0, 0};
        glGenVertexArrays(1, names);
        gpu.vertex_array = gl::VertexArray(names[0]);
        glGenBuffers(2, names);
        gpu.vertices = gl::Buffer(names[0]);
        gpu.indices = gl::Buffer(names[1]);
        glBindVertexArray(gpu.vertex_array.get());
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
        // The element buffer binding is part of the bound vertex array: it must be made while the
        // array is bound and left in place until the array is unbound. A draw then needs only the
        // array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.get());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        constexpr GLsizei stride = floats_per_vertex * sizeof(float);
        // GL takes an offset into the bound buffer as a pointer.
        const auto at = [](std::size_t floats) { return reinterpret_cast<const void*>(floats * sizeof(float)); };  // NOLINT
        // Normals start 3 floats in, at byte 12, and colours 6 floats in, at byte 24.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(3));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(6));
        glBindVertexArray(0);
    }
    return out;
}

// Looks the shape up by its key and uploads it on first use. A std::map does not move its
// elements, so the reference stays good while others are added; draw() relies on this when it
// collects pointers for the shadow pass.
const WorldRenderer::GpuMeshes& WorldRenderer::moving_mesh(const Instance& instance, const engine::Color& color,
                                                           int stride) {
    const std::string key = moving_key(instance, color, stride);
    auto found = moving_.find(key);
    if (found == moving_.end()) {
        // The copy carries the colour draw() chose, which for a bus is its paint and not the
        // instance's own colour.
        Instance shaped = instance;
        shaped.color = color;
        found = moving_
                    .emplace(key, upload(is_person(instance) ? meshes::person_pose_mesh(instance.size, color,
                                                                                        static_cast<float>(stride))
                                                             : meshes::look_mesh(shaped)))
                    .first;
    }
    return found->second;
}

int WorldRenderer::stride_of(const Instance& person, const std::string& key) {
    const glm::vec3 at{person.world_matrix[3]};
    auto [walk, fresh] = walks_.try_emplace(key, Walk{at, 0.0F, frame_});
    Walk& w = walk->second;
    const float moved = glm::length(glm::vec2{at.x - w.at.x, at.z - w.at.z});
    // Only someone also seen in the frame before, who moved more than a millimetre and less than
    // two metres, is walking; a longer jump is a change of place. The position is stored either
    // way, so the next step is measured from here.
    const bool walking = !fresh && w.frame + 1 >= frame_ && moved > 1e-3F && moved < 2.0F;
    // Standing keeps the sum, so a later walk goes on from the same point of the cycle.
    w.walked += walking ? moved : 0.0F;
    w.at = at;
    w.frame = frame_;
    if (!walking) {
        return 0;
    }
    // Left leg ahead, both together, right leg ahead, together again.
    switch (static_cast<int>(w.walked / step_length) % 4) {
        case 0: return -1;
        case 2: return 1;
        default: return 0;
    }
}

// Binds a surface's program and loads the scene into it, all but the model matrix, which
// draw_mesh() sets. If the program is already in use nothing is sent, so a scene changed in
// between would not reach it.
void WorldRenderer::use(Surface surface, const Scene& scene) {
    const auto s = static_cast<std::size_t>(surface);
    if (in_use_ == static_cast<int>(s)) {
        return;
    }
    in_use_ = static_cast<int>(s);
    glUseProgram(programs_[s].get());
    const Uniforms& u = uniforms_[s];
    const WorldLight& light = scene.light;
    glUniformMatrix4fv(u.view_projection, 1, GL_FALSE, glm::value_ptr(scene.view_projection));
    set_vec3(u.eye, scene.view.eye);
    set_vec3(u.to_sun, light.to_sun);
    set_vec3(u.sun, light.sun);
    set_vec3(u.ambient, light.ambient);
    set_vec3(u.horizon, light.horizon);
    // The shader multiplies distance by this: a visibility of 550 gives about 0.0018. The floor of
    // 1 prevents a division by zero.
    glUniform1f(u.fog, 1.0F / std::max(light.visibility, 1.0F));
    glUniform1f(u.night, light.night);
    glUniform1f(u.rain, light.rain);
    glUniform1i(u.lamp_count, static_cast<GLint>(scene.lamps.size()));
    // An empty vector has no front(). With a count of 0 the shader's loop never reads the array,
    // so lamps left from an earlier frame do not show.
    if (!scene.lamps.empty() && u.lamps >= 0) {
        glUniform3fv(u.lamps, static_cast<GLsizei>(scene.lamps.size()), glm::value_ptr(scene.lamps.front()));
    }
    set_vec3(u.head_position, scene.head_position);
    set_vec3(u.head_direction, scene.head_direction);
    glUniformMatrix4fv(u.sun_matrix, 1, GL_FALSE, glm::value_ptr(scene.sun_matrix));
    glUniform1f(u.shadows, scene.shadows);
}

// Uses shadow_map_ unchecked: draw() calls this only when scene.shadows is above 0, which needs a
// map. These draws count in the stats as well, so a mesh that casts a shadow is counted twice a
// frame.
void WorldRenderer::draw_shadows(const std::vector<std::pair<const GpuMeshes*, glm::mat4>>& casters,
                                 const Scene& scene) {
    shadow_map_->begin();
    glUseProgram(shadow_program_.get());
    in_use_ = -1;
    glUniformMatrix4fv(shadow_view_projection_, 1, GL_FALSE, glm::value_ptr(scene.sun_matrix));
    for (const auto& [meshes_of, model] : casters) {
        glUniformMatrix4fv(shadow_model_, 1, GL_FALSE, glm::value_ptr(model));
        for (const GpuMesh& mesh : *meshes_of) {
            // The ground, the road and what shines take shadows; they cast none worth a draw.
            if (mesh.surface != Surface::solid && mesh.surface != Surface::building && mesh.surface != Surface::landmark) {
                continue;
            }
            glBindVertexArray(mesh.vertex_array.get());
            glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
            ++stats_.draws;
            stats_.triangles += static_cast<std::size_t>(mesh.count / 3);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void WorldRenderer::draw_mesh(const GpuMesh& mesh, const glm::mat4& model, const Scene& scene) {
    // Has to come first, since glUniformMatrix4fv writes to whichever program is bound.
    use(mesh.surface, scene);
    glUniformMatrix4fv(uniforms_[static_cast<std::size_t>(mesh.surface)].model, 1, GL_FALSE, glm::value_ptr(model));
    glBindVertexArray(mesh.vertex_array.get());
    glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    ++stats_.draws;
    stats_.triangles += static_cast<std::size_t>(mesh.count / 3);
}

// Sends the inverse of the camera's matrix, from which the shader turns each pixel back into a ray
// through the world.
void WorldRenderer::draw_sky(const Scene& scene) {
    glUseProgram(sky_.get());
    in_use_ = -1;
    const glm::mat4 inverse = glm::inverse(scene.view_projection);
    glUniformMatrix4fv(sky_inverse_, 1, GL_FALSE, glm::value_ptr(inverse));
    set_vec3(sky_horizon_, scene.light.horizon);
    set_vec3(sky_zenith_, scene.light.zenith);
    set_vec3(sky_to_sun_, scene.light.to_sun);
    // The sun's disc and glow fade with the night and are gone at a night of 1.
    set_vec3(sky_sun_, scene.light.sun * (1.0F - scene.light.night));
    // Only where nothing nearer was drawn: the far plane passes where the depth is still clear.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // The corners come from gl_VertexID, but core desktop GL still wants a vertex array bound for
    // a draw.
    glBindVertexArray(empty_array_.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    ++stats_.draws;
    ++stats_.triangles;
}

// Builds the streaks directly in clip space, two points each, so the camera has no part in where
// they fall. Half rain draws 130 of them.
void WorldRenderer::draw_rain(const engine::render::RenderFrame& frame) {
    const float rain = std::clamp(frame.weather.rain, 0.0F, 1.0F);
    if (rain <= 0.0F) {
        return;
    }
    // Streaks falling across the view, each placed by its number and the frame alone.
    const int count = static_cast<int>(std::lround(static_cast<float>(rain_streaks) * rain));
    // Thirty frames make two whole falls, so the step from frame 29 back to 0 does not show: the
    // doubled value would have reached 2, whose fraction is 0 again.
    const float fall = static_cast<float>(frame.frame % 30) / 30.0F;
    std::vector<float> lines;
    lines.reserve(static_cast<std::size_t>(count) * 4U);
    for (int i = 0; i < count; ++i) {
        const auto n = static_cast<std::uint32_t>(i);
        // Even numbers place x and odd ones y, so the two differ. A scatter from 0 to 1 spreads x
        // from -1.1 to 1.1, a little past both edges.
        const float x = engine::render::scatter(n * 2U) * 2.2F - 1.1F;
        // Runs from 1 at the top to -1.2, below the bottom edge. A scatter of 0.5 with a fall of
        // 0.25 sums to 1.0, whose fraction is 0, so that streak is back at the top.
        const float y = 1.0F - std::fmod(engine::render::scatter(n * 2U + 1U) + fall * 2.0F, 1.0F) * 2.2F;
        lines.insert(lines.end(), {x, y, x - 0.012F, y - 0.07F});
    }
    glUseProgram(streaks_.get());
    in_use_ = -1;
    glUniform4f(streak_color_, 0.8F, 0.85F, 0.92F, 0.45F);
    glBindVertexArray(streak_array_.get());
    glBindBuffer(GL_ARRAY_BUFFER, streak_buffer_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lines.size() * sizeof(float)), lines.data(), GL_STREAM_DRAW);
    // The streaks go over the whole picture, whatever depth is stored under them.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_LINES, 0, count * 2);
    glDisable(GL_BLEND);
    ++stats_.draws;
}

// The stats are cleared before the checks, so a refused frame reports nothing drawn. A size of
// zero or less is refused too, which keeps the aspect ratio from dividing by zero. frame_ does not
// advance then, so strides carry on at the next frame that is drawn.
bool WorldRenderer::draw(const engine::render::RenderFrame& frame, int width, int height) {
    stats_ = {};
    const std::optional<engine::render::CameraView> camera = viewing_camera(frame);
    if (!camera || width <= 0 || height <= 0) {
        return false;
    }
    Scene scene;
    scene.view = world_view(*camera, static_cast<float>(width) / static_cast<float>(height));
    scene.view_projection = scene.view.projection * scene.view.view;
    scene.light = world_light(frame, scene.view.far_clip);

    // Places and city are uploaded apart, so a change in one leaves the other's buffers as they
    // are.
    if (const meshes::StillWorld::Changed changed = kept_.update(frame); changed.places || changed.city) {
        if (changed.places) {
            still_ = upload(kept_.places());
        }
        if (changed.city) {
            city_ = upload(kept_.city().meshes);
        }
    }
    // By day the list stays empty. At night the scene's own list is cut to the nearest 16: of 500
    // lamps, partial_sort puts those in front and leaves the other 484 unordered.
    if (scene.light.night > 0.0F) {
        scene.lamps = kept_.city().lamps;
        const glm::vec3 eye = scene.view.eye;
        const auto nearer = [&](const glm::vec3& a, const glm::vec3& b) {
            return glm::dot(a - eye, a - eye) < glm::dot(b - eye, b - eye);
        };
        const std::size_t keep = std::min<std::size_t>(scene.lamps.size(), max_lamps);
        std::partial_sort(scene.lamps.begin(), scene.lamps.begin() + static_cast<std::ptrdiff_t>(keep),
                          scene.lamps.end(), nearer);
        scene.lamps.resize(keep);
    }

    // The moving things, nearest first; the bus in the paint of its body.
    ++frame_;
    struct Placed {
        const Instance* instance;
        engine::Color color;
        // The squared distance: it serves only for sorting, so no root is needed.
        float distance;
        int stride;
    };
    std::vector<Placed> moving;
    std::map<std::string_view, int> seen;  // how many people of each path so far
    const std::span<const Instance> items(frame.instances);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Instance& item = items[i];
        if (!meshes::moves(item)) {
            continue;
        }
        engine::Color color = item.color;
        if (item.mesh == "bus") {
            const BusLook bus = bus_look(items.subspan(i, count_below(items, i) + 1));
            color = colour_of(bus.paint);
            const glm::vec3 at{item.world_matrix[3]};
            // The third column is the way the bus faces; the tiny height keeps a zero column from
            // being normalised to NaN.
            const glm::vec3 ahead = glm::normalize(glm::vec3(item.world_matrix[2]) + glm::vec3{0.0F, 1e-6F, 0.0F});
            scene.head_position = at + ahead * (item.size.z * 0.5F) + glm::vec3{0.0F, 0.6F, 0.0F};
            // The beam dips 0.06 for each metre ahead, so from 0.6 up it reaches the height of the
            // bus's origin about 10 metres on.
            scene.head_direction = glm::normalize(ahead - glm::vec3{0.0F, 0.06F, 0.0F});
        }
        const glm::vec3 at{item.world_matrix[3]};
        // People who share a path are numbered as they come, path#0, path#1 and so on. Each keeps
        // their own stride only while that order holds from frame to frame.
        const int stride = is_person(item) ? stride_of(item, fmt::format("{}#{}", item.path, seen[item.path]++)) : 0;
        moving.push_back({&item, color, glm::dot(at - scene.view.eye, at - scene.view.eye), stride});
    }
    std::sort(moving.begin(), moving.end(), [](const Placed& a, const Placed& b) { return a.distance < b.distance; });

    // Set outright, as other drawing on this context may have left different state. A scissor, for
    // one, would also cut the depth clear short.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    // The moon and a storm's hidden sun cast none. The desert's bright sky fills a shade: it keeps
    // some of the sun's light, so the road and what is drawn over it stay apart.
    scene.shadows = shadow_map_ ? shade_depth * (1.0F - scene.light.night) * (1.0F - scene.light.rain) : 0.0F;
    // Full night or full rain brings shadows to 0 and skips the whole pass. Half rain by day
    // leaves 0.3.
    if (scene.shadows > 0.0F) {
        scene.sun_matrix = sun_matrix(scene.view, scene.light.to_sun, ShadowMap::size);
        std::vector<std::pair<const GpuMeshes*, glm::mat4>> casters;
        casters.reserve(moving.size() + 2);
        for (const Placed& p : moving) {
            casters.emplace_back(&moving_mesh(*p.instance, p.color, p.stride), meshes::ground_placement(*p.instance));
        }
        casters.emplace_back(&still_, glm::mat4(1.0F));
        casters.emplace_back(&city_, glm::mat4(1.0F));
        draw_shadows(casters, scene);
        // Bound only once the map is no longer drawn into, since GL leaves reading a texture while
        // rendering to it undefined. Unit 0 is made active again for later texture calls.
        glActiveTexture(GL_TEXTURE0 + shadow_unit);
        glBindTexture(GL_TEXTURE_2D, shadow_map_->texture());
        glActiveTexture(GL_TEXTURE0);
    }
    glViewport(0, 0, width, height);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The eye's space turns the engine's left-handed world round: outward faces come out clockwise.
    glFrontFace(GL_CW);
    // Only the depth is cleared. Pixels that no mesh covers keep a depth of 1, and the sky then
    // gives them their colour.
    glClearDepthf(1.0F);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Makes the first use() of each frame send the new scene, even to the program used last.
    in_use_ = -1;
    for (const Placed& p : moving) {
        const glm::mat4 model = meshes::ground_placement(*p.instance);
        for (const GpuMesh& mesh : moving_mesh(*p.instance, p.color, p.stride)) {
            draw_mesh(mesh, model, scene);
        }
    }
    // Going by surface first and batch second lets both batches share one switch of program.
    for (const Surface surface : still_order) {
        for (const GpuMeshes* batch : {&still_, &city_}) {
            for (const GpuMesh& mesh : *batch) {
                if (mesh.surface == surface) {
                    draw_mesh(mesh, glm::mat4(1.0F), scene);
                }
            }
        }
    }
    // The sky's triangle runs anticlockwise, which counts as a back face under GL_CW, so culling
    // would remove it.
    glDisable(GL_CULL_FACE);
    draw_sky(scene);
    draw_rain(frame);
    // Needed even after draw_rain(), which returns before touching the depth test when it is dry.
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
    if (scene.shadows > 0.0F) {
        glActiveTexture(GL_TEXTURE0 + shadow_unit);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
    }
    in_use_ = -1;
    // Those gone a while are forgotten.
    std::erase_if(walks_, [this](const auto& walk) { return walk.second.frame + 120 < frame_; });
    return true;
}

}  // namespace app::window::render3d
