/*
 * Turns UTF-8 text into positioned glyphs in two stages. The first decodes the text, resolves bidi
 * levels, scripts and faces for each character, and shapes each stretch where all three agree as
 * one run. The second takes a range of characters and puts the glyphs of those runs in visual
 * order without shaping again, so a paragraph can be shaped once, measured through its advances
 * and then cut into lines. Three kinds of position are in use: byte offsets into the text,
 * character indices, and glyph indices within a run; p.offsets links the first two and
 * run.characters the last two.
 */
#include "engine/text/paragraph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <stdexcept>

#include <fmt/format.h>
#include <fribidi.h>
#include <hb.h>

#include "engine/text/face.h"

namespace engine::text {

namespace {

// Far above any text a screen shows; it keeps every byte offset within HarfBuzz's and FriBidi's int.
constexpr std::size_t longest_text = std::size_t{1} << 24;

struct BufferDone {
    void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};
using Buffer = std::unique_ptr<hb_buffer_t, BufferDone>;

// These three values say nothing about which script a character is written in, so the callers
// settle it from the neighbours.
bool is_shared_script(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

// Punctuation, spaces and digits belong to no script of their own: each takes the script before it
// (the first ones, the first script after them), so "دبي (2)" stays one Arabic item.
std::vector<hb_script_t> resolve_scripts(const std::vector<std::uint32_t>& characters) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> scripts(characters.size(), HB_SCRIPT_COMMON);
    hb_script_t current = HB_SCRIPT_INVALID;
    std::size_t pending = 0;  // the leading characters that wait for the first script
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const hb_script_t own = hb_unicode_script(unicode, characters[i]);
        if (!is_shared_script(own)) {
            // The first real script also fills the characters that waited for it: in "(2) abc" the
            // four leading ones become Latin. A text with no real script stays common throughout.
            if (current == HB_SCRIPT_INVALID) {
                std::fill_n(scripts.begin(), pending, own);
            }
            current = own;
        }
        if (current == HB_SCRIPT_INVALID) {
            ++pending;
        } else {
            scripts[i] = current;
        }
    }
    return scripts;
}

// A character of no script of its own keeps the face of the one before it when that face has it,
// so a space between Arabic words stays in the Arabic run; any other takes its chain's first face
// that has it.
std::vector<FaceIndex> choose_faces(const FontSet& fonts, const std::vector<std::uint32_t>& characters,
                                    Weight weight) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<FaceIndex> faces(characters.size(), 0);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        const bool shared = is_shared_script(hb_unicode_script(unicode, c));
        // The i > 0 test must come before the lookup of faces[i - 1]. Keeping the neighbour's face
        // also avoids splitting a run at each space or comma.
        faces[i] = shared && i > 0 && fonts.has(faces[i - 1], c) ? faces[i - 1] : fonts.face_for(c, weight);
    }
    return faces;
}

// FRIBIDI_PAR_ON is the neutral type, which lets FriBidi take the direction from the first strong
// character.
FriBidiParType paragraph_type(Direction direction) {
    switch (direction) {
    case Direction::left_to_right: return FRIBIDI_PAR_LTR;
    case Direction::right_to_left: return FRIBIDI_PAR_RTL;
    case Direction::from_text: break;
    }
    return FRIBIDI_PAR_ON;
}

// Needs p.characters filled. Bracket types are derived from the bidi types, so those are fetched
// first; they are also kept in the paragraph because arrange_line needs them for each line.
void resolve_levels(Paragraph& p, Direction direction) {
    const auto count = static_cast<FriBidiStrIndex>(p.characters.size());
    p.bidi_types.resize(p.characters.size());
    p.levels.resize(p.characters.size());
    std::vector<FriBidiBracketType> brackets(p.characters.size());
    fribidi_get_bidi_types(p.characters.data(), count, p.bidi_types.data());
    fribidi_get_bracket_types(p.characters.data(), count, p.bidi_types.data(), brackets.data());
    FriBidiParType base = paragraph_type(direction);
    // base goes in as the requested direction and comes back as the resolved one. The result is 0
    // on failure, and an empty text skips the call.
    if (count > 0 && fribidi_get_par_embedding_levels_ex(p.bidi_types.data(), brackets.data(), count, &base,
                                                          p.levels.data()) == 0) {
        throw std::runtime_error("text: the bidi levels could not be resolved");
    }
    // An empty text asked to find its own direction has nothing to decide it, so it reads left to
    // right.
    if (base == FRIBIDI_PAR_ON) {
        base = FRIBIDI_PAR_LTR;
    }
    p.base = base;
    p.right_to_left = FRIBIDI_IS_RTL(base);
}

// Lets HarfBuzz decode the text, so the offsets stored here are the same cluster values that
// shaping later reports. Before shaping, a glyph info's codepoint is the Unicode character and its
// cluster the byte where it starts. Malformed bytes arrive as HarfBuzz's replacement character.
void decode(Paragraph& p, std::string_view utf8, hb_buffer_t* buffer) {
    if (utf8.size() > longest_text) {
        throw std::length_error("text: a text longer than 16 MiB cannot be shaped");
    }
    const auto bytes = static_cast<int>(utf8.size());
    hb_buffer_add_utf8(buffer, utf8.data(), bytes, 0, bytes);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    p.characters.reserve(count);
    p.offsets.reserve(count + 1);
    for (unsigned i = 0; i < count; ++i) {
        p.characters.push_back(infos[i].codepoint);
        p.offsets.push_back(infos[i].cluster);
    }
    // The extra entry lets offsets[last] serve as the end of a run that reaches the end of the
    // text: "aé" gives 0, 1, 3.
    p.offsets.push_back(static_cast<std::uint32_t>(utf8.size()));
}

// Expects the run's character range and direction to be set already, and fills in its glyphs and,
// in parallel, the character each one belongs to.
void shape_run(const FontSet& fonts, const Paragraph& p, std::string_view utf8, hb_buffer_t* buffer,
               hb_script_t script, FaceIndex face_index, ShapedRun& run) {
    const Face& face = fonts.face(face_index);
    const std::uint32_t begin = p.offsets[run.first];
    const std::uint32_t end = p.offsets[run.last];
    // The buffer still holds the previous content, either decoded characters or shaped glyphs.
    // Clearing also drops its direction and script, so both are set again below.
    hb_buffer_clear_contents(buffer);
    // The whole text goes in, the run marked within it, so joining sees the letters around the run.
    hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), begin, static_cast<int>(end - begin));
    hb_buffer_set_direction(buffer, run.right_to_left ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, script);
    hb_shape(face.shaping_font(), buffer, nullptr, 0);

    // After hb_shape the codepoint field holds a glyph id, and the infos come in visual order, so
    // clusters fall rather than rise in a right-to-left run.
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    std::vector<std::uint32_t> clusters;
    clusters.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        clusters.push_back(infos[i].cluster);
    }
    // Sorted so that the next higher cluster, which is where a glyph's bytes end, can be found
    // whichever way the run reads.
    std::sort(clusters.begin(), clusters.end());
    // From font units to pixels: at size 24 and 1000 units per em, an advance of 500 becomes 12
    // pixels.
    const float scale = p.size / face.units_per_em();
    run.glyphs.reserve(count);
    run.characters.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        const std::uint32_t cluster = infos[i].cluster;
        // upper_bound skips glyphs that share the cluster. For clusters 0, 2, 2, 5 in a run ending
        // at byte 8, both glyphs at 2 end at 5 and the one at 5 ends at 8.
        const auto next = std::upper_bound(clusters.begin(), clusters.end(), cluster);
        // HarfBuzz's y offsets point up while the glyph's y here points down, hence the minus
        // sign.
        run.glyphs.push_back({face_index, infos[i].codepoint, static_cast<float>(positions[i].x_offset) * scale,
                              -static_cast<float>(positions[i].y_offset) * scale,
                              static_cast<float>(positions[i].x_advance) * scale, cluster,
                              next == clusters.end() ? end : *next});
        // The offsets rise and the cluster is one of them, so the search finds the exact
        // character. A ligature is recorded under the first character it covers.
        const auto character = std::lower_bound(p.offsets.begin(), p.offsets.end(), cluster);
        run.characters.push_back(static_cast<std::uint32_t>(character - p.offsets.begin()));
    }
}

}  // namespace

// Adds each glyph's advance to the character its cluster starts at. The other characters of a
// ligature or a combined cluster stay at 0, so sums over whole clusters are right while a single
// entry may not be that character's own width.
std::vector<float> Paragraph::advances() const {
    std::vector<float> result(characters.size(), 0.0F);
    for (const ShapedRun& run : runs) {
        for (std::size_t g = 0; g < run.glyphs.size(); ++g) {
            result[run.characters[g]] += run.glyphs[g].advance;
        }
    }
    return result;
}

Paragraph shape_paragraph(const FontSet& fonts, std::string_view utf8, float size, Weight weight,
                          Direction direction) {
    // The finite test is needed for NaN, which would pass the comparison with 0.
    if (!std::isfinite(size) || size <= 0.0F) {
        throw std::invalid_argument(fmt::format("text: a size of {} pixels (it must be above 0)", size));
    }
    Paragraph p;
    p.size = size;
    p.weight = weight;
    // One buffer serves the decoding and then each run in turn.
    const Buffer buffer(hb_buffer_create());
    decode(p, utf8, buffer.get());
    resolve_levels(p, direction);
    const std::vector<hb_script_t> scripts = resolve_scripts(p.characters);
    const std::vector<FaceIndex> faces = choose_faces(fonts, p.characters, weight);
    const auto count = static_cast<std::uint32_t>(p.characters.size());
    for (std::uint32_t first = 0; first < count;) {
        std::uint32_t last = first + 1;
        // HarfBuzz shapes with one direction, one script and one font at a time, so a change in
        // any of them ends the run. In a left-to-right paragraph, "abc " followed by an Arabic
        // word gives two runs, with the space in the first.
        while (last < count && p.levels[last] == p.levels[first] && scripts[last] == scripts[first] &&
               faces[last] == faces[first]) {
            ++last;
        }
        ShapedRun run;
        run.first = first;
        run.last = last;
        // Odd levels read right to left, even ones left to right.
        run.right_to_left = FRIBIDI_LEVEL_IS_RTL(p.levels[first]);
        shape_run(fonts, p, utf8, buffer.get(), scripts[first], faces[first], run);
        p.runs.push_back(std::move(run));
        first = last;
    }
    return p;
}

// Lays out the characters from first up to but not including last, which must lie within the
// paragraph. The paragraph is only read, so it can be arranged again with other line breaks.
ShapedLine arrange_line(const FontSet& fonts, const Paragraph& paragraph, std::uint32_t first, std::uint32_t last) {
    ShapedLine line;
    line.right_to_left = paragraph.right_to_left;
    const auto length = static_cast<FriBidiStrIndex>(last - first);
    // The bidi rules reorder the line on copies: its trailing spaces take the paragraph's level.
    std::vector<FriBidiLevel> levels(paragraph.levels.begin() + first, paragraph.levels.begin() + last);
    std::vector<FriBidiStrIndex> order(last - first);
    // Starts as the logical indices within the paragraph; the reordering permutes them, so
    // order[v] becomes the character shown at visual place v.
    std::iota(order.begin(), order.end(), static_cast<FriBidiStrIndex>(first));
    if (length > 0 && fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, paragraph.bidi_types.data() + first, length, 0,
                                           paragraph.base, levels.data(), nullptr, order.data()) == 0) {
        throw std::runtime_error("text: a line could not be put in visual order");
    }
    std::vector<std::uint32_t> run_of(last - first);
    for (std::uint32_t r = 0; r < paragraph.runs.size(); ++r) {
        const ShapedRun& run = paragraph.runs[r];
        // Only the overlap of the run and the line is marked: a run over 3 to 9 and a line over 5
        // to 12, ends excluded, mark 5 to 8.
        for (std::uint32_t c = std::max(run.first, first); c < std::min(run.last, last); ++c) {
            run_of[c - first] = r;
        }
    }
    // A piece is what one run shows of the line at one level: a stretch of the visual order whose
    // characters are logically contiguous. HarfBuzz has already ordered its glyphs.
    float pen = 0.0F;
    // Appends the run's glyphs whose character lies from low to high, both included, and moves the
    // pen on by each advance. A glyph's x holds only its own offset until the pen is added here.
    const auto emit = [&](std::uint32_t run_index, std::uint32_t low, std::uint32_t high) {
        const ShapedRun& run = paragraph.runs[run_index];
        for (std::size_t g = 0; g < run.glyphs.size(); ++g) {
            if (run.characters[g] < low || run.characters[g] > high) {
                continue;
            }
            Glyph glyph = run.glyphs[g];
            glyph.x += pen;
            pen += glyph.advance;
            line.glyphs.push_back(glyph);
        }
    };
    std::uint32_t piece_run = 0;
    FriBidiLevel piece_level = 0;
    std::uint32_t low = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t high = 0;
    for (std::size_t v = 0; v < order.size(); ++v) {
        const auto c = static_cast<std::uint32_t>(order[v]);
        const std::uint32_t run = run_of[c - first];
        const FriBidiLevel level = levels[c - first];
        // The level is compared as well as the run because reordering may have reset the line's
        // trailing spaces: a space ending a right-to-left run in a left-to-right paragraph moves
        // to the line's right end, apart from its word.
        if (v > 0 && (run != piece_run || level != piece_level)) {
            emit(piece_run, low, high);
            low = std::numeric_limits<std::uint32_t>::max();
            high = 0;
        }
        piece_run = run;
        piece_level = level;
        // Right-to-left pieces are visited from high to low, so both ends are tracked instead of
        // relying on the order of visits.
        low = std::min(low, c);
        high = std::max(high, c);
    }
    // The loop emits a piece only when the next begins, so the last is still waiting. An empty
    // line must skip this, as there may be no run 0.
    if (!order.empty()) {
        emit(piece_run, low, high);
    }
    line.width = pen;

    std::vector<FaceIndex> used;
    for (const Glyph& glyph : line.glyphs) {
        if (std::find(used.begin(), used.end(), glyph.face) == used.end()) {
            used.push_back(glyph.face);
        }
    }
    // A line without glyphs takes its height from the first face of the weight's chain, so a blank
    // line still has one.
    if (used.empty()) {
        used.push_back(fonts.chain(paragraph.weight).front());
    }
    // Each face on the line counts, so a fallback face taller than the main one raises the line's
    // ascent or descent.
    for (const FaceIndex face : used) {
        line.ascent = std::max(line.ascent, fonts.face(face).metrics().ascent * paragraph.size);
        line.descent = std::max(line.descent, fonts.face(face).metrics().descent * paragraph.size);
    }
    return line;
}

// The case of a single line: the whole text is shaped and arranged without any breaking.
ShapedLine shape(const FontSet& fonts, std::string_view utf8, float size, Weight weight, Direction direction) {
    const Paragraph paragraph = shape_paragraph(fonts, utf8, size, weight, direction);
    return arrange_line(fonts, paragraph, 0, static_cast<std::uint32_t>(paragraph.characters.size()));
}

}  // namespace engine::text
