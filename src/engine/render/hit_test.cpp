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
    for (auto item = frame.ui.rbegin(); item != frame.ui.rend(); ++item) {
        std::optional<UiHit> hit;
        if (const auto* quad = std::get_if<UiQuad>(&*item)) {
            hit = face_hit(*quad, x, y);
        } else if (const auto* slice = std::get_if<UiNineSlice>(&*item)) {
            hit = face_hit(*slice, x, y);
        }
        if (hit) {
            return hit;
        }
    }
    return std::nullopt;
}

}  // namespace engine::render
