/*
 * Measures labels by counting characters, describes rectangles to the registry and runs the
 * actions behind a click. For a height, `preferred_height` takes a width from the object or its
 * parents, turns it into characters per line, and adds up the lines of each paragraph.
 */
#include "engine/components/layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <sstream>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

namespace {

float wrap_width(const SceneObject& object) {
    for (const SceneObject* o = &object; o != nullptr; o = o->parent()) {
        if (const auto* rect = o->get_component<RectTransform>()) {
            return rect->size.x;
        }
    }
    return 0.0F;  // nowhere to wrap at: each paragraph stays one line
}

// Greedy wrapping between words; a word longer than a line takes lines of its own.
std::size_t wrapped_lines(const std::string& paragraph, std::size_t per_line) {
    std::istringstream words(paragraph);
    std::string word;
    std::size_t lines = 1;
    std::size_t used = 0;
    while (words >> word) {
        // The extra 1 is the space before a word that is not first on its line.
        const std::size_t needed = used == 0 ? word.size() : used + 1 + word.size();
        if (needed <= per_line) {
            used = needed;
            continue;
        }
        if (used != 0) {
            ++lines;
        }
        // With 10 per line, 25 characters on an empty line add 2 lines and leave 5 used. Taking 1
        // off first makes 20 characters add 1 line and leave it full at 10, not open a third.
        lines += (word.size() - 1) / per_line;
        used = (word.size() - 1) % per_line + 1;
    }
    return lines;
}

}  // namespace

float preferred_height(const Text& text) {
    const auto* layout = text.object().get_component<TextLayout>();
    const float width = wrap_width(text.object());
    const auto per_line = static_cast<std::size_t>(std::floor(width / TextLayout::glyph_width));
    // A width under one glyph gives 0 per line and so turns wrapping off.
    const bool wraps = layout != nullptr && layout->word_wrap && per_line > 0;
    std::istringstream paragraphs(text.text());
    std::string paragraph;
    std::size_t lines = 0;
    while (std::getline(paragraphs, paragraph)) {
        lines += wraps ? wrapped_lines(paragraph, per_line) : 1;
    }
    // Empty text yields no paragraph, yet is given one line, 24 units.
    return static_cast<float>(std::max<std::size_t>(lines, 1)) * TextLayout::line_height;
}

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    t.field("size", &RectTransform::size)
        .about("its width and height, or what it adds to the span between its anchors", "reference pixels")
        .field("anchor_min", &RectTransform::anchor_min)
        .about("the top left anchor, as fractions of the parent's width and height (0,0: its top left)")
        .field("anchor_max", &RectTransform::anchor_max)
        .about("the bottom right anchor, as fractions of the parent's width and height (1,1: its bottom right)")
        .field("pivot", &RectTransform::pivot)
        .about("the point of the rectangle that `position` places, as fractions of its own size")
        .field("position", &RectTransform::position)
        .about("where its pivot stands from the anchors' point, x right and y down", "reference pixels");
}

void PointerClickRelay::describe(TypeBuilder<PointerClickRelay>& t) {
    t.property<std::int32_t>("entries",
                             [](const PointerClickRelay& r) { return static_cast<std::int32_t>(r.entries.size()); })
        .about("how many actions a click runs");
}

bool PointerClickRelay::click() {
    if (!active_and_enabled()) {
        return false;
    }
    world().log().emit("pointer_click", Json{{"obj", object().path()}});
    const auto copy = entries;  // an entry may change the list
    for (const auto& entry : copy) {
        // Calling an empty `std::function` would throw and keep the later entries from running.
        if (entry) {
            entry();
        }
    }
    return true;
}

}  // namespace engine
