/*
 * Turns a vertex and a fragment source into one linked program, or a one-line message. Each source
 * goes through `gl::for_context`, is compiled and attached, and the link follows once both are in.
 * The first stage to fail ends the work, so a message tells of one failure. A GL context must be
 * current throughout.
 */
#include "app/window/render3d/gl_programs.h"

#include <array>
#include <vector>

#include <fmt/format.h>

#include "app/window/gl/ui_shaders.h"

namespace app::window::render3d {

namespace {

// The driver's word on a shader or a program, to the end of its first line.
template <auto GetLength, auto GetLog>
std::string first_line(GLuint object) {
    // GL's length counts the closing NUL and is 0 without a log; the buffer then still holds one
    // NUL, so the result is empty. A log without a newline is kept whole.
    GLint length = 0;
    GetLength(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    GetLog(object, length, nullptr, text.data());
    std::string said(text.data());
    return said.substr(0, said.find('\n'));
}

void shader_iv(GLuint s, GLenum what, GLint* out) { glGetShaderiv(s, what, out); }
void shader_log(GLuint s, GLsizei n, GLsizei* l, char* t) { glGetShaderInfoLog(s, n, l, t); }
void program_iv(GLuint p, GLenum what, GLint* out) { glGetProgramiv(p, what, out); }
void program_log(GLuint p, GLsizei n, GLsizei* l, char* t) { glGetProgramInfoLog(p, n, l, t); }

}  // namespace

std::variant<gl::Program, std::string> link_program(std::string_view vertex, std::string_view fragment, bool gles) {
    const std::array<std::pair<GLenum, std::string_view>, 2> stages{{{GL_VERTEX_SHADER, vertex},
                                                                     {GL_FRAGMENT_SHADER, fragment}}};
    std::array<gl::Shader, 2> shaders;
    gl::Program program(glCreateProgram());
    for (std::size_t i = 0; i < stages.size(); ++i) {
        shaders[i] = gl::Shader(glCreateShader(stages[i].first));
        const std::string text = gl::for_context(stages[i].second, gles);
        const char* data = text.c_str();
        // With no lengths passed, GL reads up to a NUL, which `text` has and a `string_view` need
        // not.
        glShaderSource(shaders[i].get(), 1, &data, nullptr);
        glCompileShader(shaders[i].get());
        GLint ok = GL_FALSE;
        glGetShaderiv(shaders[i].get(), GL_COMPILE_STATUS, &ok);
        if (ok != GL_TRUE) {
            return fmt::format("its {} shader does not compile: {}", i == 0 ? "vertex" : "fragment",
                               first_line<shader_iv, shader_log>(shaders[i].get()));
        }
        glAttachShader(program.get(), shaders[i].get());
    }
    glLinkProgram(program.get());
    GLint linked = GL_FALSE;
    glGetProgramiv(program.get(), GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        return fmt::format("it does not link: {}", first_line<program_iv, program_log>(program.get()));
    }
    for (const gl::Shader& shader : shaders) {
        // A shader still attached outlives its deletion until the program goes; detached, it can
        // be freed at once.
        glDetachShader(program.get(), shader.get());
    }
    return program;
}

}  // namespace app::window::render3d
