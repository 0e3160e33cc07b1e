/*
 * Builds a small render frame of its own from quads and text runs, and remembers beside it what
 * each control does. The layout code clears the screen, sets the reading direction and adds items
 * in drawing order, with sizes taken from overlay_metrics(). A tap then goes the other way: the
 * hit test names the control on the face it found, and that name leads to the callback in
 * controls_.
 */
#include "app/window/ui/overlay_screen.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/localization.h"

namespace app::window {

namespace {

constexpr float reference_width = 1920.0F;
constexpr float reference_height = 1080.0F;
constexpr float match_height = 1.0F;  // as the game's canvases scale
// The room a phone wider than 16:9 gives its camera at each side, and a thumb's room past it.
constexpr float cut_out = 110.0F;
constexpr float edge_room = 32.0F;

}  // namespace

OverlayMetrics overlay_metrics(const engine::World& world, float width, float height) {
    OverlayMetrics m;
    m.width = width;
    m.height = height;
    // The height alone decides: a 2400 by 1080 window has scale 1, a 1280 by 720 one about 0.67.
    // It must be set before px() is used for the margin.
    m.scale = engine::Canvas::scale_rule(reference_width, reference_height, match_height, width, height);
    // The height is tested first to avoid dividing by zero, and the 0.01 keeps a rounded 16:9 size
    // from counting as wider. 2400 / 1080 is 2.22, past 1.79, so that margin is 32 + 110 = 142
    // pixels; at 1920 by 1080 it is 32.
    const bool wider_than_16_9 = height > 0.0F && width / height > reference_width / reference_height + 0.01F;
    m.margin = m.px(edge_room + (wider_than_16_9 ? cut_out : 0.0F));
    const auto* language = world.find_service<engine::ui::Localization>();
    m.right_to_left = language != nullptr && language->right_to_left();
    return m;
}

// With no Localization service in the world the English text itself is shown.
std::string shown_text(const engine::World& world, const std::string& english) {
    const auto* language = world.find_service<engine::ui::Localization>();
    return language != nullptr ? language->translate(english) : english;
}

// The reading direction is not reset here; it holds until it is set again.
void OverlayScreen::clear() {
    frame_.ui.clear();
    controls_.clear();
    pressed_ = false;
}

engine::render::UiQuad& OverlayScreen::add_quad(const std::string& path, const engine::render::UiRect& rect,
                                                engine::Color colour) {
    engine::render::UiQuad quad;
    quad.path = path;
    quad.widget = "Image";
    quad.rect = rect;
    quad.color = colour;
    return std::get<engine::render::UiQuad>(frame_.ui.emplace_back(std::move(quad)));
}

void OverlayScreen::add_face(const std::string& path, const engine::render::UiRect& rect, engine::Color colour,
                             float corner_radius) {
    add_quad(path, rect, colour).corner_radius = corner_radius;
}

void OverlayScreen::add_icon(const std::string& path, const engine::render::UiRect& rect, const std::string& icon,
                             engine::Color colour) {
    engine::render::UiQuad& quad = add_quad(path, rect, colour);
    quad.icon = icon;
    quad.blocks_taps = false;  // the face under it takes the tap
}

// The run takes the reading direction as it is now, so a later set_right_to_left() leaves it
// unchanged.
engine::render::UiTextRun& OverlayScreen::add_text(const std::string& path, const engine::render::UiRect& rect,
                                                   std::string text, float size, engine::Color colour, int alignment) {
    engine::render::UiTextRun run;
    run.path = path;
    run.rect = rect;
    run.text = std::move(text);
    run.size = size;
    run.color = colour;
    run.alignment = alignment;
    run.right_to_left = right_to_left_;
    return std::get<engine::render::UiTextRun>(frame_.ui.emplace_back(std::move(run)));
}

// The name ties the face to its callback, so it must be unique on the screen: of two controls with
// one name, a tap on either runs the first.
void OverlayScreen::add_control(const std::string& name, const engine::render::UiRect& rect, engine::Color colour,
                                float corner_radius, std::function<void()> press, bool answers_back) {
    engine::render::UiQuad& face = add_quad(name, rect, colour);
    face.widget = "Button";
    face.corner_radius = corner_radius;
    face.control = name;
    face.answers_back = answers_back;
    controls_.push_back(Control{name, std::move(press)});
}

bool OverlayScreen::tap(float x, float y) {
    if (!shown()) {
        return false;
    }
    const auto hit = engine::render::hit_at(frame_, x, y);
    // A tap on a bare card, beside everything, or after a press in the same frame does nothing,
    // yet still counts as taken, so the caller does not pass it to the screens below.
    if (!hit || hit->control.empty() || pressed_) {
        return true;
    }
    const auto control = std::find_if(controls_.begin(), controls_.end(),
                                      [&hit](const Control& c) { return c.name == hit->control; });
    if (control != controls_.end()) {
        // Set before the callback runs, so a tap made from inside it already counts as the second.
        pressed_ = true;
        control->press();
    }
    return true;
}

engine::render::UiRect ui_rect(const DrawnRect& r) { return {r.x, r.y, r.width, r.height}; }

DrawnRect drawn_rect(const engine::render::UiRect& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace app::window
