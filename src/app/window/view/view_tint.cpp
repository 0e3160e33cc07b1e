/*
 * Blends one see-through colour into packed colours, either a single one or a draw list's vertices
 * from a given index to the end.
 */
#include "app/window/view/view_tint.h"

#include <cmath>

namespace app::window {

ViewTint::ViewTint(ImU32 colour) : colour_(ImGui::ColorConvertU32ToFloat4(colour)) {}

// Each channel moves towards the tint by its alpha: 200 under a black tint at alpha 0.5 becomes
// 100. The alpha bits are copied unchanged.
ImU32 ViewTint::over(ImU32 colour) const {
    const float a = colour_.w;
    auto mix = [a](ImU32 packed, unsigned int shift, float tint) {
        const auto under = static_cast<float>((packed >> shift) & 0xFFU);
        return static_cast<ImU32>(std::lround(under * (1.0F - a) + tint * 255.0F * a)) << shift;
    };
    return mix(colour, IM_COL32_R_SHIFT, colour_.x) | mix(colour, IM_COL32_G_SHIFT, colour_.y) |
           mix(colour, IM_COL32_B_SHIFT, colour_.z) | (colour & IM_COL32_A_MASK);
}

void ViewTint::over_vertices(ImDrawList& draw, int first_vertex) const {
    for (int i = first_vertex; i < draw.VtxBuffer.Size; ++i) {
        draw.VtxBuffer[i].col = over(draw.VtxBuffer[i].col);
    }
}

}  // namespace app::window
