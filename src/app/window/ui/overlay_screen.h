#pragma once
// What the overlay puts over the screens as the game's own screens (a full-screen ad, the consent
// form): items for the frame's UI draw list, drawn by the window's renderer on top of everything,
// and the controls among them with what each does. While one is up it takes every tap and key:
// nothing under it can be reached. Sizes follow the screens' rule (the window's height against the
// 1080 rows of the reference), and what stands in a corner keeps clear of the cut-outs a phone
// wider than 16:9 has at its sides.

#include <functional>
#include <string>
#include <vector>

#include "app/window/ui/ui_drawn.h"
#include "engine/core/math.h"
#include "engine/render/render_frame.h"

namespace engine {
class World;
}

namespace app::window {

// The colours the overlay's screens share, so an ad and a dialog read as one game's.
namespace overlay_palette {
inline constexpr engine::Color card{0.97F, 0.97F, 0.98F, 1.0F};
inline constexpr engine::Color ink{0.11F, 0.11F, 0.13F, 1.0F};
inline constexpr engine::Color soft_ink{0.33F, 0.35F, 0.39F, 1.0F};
inline constexpr engine::Color light{1.0F, 1.0F, 1.0F, 1.0F};
inline constexpr engine::Color accent{0.18F, 0.45F, 0.90F, 1.0F};
}  // namespace overlay_palette

// The window as the overlay lays out on it.
struct OverlayMetrics {
    float width = 0.0F;
    float height = 0.0F;
    float scale = 1.0F;   // pixels a reference pixel takes
    float margin = 0.0F;  // from a side edge to what stands in a corner, pixels
    bool right_to_left = false;

    // `reference` pixels of the 1920 by 1080 layout, in pixels of this window.
    [[nodiscard]] float px(float reference) const { return reference * scale; }
};

// For a window `width` by `height`, in the world's current language.
[[nodiscard]] OverlayMetrics overlay_metrics(const engine::World& world, float width, float height);

// A text as the current language shows it.
[[nodiscard]] std::string shown_text(const engine::World& world, const std::string& english);

class OverlayScreen {
public:
    void clear();
    // Whether anything is up; it then covers the whole window.
    [[nodiscard]] bool shown() const { return !frame_.ui.empty(); }
    // What it draws, as a frame of its own (hit tests and key focus walk it alone).
    [[nodiscard]] const engine::render::RenderFrame& frame() const { return frame_; }

    // A face that stops taps: a backdrop or a card.
    void add_face(const std::string& path, const engine::render::UiRect& rect, engine::Color colour,
                  float corner_radius);
    void add_icon(const std::string& path, const engine::render::UiRect& rect, const std::string& icon,
                  engine::Color colour);
    // A text run in the overlay's reading direction; `alignment` as the frame's (-1 at the start).
    engine::render::UiTextRun& add_text(const std::string& path, const engine::render::UiRect& rect,
                                        std::string text, float size, engine::Color colour, int alignment = 0);
    // A control named `name`: its face; a tap on it, or Enter while it has focus, runs `press`.
    void add_control(const std::string& name, const engine::render::UiRect& rect, engine::Color colour,
                     float corner_radius, std::function<void()> press, bool answers_back = false);

    // A tap at a point of the window: runs the control under it, at most one press until the next
    // draw. Whether the overlay took the tap (always while it is up).
    bool tap(float x, float y);

    void set_right_to_left(bool right_to_left) { right_to_left_ = right_to_left; }

private:
    engine::render::UiQuad& add_quad(const std::string& path, const engine::render::UiRect& rect,
                                     engine::Color colour);

    struct Control {
        std::string name;
        std::function<void()> press;
    };

    engine::render::RenderFrame frame_;
    std::vector<Control> controls_;
    bool pressed_ = false;
    bool right_to_left_ = false;
};

// A DrawnRect as the frame's rectangle, and back.
[[nodiscard]] engine::render::UiRect ui_rect(const DrawnRect& r);
[[nodiscard]] DrawnRect drawn_rect(const engine::render::UiRect& r);

}  // namespace app::window
