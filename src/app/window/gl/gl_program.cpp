/*
 * Builds GL programs from shader sources, handing back either the owned object or a line of text
 * saying why it failed. Both stages are compiled before linking, and the first failure ends the
 * work. Shaders and programs are held by owners throughout, so an early return deletes what was
 * made so far. A GL context must be current.
 */
#include "app/window/gl/gl_program.h"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "app/window/gl/ui_shaders.h"

namespace app::window::gl {

namespace {

// The two kinds of object have separate queries, hence the flag.
std::string info_log(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // At least one character, so the buffer is a valid empty string even when the reported length
    // is 0.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    if (program) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    // Its first line is the one that says what is wrong.
    log.resize(std::strlen(log.c_str()));
    if (const std::size_t line_end = log.find('\n'); line_end != std::string::npos) {
        log.resize(line_end);
    }
    return log;
}

}  // namespace

std::variant<Shader, std::string> compile(GLenum stage, std::string_view source, bool gles) {
    Shader shader(glCreateShader(stage));
    const std::string text = for_context(source, gles);
    const char* data = text.c_str();
    // With no lengths given GL reads up to the terminating null, which `c_str` supplies; GL copies
    // the source, so `text` may go afterwards.
    glShaderSource(shader.get(), 1, &data, nullptr);
    glCompileShader(shader.get());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log is read into the result before `shader` goes out of scope and is deleted.
        return info_log(shader.get(), false);
    }
    return shader;
}

std::variant<Program, std::string> link(const Shader& vertex, const Shader& fragment) {
    Program program(glCreateProgram());
    glAttachShader(program.get(), vertex.get());
    glAttachShader(program.get(), fragment.get());
    glLinkProgram(program.get());
    GLint ok = GL_FALSE;
    glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        return info_log(program.get(), true);
    }
    // A deleted shader lives on while attached to a program, so detaching lets the shaders be
    // freed when their owners go.
    glDetachShader(program.get(), vertex.get());
    glDetachShader(program.get(), fragment.get());
    return program;
}

std::variant<Program, std::string> link_program(std::string_view vertex, std::string_view fragment, bool gles) {
    auto vertex_shader = compile(GL_VERTEX_SHADER, vertex, gles);
    if (const std::string* why = std::get_if<std::string>(&vertex_shader)) {
        // The prefix names the stage, since the log line alone may not tell which source it means.
        return fmt::format("its vertex shader does not compile: {}", *why);
    }
    auto fragment_shader = compile(GL_FRAGMENT_SHADER, fragment, gles);
    if (const std::string* why = std::get_if<std::string>(&fragment_shader)) {
        return fmt::format("its fragment shader does not compile: {}", *why);
    }
    auto program = link(std::get<Shader>(vertex_shader), std::get<Shader>(fragment_shader));
    if (const std::string* why = std::get_if<std::string>(&program)) {
        return fmt::format("it does not link: {}", *why);
    }
    return program;
}

}  // namespace app::window::gl
