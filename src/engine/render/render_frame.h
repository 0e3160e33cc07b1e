#pragma once
// What one frame shows, as plain values: the cameras, the world's instances and lights, the sky
// and weather look, and the UI's draw list. It is read from the world after a step and knows no
// graphics library, so a window, a drawing or a test each draw or read the same frame.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/math.h"

namespace engine::render {

// The size of the surface the frame is drawn on, in pixels.
struct Viewport {
    int width = 1920;
    int height = 1080;
};

// A material as a renderer shows it.
struct MaterialLook {
    std::string name;
    Color color;
    std::string texture;
    glm::vec2 texture_offset{0.0F, 0.0F};
};

struct CameraView {
    std::string path;
    int draw_order = 0;  // cameras draw in hierarchy order, the first first
    bool main = false;   // the one Camera::main names
    Viewport viewport;   // the whole surface: no camera field narrows it yet
    Color clear_color{0.0F, 0.0F, 0.0F, 1.0F};  // no camera field says it yet
    float field_of_view = 60.0F;  // perspective, vertical, in degrees
    float near_clip = 0.3F;
    float far_clip = 1000.0F;
    float aspect = 1.0F;  // the viewport's width over its height
    glm::mat4 world_matrix{1.0F};
};

struct Instance {
    std::string path;
    std::string mesh;  // what it is, as its Look says (road, stop, bus, ...); empty: the data says not
    Vec3 size{1.0F, 1.0F, 1.0F};  // its Look's extent, metres
    Color color;                   // its Look's colour
    std::string label;             // the name a player reads beside it; empty: none
    int layer = 0;
    glm::mat4 world_matrix{1.0F};
    std::vector<MaterialLook> materials;
    // A road's or a row of route arrows' points, in the world: where its active children stand, in
    // their order. Empty for every other kind.
    std::vector<Vec3> points;
};

struct LightView {
    std::string path;
    Color color;
    float intensity = 1.0F;
    Vec3 position{0.0F};
    Vec3 direction{0.0F, 0.0F, 1.0F};  // where the object faces
};

struct SkyLook {
    std::optional<MaterialLook> material;  // none when the scene names no sky
};

// What the sky does in this frame: the shown Weather objects together (the hardest rain, the
// thickest fog, a flash when any flashes).
struct WeatherLook {
    float rain = 0.0F;
    bool flash = false;
    float fog = 0.0F;
};

// A rectangle on the surface, in pixels from its top left corner, y down.
struct UiRect {
    float x = 0.0F;
    float y = 0.0F;
    float width = 0.0F;
    float height = 0.0F;
    [[nodiscard]] bool contains(float px, float py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    // The part both rectangles cover; empty (0 by 0) where they do not meet.
    [[nodiscard]] UiRect intersection(const UiRect& other) const {
        const float left = std::max(x, other.x);
        const float top = std::max(y, other.y);
        const float right = std::min(x + width, other.x + other.width);
        const float bottom = std::min(y + height, other.y + other.height);
        return UiRect{left, top, std::max(right - left, 0.0F), std::max(bottom - top, 0.0F)};
    }
};

// A filled rectangle: a picture, an icon, a plain fill, or the face of a button, slider or input
// field. `control` is the path of the control a tap on it reaches (the nearest one on its object
// or above it), empty where none does.
struct UiQuad {
    std::string path;
    std::string widget;  // "Image", "Button", "Slider" or "InputField"
    UiRect rect;
    std::optional<MaterialLook> material;  // a picture's
    bool interactable = true;
    std::optional<float> value;  // a slider's
    Color color;
    float corner_radius = 0.0F;  // pixels
    std::string icon;            // an icon the renderer draws in `color`; empty: none
    float rotation = 0.0F;       // degrees clockwise about the rectangle's centre
    std::optional<float> fill;   // a slider's value as a fraction of its range
    std::string control;
    bool blocks_taps = true;
    std::optional<UiRect> clip;  // where what it draws is cut off, when an object above clips
    bool answers_back = false;   // a button that Escape or a phone's Back presses while it is shown
    std::string hold;            // a control a finger holds: "pedal" or "wheel" (turned by `rotation`); empty: none
    bool held = false;           // a finger holds it now
};

// A picture stretched from its borders: its corners keep their size, its edges stretch one way.
struct UiNineSlice {
    std::string path;
    UiRect rect;
    MaterialLook material;
    float border = 0.0F;  // pixels
    Color color;
    std::string control;
    bool blocks_taps = true;
    std::optional<UiRect> clip;
};

struct UiTextRun {
    std::string path;
    UiRect rect;  // the box its lines are laid out in
    std::string text;
    bool word_wrap = false;
    float size = 36.0F;  // pixels
    Color color;
    int alignment = 0;  // -1 at the reading direction's start, 0 centred, 1 at its end
    bool bold = false;
    bool right_to_left = false;  // the screen's reading direction: where a line starts
    std::optional<UiRect> clip;
};

// What is drawn for the object and below it is clipped to the rectangle.
struct UiClipRect {
    std::string path;
    UiRect rect;
};

using UiItem = std::variant<UiQuad, UiNineSlice, UiTextRun, UiClipRect>;

struct RenderFrame {
    std::int64_t frame = 0;
    double time = 0.0;  // simulated real time, seconds
    int scene = -1;
    Viewport viewport;
    std::vector<CameraView> cameras;
    std::vector<Instance> instances;
    std::vector<LightView> lights;
    SkyLook sky;
    WeatherLook weather;
    std::vector<UiItem> ui;  // in the order drawn, canvases by their sort order
};

// What a tap at a point of the surface (pixels) lands on: the topmost quad under it that is not
// clipped away there and either belongs to a control or stops taps. `control` is the control's path,
// empty when the quad stops the tap itself (a panel's backdrop).
struct UiHit {
    std::string path;
    std::string control;
};
[[nodiscard]] std::optional<UiHit> hit_at(const RenderFrame& frame, float x, float y);

}  // namespace engine::render
