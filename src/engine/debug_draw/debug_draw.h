#pragma once
// The design view's drawing primitives: a current colour, solid and wire spheres, lines. Nothing
// is drawn headless; every primitive is recorded, so that a test can count what a preview drew
// and the map renderer can turn it into a picture.

#include <stdexcept>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class World;

enum class DrawShape { solid_sphere, wire_sphere, line };

struct DrawCommand {
    DrawShape shape = DrawShape::line;
    Color color;
    Vec3 from{0.0F};  // a sphere's centre, a line's start
    Vec3 to{0.0F};    // a line's end; a sphere's centre again
    float radius = 0.0F;
};

// Thrown by a primitive given a coordinate that is not a finite number; a preview decides what
// to draw instead.
class DrawError : public std::domain_error {
public:
    using std::domain_error::domain_error;
};

class DebugDraw {
public:
    void set_color(const Color& color) { color_ = color; }
    [[nodiscard]] const Color& color() const { return color_; }

    void sphere(const Vec3& center, float radius);
    void wire_sphere(const Vec3& center, float radius);
    void line(const Vec3& from, const Vec3& to);

    [[nodiscard]] const std::vector<DrawCommand>& commands() const { return commands_; }
    [[nodiscard]] std::size_t count(DrawShape shape) const;
    void clear() { commands_.clear(); }

private:
    Color color_;
    std::vector<DrawCommand> commands_;
};

// A component that draws a preview of itself in the design view.
class DesignPreview {
public:
    DesignPreview() = default;
    DesignPreview(const DesignPreview&) = default;
    DesignPreview& operator=(const DesignPreview&) = default;
    virtual ~DesignPreview() = default;
    virtual void draw_preview(DebugDraw& draw) const = 0;
};

// Draws the previews of every live, enabled component on an object active in the hierarchy, in
// creation order, as the design view would.
void draw_previews(const World& world, DebugDraw& draw);

}  // namespace engine
