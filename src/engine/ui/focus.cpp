#include "engine/ui/focus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstddef>
#include <utility>
#include <variant>

namespace engine::ui {

namespace {

struct Point {
    float x = 0.0F;
    float y = 0.0F;
};

Point centre(const render::UiRect& r) { return {r.x + r.width * 0.5F, r.y + r.height * 0.5F}; }

// How far `to` lies from `from` going that way, with a sideways step costing twice a straight one;
// nothing when it does not lie that way at all.
std::optional<float> distance_that_way(Point from, Point to, Move move) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    float ahead = 0.0F;
    float aside = 0.0F;
    switch (move) {
        case Move::up: ahead = -dy, aside = dx; break;
        case Move::down: ahead = dy, aside = dx; break;
        case Move::left: ahead = -dx, aside = dy; break;
        case Move::right: ahead = dx, aside = dy; break;
        case Move::next:
        case Move::previous: return std::nullopt;
    }
    if (ahead <= 0.5F) {
        return std::nullopt;
    }
    return ahead + 2.0F * std::abs(aside);
}

}  // namespace

std::vector<Focusable> focusable(const render::RenderFrame& frame) {
    std::vector<Focusable> found;
    for (const auto& item : frame.ui) {
        // A control's own face: a quad, or a frame stretched from its borders.
        const auto* quad = std::get_if<render::UiQuad>(&item);
        const auto* slice = std::get_if<render::UiNineSlice>(&item);
        const std::string* path = quad != nullptr ? &quad->path : slice != nullptr ? &slice->path : nullptr;
        const std::string* control = quad != nullptr ? &quad->control : slice != nullptr ? &slice->control : nullptr;
        if (path == nullptr || control->empty() || *path != *control || (quad != nullptr && !quad->interactable)) {
            continue;
        }
        const render::UiRect& rect = quad != nullptr ? quad->rect : slice->rect;
        const bool seen =
            std::any_of(found.begin(), found.end(), [control](const Focusable& f) { return f.control == *control; });
        if (!seen && rect.width > 0.0F && rect.height > 0.0F) {
            found.push_back(Focusable{*control, rect});
        }
    }
    return found;
}

std::optional<std::string> moved_focus(const render::RenderFrame& frame, const std::string& current, Move move) {
    const std::vector<Focusable> all = focusable(frame);
    if (all.empty()) {
        return std::nullopt;
    }
    const auto at = std::find_if(all.begin(), all.end(), [&current](const Focusable& f) { return f.control == current; });
    if (at == all.end()) {
        return all.front().control;
    }
    if (move == Move::next || move == Move::previous) {
        const auto index = static_cast<std::size_t>(at - all.begin());
        const std::size_t step = move == Move::next ? 1 : all.size() - 1;
        return all[(index + step) % all.size()].control;
    }
    const Point from = centre(at->rect);
    std::optional<std::string> best;
    float best_distance = std::numeric_limits<float>::max();
    for (const Focusable& f : all) {
        if (const auto d = distance_that_way(from, centre(f.rect), move); d && *d < best_distance) {
            best_distance = *d;
            best = f.control;
        }
    }
    return best.value_or(current);
}

std::optional<std::pair<float, float>> middle_of(const render::RenderFrame& frame, const std::string& control) {
    for (const Focusable& f : focusable(frame)) {
        if (f.control == control) {
            const Point p = centre(f.rect);
            return std::pair{p.x, p.y};
        }
    }
    return std::nullopt;
}

std::optional<std::string> back_control(const render::RenderFrame& frame) {
    // The button of the screen on top: each answering button belongs to the last backdrop drawn
    // above it in the hierarchy (a panel's or a dialog's face that stops taps), and the one whose
    // backdrop was drawn last wins, ties to the one drawn last. A settings sheet's Close thus
    // answers before the menu's Exit, though the menu draws its Exit after the sheet.
    std::optional<std::string> best;
    std::pair<std::ptrdiff_t, std::size_t> best_rank{-2, 0};
    for (std::size_t i = 0; i < frame.ui.size(); ++i) {
        const auto* quad = std::get_if<render::UiQuad>(&frame.ui[i]);
        if (quad == nullptr || !quad->answers_back) {
            continue;
        }
        std::ptrdiff_t screen = -1;
        for (std::size_t j = 0; j < i; ++j) {
            const auto* backdrop = std::get_if<render::UiQuad>(&frame.ui[j]);
            if (backdrop != nullptr && backdrop->control.empty() && backdrop->blocks_taps &&
                quad->path.starts_with(backdrop->path + "/")) {
                screen = static_cast<std::ptrdiff_t>(j);
            }
        }
        if (const std::pair rank{screen, i}; rank >= best_rank) {
            best_rank = rank;
            best = quad->control;
        }
    }
    return best;
}

}  // namespace engine::ui
