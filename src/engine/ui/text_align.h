#pragma once
// Where a Text's lines stand in their box: its alignment is by the screen's reading direction (-1
// its start, 0 centred, 1 its end), whatever the direction of the words themselves, so a name in
// Latin letters on an Arabic screen still starts at the right.

#include "engine/text/layout.h"

namespace engine::ui {

[[nodiscard]] inline text::Align screen_align(int alignment, bool right_to_left) {
    if (alignment == 0) {
        return text::Align::centre;
    }
    return (alignment < 0) != right_to_left ? text::Align::left : text::Align::right;
}

}  // namespace engine::ui
