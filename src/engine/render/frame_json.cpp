/*
 * Turns a RenderFrame into a Json tree, then into text. frame_to_json fills the tree through one
 * small helper for each kind of record, with list_json running a helper over each vector, and
 * shortens the floats as its last step. frame_json_text builds that tree itself and lays it out by
 * hand. The helpers share no state and only read the frame.
 */
#include "engine/render/frame_json.h"

#include <cmath>
#include <type_traits>
#include <vector>

namespace engine::render {

namespace {

// Calls `one` once for each item, in the vector's order. Starting from Json::array() matters for
// an empty vector: a default Json is null, so the list would be written as null instead of [].
template <class T, class F>
Json list_json(const std::vector<T>& items, F&& one) {
    Json list = Json::array();
    for (const auto& item : items) {
        list.push_back(one(item));
    }
    return list;
}

Json color_json(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }

Json vec_json(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }

// glm indexes a matrix by column first, so each inner array is one column. A move by (5, 0, 2)
// therefore shows up in the fourth array, as [5, 0, 2, 1].
Json matrix_json(const glm::mat4& m) {
    Json columns = Json::array();
    for (int c = 0; c < 4; ++c) {
        columns.push_back(Json::array({m[c][0], m[c][1], m[c][2], m[c][3]}));
    }
    return columns;
}

Json viewport_json(const Viewport& v) { return Json{{"width", v.width}, {"height", v.height}}; }

Json rect_json(const UiRect& r) { return Json{{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}}; }

// No rectangle is written as null, so the key stays in the record and a missing clip can be told
// from one of zero size.
Json optional_rect_json(const std::optional<UiRect>& r) { return r ? rect_json(*r) : Json(nullptr); }

// The test is on the optional, not on the number: a value of 0 is written as 0, and only an absent
// one as null.
Json optional_number(const std::optional<float>& v) { return v ? Json(*v) : Json(nullptr); }

Json material_json(const MaterialLook& m) {
    return Json{{"name", m.name},
                {"color", color_json(m.color)},
                {"texture", m.texture},
                {"texture_offset", Json::array({m.texture_offset.x, m.texture_offset.y})}};
}

Json optional_material_json(const std::optional<MaterialLook>& m) { return m ? material_json(*m) : Json(nullptr); }

// The projection's kind is a fixed word, the same for each camera; the numbers beside it come from
// the view.
Json camera_json(const CameraView& c) {
    return Json{{"path", c.path},
                {"draw_order", c.draw_order},
                {"main", c.main},
                {"viewport", viewport_json(c.viewport)},
                {"clear_color", color_json(c.clear_color)},
                {"projection",
                 Json{{"kind", "perspective"},
                      {"field_of_view", c.field_of_view},
                      {"near_clip", c.near_clip},
                      {"far_clip", c.far_clip},
                      {"aspect", c.aspect}}},
                {"world_matrix", matrix_json(c.world_matrix)}};
}

// The materials are nested inside the instance, so in the text they share its one line, however
// many there are.
Json instance_json(const Instance& i) {
    return Json{{"path", i.path},
                {"mesh", i.mesh},
                {"size", vec_json(i.size)},
                {"color", color_json(i.color)},
                {"label", i.label},
                {"layer", i.layer},
                {"world_matrix", matrix_json(i.world_matrix)},
                {"materials", list_json(i.materials, material_json)}};
}

Json light_json(const LightView& l) {
    return Json{{"path", l.path},
                {"color", color_json(l.color)},
                {"intensity", l.intensity},
                {"position", vec_json(l.position)},
                {"direction", vec_json(l.direction)}};
}

// Picks the record by the type the variant holds. The kind key tells a reader which one it was,
// since the sets of keys differ.
Json ui_json(const UiItem& item) {
    return std::visit(
        [](const auto& i) -> Json {
            using T = std::decay_t<decltype(i)>;
            // The branches must be `if constexpr`: the ones not taken are dropped for each type,
            // which lets a branch name fields that the other types lack.
            if constexpr (std::is_same_v<T, UiQuad>) {
                // Kept in a variable because two more keys may follow.
                Json quad{{"kind", "quad"},
                            {"path", i.path},
                            {"widget", i.widget},
                            {"rect", rect_json(i.rect)},
                            {"color", color_json(i.color)},
                            {"corner_radius", i.corner_radius},
                            {"icon", i.icon},
                            {"rotation", i.rotation},
                            {"material", optional_material_json(i.material)},
                            {"interactable", i.interactable},
                            {"value", optional_number(i.value)},
                            {"fill", optional_number(i.fill)},
                            {"control", i.control},
                            {"blocks_taps", i.blocks_taps},
                            {"clip", optional_rect_json(i.clip)},
                            {"answers_back", i.answers_back}};
                // Only on the controls a finger holds, so the dumps of every other screen read as before.
                if (!i.hold.empty()) {
                    // The two keys come and go together: held is written even when false, but only
                    // beside a hold that is not empty.
                    quad["hold"] = i.hold;
                    quad["held"] = i.held;
                }
                return quad;
            } else if constexpr (std::is_same_v<T, UiNineSlice>) {
                // A slice's material is not optional, so unlike a quad's it is never null here.
                return Json{{"kind", "nine_slice"},
                            {"path", i.path},
                            {"rect", rect_json(i.rect)},
                            {"color", color_json(i.color)},
                            {"material", material_json(i.material)},
                            {"border", i.border},
                            {"control", i.control},
                            {"blocks_taps", i.blocks_taps},
                            {"clip", optional_rect_json(i.clip)}};
            } else if constexpr (std::is_same_v<T, UiTextRun>) {
                // A text run has no control or blocks_taps key; hit_at passes over texts as well,
                // so a tap on one reaches what lies under it.
                return Json{{"kind", "text_run"},
                            {"path", i.path},
                            {"rect", rect_json(i.rect)},
                            {"text", i.text},
                            {"word_wrap", i.word_wrap},
                            {"size", i.size},
                            {"color", color_json(i.color)},
                            {"alignment", i.alignment},
                            {"bold", i.bold},
                            {"right_to_left", i.right_to_left},
                            {"clip", optional_rect_json(i.clip)}};
            } else {
                // This branch tests no type. A new alternative of UiItem with a path and a rect
                // would compile into it and be written as a clip_rect, so give it a branch of its
                // own above.
                return Json{{"kind", "clip_rect"}, {"path", i.path}, {"rect", rect_json(i.rect)}};
            }
        },
        item);
}

}  // namespace

// The time is rounded to three decimals: 1.23456 becomes 1234.56, rounds to 1235 and is written as
// 1.235. Sky and weather are written in each frame, the sky's material as null when it has none.
Json frame_to_json(const RenderFrame& frame) {
    Json out{{"frame", frame.frame},
             // Milliseconds, as the event log stamps its lines.
             {"time", std::round(frame.time * 1000.0) / 1000.0},
             {"scene", frame.scene},
             {"viewport", viewport_json(frame.viewport)},
             {"cameras", list_json(frame.cameras, camera_json)},
             {"instances", list_json(frame.instances, instance_json)},
             {"lights", list_json(frame.lights, light_json)},
             {"sky", Json{{"material", optional_material_json(frame.sky.material)}}},
             {"weather", Json{{"rain", frame.weather.rain}, {"flash", frame.weather.flash}, {"fog", frame.weather.fog}}},
             {"ui", list_json(frame.ui, ui_json)}};
    // Works in place on the finished tree, so a number added after this call would be missed.
    // Widened to a double, 0.1F would print as 0.10000000149011612.
    shorten_float_numbers(out);
    return out;
}

std::string frame_json_text(const RenderFrame& frame) {
    // With -1 dump writes no line breaks, and false leaves letters beyond ASCII unescaped. The
    // replace handler puts a replacement character for bytes that are not valid UTF-8, where the
    // default handler would throw and lose the whole dump.
    const auto compact = [](const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); };
    std::string text = "{";
    // Written before each key rather than after it: a bare line break the first time, a comma and
    // a line break from then on, so no comma trails the last key.
    const char* separator = "\n";
    // Needs a name of its own: items() refers into the tree, and before C++23 looping over the
    // call's result directly would read a destroyed temporary.
    const Json whole = frame_to_json(frame);
    for (const auto& [key, value] : whole.items()) {
        text += separator;
        separator = ",\n";
        // The key goes through Json too, which quotes and escapes it.
        text += "  " + compact(Json(key)) + ": ";
        // Objects such as the viewport stay on their key's line, and so does an empty list, as [],
        // instead of opening a bracket with nothing between.
        if (!value.is_array() || value.empty()) {
            text += compact(value);
            continue;
        }
        text += "[";
        const char* item_separator = "\n";
        // Only this outer list is split; arrays inside an entry, such as a matrix, stay on the
        // entry's line.
        for (const Json& item : value) {
            text += item_separator + std::string("    ") + compact(item);
            item_separator = ",\n";
        }
        text += "\n  ]";
    }
    return text + "\n}\n";
}

}  // namespace engine::render
