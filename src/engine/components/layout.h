#pragma once
// What the dialogs lay out with: a rectangle's size, the height a text label needs at a width, and
// a relay that hands a click on its object to whoever code added. Sizes are in canvas units; text
// is measured with one fixed glyph width and line height, which keeps every run's layout the same.

#include <functional>
#include <string>
#include <vector>

#include "engine/components/ui.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"

namespace engine {

// Where a rectangle of a screen stands within its parent's, in reference pixels measured from the
// top left, y down (z unused throughout). Its anchors are fractions of the parent's rectangle: where
// both stand at one point, `size` is its width and height; where they stand apart, the rectangle
// stretches with the parent and `size` is added to the span between them. `position` moves its
// pivot (a fraction of its own rectangle) from the anchors' point.
class RectTransform : public Component {
public:
    static constexpr const char* type_name = "RectTransform";
    static void describe(TypeBuilder<RectTransform>& t);
    Vec3 size{100.0F, 100.0F, 0.0F};
    Vec3 anchor_min{0.5F, 0.5F, 0.0F};
    Vec3 anchor_max{0.5F, 0.5F, 0.0F};
    Vec3 pivot{0.5F, 0.5F, 0.0F};
    Vec3 position{0.0F, 0.0F, 0.0F};
};

// How a label is drawn: wrapped at the width of its rectangle or on one line per paragraph, and
// clipped at its rectangle or drawn past it.
class TextLayout : public Component {
public:
    static constexpr const char* type_name = "TextLayout";
    static void describe(TypeBuilder<TextLayout>& t) {
        t.field("word_wrap", &TextLayout::word_wrap)
            .about("long lines break between words at the rectangle's width")
            .field("overflow", &TextLayout::overflow)
            .about("text past the rectangle is still drawn (off: clipped)");
    }
    bool word_wrap = false;
    bool overflow = false;

    static constexpr float glyph_width = 10.0F;  // canvas units a character takes
    static constexpr float line_height = 24.0F;
};

// The height `text` needs: its lines (at least one) times the line height. The width it wraps at
// is that of the nearest RectTransform on its object or above it; it wraps only when the object's
// TextLayout says so.
[[nodiscard]] float preferred_height(const Text& text);

// Hands a click on its object to the entries code added, in order; scene data adds none.
class PointerClickRelay : public Component {
public:
    static constexpr const char* type_name = "PointerClickRelay";
    static void describe(TypeBuilder<PointerClickRelay>& t);
    std::vector<std::function<void()>> entries;

    // Returns false, doing nothing, when the relay is hidden or disabled.
    bool click();
};

}  // namespace engine
