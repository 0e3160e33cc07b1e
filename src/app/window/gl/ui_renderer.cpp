/*
 * Turns a frame's UI draw list into GL calls. create() makes the renderer and load() fills it with
 * programs, a vertex array and its two buffers, textures and fonts, or stops at the first shader
 * that fails. Each draw() has the batcher write vertices, indices and draws into batch_, brings
 * the textures up to date with the atlases and glyph pages, streams both buffers and issues the
 * draws in the batch's order. load() and draw() must agree on program indices, attribute locations
 * and texture unit 0.
 */
#include "app/window/gl/ui_renderer.h"

#include <algorithm>
#include <cstddef>

#include <fmt/format.h>

#include "app/window/gl/gl_program.h"
#include "app/window/gl/ui_shaders.h"
#include "engine/text/font_set.h"

namespace app::window::gl {

namespace {

// The index past the last kind. kind_names follows the order of QuadKind's values, as load() uses
// one index for the name, the kind and the program.
constexpr std::size_t solid_program = quad_kind_count;
constexpr std::array<std::string_view, quad_kind_count + 1> kind_names{"rect",  "picture", "nine-slice",
                                                                       "icon",  "text",    "solid rect"};

GLenum format_of(int channels) {
    switch (channels) {
        case 1: return GL_RED;
        case 2: return GL_RG;
        default: return GL_RGBA;
    }
}

// Sized formats that pair with format_of() for byte pixels; the two switches must change together.
GLenum internal_format_of(int channels) {
    switch (channels) {
        case 1: return GL_R8;
        case 2: return GL_RG8;
        default: return GL_RGBA8;
    }
}

// (Re)loads a texture whose pixels changed: the whole image, as a grown image changes its size.
void upload(GLuint texture, int width, int height, int channels, const std::uint8_t* pixels) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal_format_of(channels)), width, height, 0,
                 format_of(channels), GL_UNSIGNED_BYTE, pixels);
    // No mipmaps are uploaded, and GL's default minifying filter wants them: without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GLuint new_texture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return id;
}

}  // namespace

// An empty string from load() means success. On an error the half-made renderer is destroyed on
// return.
std::variant<std::unique_ptr<UiRenderer>, std::string> UiRenderer::create(bool gles) {
    std::unique_ptr<UiRenderer> r(new UiRenderer());
    if (std::string error = r->load(gles); !error.empty()) {
        return error;
    }
    return r;
}

UiRenderer::~UiRenderer() = default;

std::string UiRenderer::load(bool gles) {
    // Compiled once and linked into each program below.
    auto vertex = compile(GL_VERTEX_SHADER, ui_vertex_shader(), gles);
    if (const std::string* why = std::get_if<std::string>(&vertex)) {
        return fmt::format("the UI's vertex shader does not compile: {}", *why);
    }
    for (std::size_t k = 0; k < program_count; ++k) {
        const std::string source =
            k == solid_program ? ui_solid_fragment_shader() : ui_fragment_shader(static_cast<QuadKind>(k));
        auto fragment = compile(GL_FRAGMENT_SHADER, source, gles);
        if (const std::string* why = std::get_if<std::string>(&fragment)) {
            return fmt::format("the UI's {} shader does not compile: {}", kind_names[k], *why);
        }
        auto linked = link(std::get<Shader>(vertex), std::get<Shader>(fragment));
        if (const std::string* why = std::get_if<std::string>(&linked)) {
            return fmt::format("the UI's {} program does not link: {}", kind_names[k], *why);
        }
        Program program = std::move(std::get<Program>(linked));
        surface_uniforms_[k] = glGetUniformLocation(program.get(), "u_surface");
        glUseProgram(program.get());
        // Shaders that never sample have no active u_texture, and their location is -1.
        // glUniform1i sets the program in use, hence glUseProgram first.
        if (const GLint sampler = glGetUniformLocation(program.get(), "u_texture"); sampler >= 0) {
            glUniform1i(sampler, 0);
        }
        programs_[k] = std::move(program);
    }
    glUseProgram(0);

    // The array is used twice: its first slot holds the vertex array's name, then both are
    // overwritten with the buffers' names.
    GLuint names[2] = {0, 0};
    glGenVertexArrays(1, names);
    vertex_array_ = VertexArray(names[0]);
    glGenBuffers(2, names);
    vertices_ = Buffer(names[0]);
    indices_ = Buffer(names[1]);
    // The vertex array records the index buffer's binding and, at each glVertexAttribPointer, the
    // vertex buffer bound then. So it is bound first, and draw() need not set the attributes
    // again. Locations 0 to 4 are those in the vertex shader.
    glBindVertexArray(vertex_array_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.get());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.get());
    constexpr auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };  // NOLINT
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    // Colour bytes are normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, a)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, b)));
    glBindVertexArray(0);

    icon_texture_.texture = Texture(new_texture());
    picture_texture_.texture = Texture(new_texture());
    // Unreadable fonts do not fail the renderer: text_ stays null, the reason is kept for
    // text_error(), and upload_textures() skips the glyph pages.
    try {
        text_ = std::make_unique<TextPlacer>();
    } catch (const engine::text::FontError& e) {
        text_error_ = e.what();
    }
    batcher_ = std::make_unique<UiBatcher>(icons_, pictures_, text_.get());
    return {};
}

void UiRenderer::upload_textures() {
    // Rows are tightly packed. With GL's default alignment of 4, a one-channel image 5 pixels wide
    // would be read as 8 bytes a row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const auto refresh = [](Upload& u, const AtlasImage& image) {
        // An Upload starts at version 0, so an image still at version 0 is not sent.
        if (u.version != image.version) {
            upload(u.texture.get(), image.width, image.height, image.channels, image.pixels.data());
            u.version = image.version;
        }
    };
    refresh(icon_texture_, icons_.image());
    refresh(picture_texture_, pictures_.image());
    if (text_ == nullptr) {
        return;
    }
    const auto pages = text_->pages();
    // Textures are only added, so page i keeps texture i from frame to frame.
    while (pages_.size() < pages.size()) {
        pages_.push_back(Upload{Texture(new_texture()), 0, 0});
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (pages_[i].version != pages[i].version || pages_[i].height != pages[i].height) {
            upload(pages_[i].texture.get(), pages[i].width, pages[i].height, 1, pages[i].pixels.data());
            pages_[i].version = pages[i].version;
            pages_[i].height = pages[i].height;
        }
    }
}

void UiRenderer::draw(const engine::render::RenderFrame& frame, int width, int height) {
    // Built before upload_textures(), so that anything batching adds to the atlases or pages is in
    // the textures when they are sampled. An empty batch or surface returns before any GL call,
    // with batch_ already replaced.
    batcher_->build(frame, batch_);
    if (batch_.draws.empty() || width <= 0 || height <= 0) {
        return;
    }
    upload_textures();
    glViewport(0, 0, width, height);
    // Blending is switched on and off draw by draw: an opaque draw would blend to what it writes
    // anyway, and a software rasteriser pays for reading every pixel back.
    bool blending = true;
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that an opaque surface stays opaque: half-transparent over
    // alpha 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertex_array_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.vertices.size() * sizeof(UiVertex)),
                 batch_.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.indices.size() * sizeof(std::uint32_t)),
                 batch_.indices.data(), GL_STREAM_DRAW);
    // No program has index -1, so the first draw always selects one and sets its surface size.
    int current = -1;
    for (const UiDraw& d : batch_.draws) {
        // Only rectangles have a solid variant; other opaque kinds keep their own program and just
        // go unblended.
        const std::size_t k = d.opaque && d.kind == QuadKind::rect ? solid_program : static_cast<std::size_t>(d.kind);
        // Equal means the state is wrong for this draw: blending on for an opaque one, or off for
        // one that needs it.
        if (blending == d.opaque) {
            blending = !d.opaque;
            if (blending) {
                glEnable(GL_BLEND);
            } else {
                glDisable(GL_BLEND);
            }
        }
        if (static_cast<int>(k) != current) {
            glUseProgram(programs_[k].get());
            glUniform2f(surface_uniforms_[k], static_cast<float>(width), static_cast<float>(height));
            current = static_cast<int>(k);
        }
        // Atlas textures were filled by upload_textures() above, which also made a texture for
        // each glyph page that d.page can index.
        switch (d.kind) {
            case QuadKind::rect: break;
            case QuadKind::icon: glBindTexture(GL_TEXTURE_2D, icon_texture_.texture.get()); break;
            case QuadKind::picture:
            case QuadKind::nine_slice: glBindTexture(GL_TEXTURE_2D, picture_texture_.texture.get()); break;
            case QuadKind::text: glBindTexture(GL_TEXTURE_2D, pages_[static_cast<std::size_t>(d.page)].texture.get()); break;
        }
        // A clip at y 100, 50 high, on a 720-pixel-high surface starts at GL row 720 - 100 - 50 =
        // 570.
        if (d.scissor) {
            glEnable(GL_SCISSOR_TEST);
            // GL counts rows from the bottom.
            glScissor(d.scissor->x, height - d.scissor->y - d.scissor->height, d.scissor->width, d.scissor->height);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // With an index buffer bound, the last argument is a byte offset: first index 6 becomes
        // 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.index_count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(d.first_index) * sizeof(std::uint32_t)));  // NOLINT
    }
    // The scissor test also limits glClear, so one left on would cut a later clear to the last
    // clip.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace app::window::gl
