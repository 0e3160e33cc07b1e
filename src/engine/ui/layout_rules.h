#pragma once
// The rules a phone game's screens keep, checked on the scene data before anything plays: every
// control at least 48 reference pixels each way, inside the safe area of a 16:9 screen, of 19.5:9
// and 20:9 phones with 110-pixel camera cut-outs at the sides, and of a 4:3 tablet; no two
// controls of one screen overlapping; every text fitting its box, in English and in each language
// of strings.json, measured with the game's fonts.
//
// A screen is what a player sees at once: the panel a control stands in below its canvas root, or
// the nearest dialog above it (an object that is no control and whose Image stops taps: a
// backdrop). Sibling controls of which the data hides at least one itself are ones code shows one
// at a time (a banner's on and off, the skip button of each cut-scene), and may share their place.

namespace engine::scene_data {
class Errors;
class Library;
}  // namespace engine::scene_data

namespace engine::text {
class FontSet;
}

namespace engine::ui {

inline constexpr float min_control_size = 48.0F;  // reference pixels, each way

// `fonts` null: texts are not measured (the caller says why once).
void check_layout(const scene_data::Library& library, scene_data::Errors& errors, const text::FontSet* fonts);

// The check with the game's fonts, opened once; a font that cannot be opened is one error.
void check_layout(const scene_data::Library& library, scene_data::Errors& errors);

}  // namespace engine::ui
