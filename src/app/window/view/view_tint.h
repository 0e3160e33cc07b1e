#pragma once
// A see-through colour over the whole view, folded into what was drawn instead of laid on top.
// A rectangle over the window costs a software rasteriser a blend of every pixel; yet laying
// colour T at alpha a over what shows is, pixel by pixel, the same as drawing each primitive in
// its own colour c turned to c * (1 - a) + T * a (its alpha kept) over a ground turned the same
// way, and that is a pass over a few thousand vertices.

#include <imgui.h>

namespace app::window {

class ViewTint {
public:
    // `colour` laid over the view at its own alpha.
    explicit ViewTint(ImU32 colour);

    // What `colour` shows as under the tint; its alpha stays.
    [[nodiscard]] ImU32 over(ImU32 colour) const;
    // Tints the vertices of `draw` from `first_vertex` on.
    void over_vertices(ImDrawList& draw, int first_vertex) const;

private:
    ImVec4 colour_;
};

}  // namespace app::window
