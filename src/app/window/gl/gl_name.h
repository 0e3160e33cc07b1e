/*
 * Ties a GL object's lifetime to a C++ value, with the delete call as a template argument, so
 * different kinds of object are different types and cannot be mixed up. Deleting calls GL, so the
 * context must still be current when an owner goes.
 */
#pragma once
// A GL object's name, owned: deleted with its kind's delete call when it goes, moved not copied.

#include <utility>

#include <epoxy/gl.h>

namespace app::window::gl {

template <void (*Delete)(GLuint)>
class GlName {
public:
    GlName() = default;
    // Takes ownership: a second owner of the same id would delete it twice.
    explicit GlName(GLuint id) : id_(id) {}
    // The source is left with 0, so its destructor deletes nothing.
    GlName(GlName&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    GlName& operator=(GlName&& other) noexcept {
        // Without this test a self-move would delete the object it should keep.
        if (this != &other) {
            reset();
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;
    ~GlName() { reset(); }

    [[nodiscard]] GLuint get() const { return id_; }
    void reset() {
        if (id_ != 0) {
            Delete(id_);
            id_ = 0;
        }
    }

private:
    GLuint id_ = 0;
};

// These wrappers give the delete calls the single-id form the template takes.
inline void delete_buffer(GLuint id) { glDeleteBuffers(1, &id); }
inline void delete_vertex_array(GLuint id) { glDeleteVertexArrays(1, &id); }
inline void delete_texture(GLuint id) { glDeleteTextures(1, &id); }
inline void delete_shader(GLuint id) { glDeleteShader(id); }
inline void delete_program(GLuint id) { glDeleteProgram(id); }

using Buffer = GlName<delete_buffer>;
using VertexArray = GlName<delete_vertex_array>;
using Texture = GlName<delete_texture>;
using Shader = GlName<delete_shader>;
using Program = GlName<delete_program>;

}  // namespace app::window::gl
