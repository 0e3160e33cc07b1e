#include <cstddef>
#include <variant>

#include "engine/render/render_frame.h"

namespace engine::render {

namespace {

template <class Face>
std::optional<UiHit> face_hit(const Face& face, float x, float y) {
    if (!face.rect.contains(x, y) || (face.clip && !face.clip->contains(x, y))) {
        return std::nullopt;
    }
    if (face.control.empty() && !face.blocks_taps) {
        return std::nullopt;
    }
    return UiHit{face.path, face.control};
}

}  // namespace

std::optional<UiHit> hit_at(const RenderFrame& frame, float x, float y) {
    // Topmost first: the list is in drawing order. (An index, as clang's checks cannot read the
    // standard library's reversed views.)
    for (std::size_t i = frame.ui.size(); i-- > 0;) {
        const UiItem& item = frame.ui[i];
        std::optional<UiHit> hit;
        if (const auto* quad = std::get_if<UiQuad>(&item)) {
            hit = face_hit(*quad, x, y);
        } else if (const auto* slice = std::get_if<UiNineSlice>(&item)) {
            hit = face_hit(*slice, x, y);
        }
        if (hit) {
            return hit;
        }
    }
    return std::nullopt;
}

}  // namespace engine::render
