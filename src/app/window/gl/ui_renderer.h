#pragma once
// The UI pass: a frame's UI draw list drawn over whatever the surface holds, one program for each
// kind of quad (all compiled and linked when the renderer is made, none on first use), the quads
// batched into few draws from one vertex buffer streamed each frame, clips by scissor. It draws the
// draw list exactly as it says and reads nothing else. Needs the window's GL context current.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/window/draw/icon_atlas.h"
#include "app/window/draw/picture_atlas.h"
#include "app/window/draw/ui_batch.h"
#include "app/window/gl/gl_name.h"
#include "engine/render/render_frame.h"

namespace app::window::gl {

class UiRenderer {
public:
    // The renderer, or why there is none (a shader that does not compile or link). `gles`: the
    // context is OpenGL ES (else desktop GL 3.3 core).
    [[nodiscard]] static std::variant<std::unique_ptr<UiRenderer>, std::string> create(bool gles);
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    ~UiRenderer();

    // Uploads what changed and draws the frame's UI on a surface of `width` by `height` pixels.
    void draw(const engine::render::RenderFrame& frame, int width, int height);

    // Why text is not drawn (the fonts could not be read); empty when it is.
    [[nodiscard]] const std::string& text_error() const { return text_error_; }
    // What the last draw() sent.
    [[nodiscard]] const UiBatch& batch() const { return batch_; }

private:
    UiRenderer() = default;
    [[nodiscard]] std::string load(bool gles);
    void upload_textures();

    struct Upload {
        Texture texture;
        std::uint64_t version = 0;
        int height = 0;
    };

    // One for each kind, and the plain opaque rectangles' last.
    static constexpr std::size_t program_count = quad_kind_count + 1;
    std::array<Program, program_count> programs_;
    std::array<GLint, program_count> surface_uniforms_{};
    VertexArray vertex_array_;
    Buffer vertices_;
    Buffer indices_;
    IconAtlas icons_;
    PictureAtlas pictures_;
    std::unique_ptr<TextPlacer> text_;
    std::string text_error_;
    std::unique_ptr<UiBatcher> batcher_;
    UiBatch batch_;
    Upload icon_texture_;
    Upload picture_texture_;
    std::vector<Upload> pages_;
};

}  // namespace app::window::gl
