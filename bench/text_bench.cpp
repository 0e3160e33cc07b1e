// Text for a menu's worth of strings, English and Arabic (the labels, buttons and notices of the
// main menu, settings, garage and a level's panels):
//   Shape   every string shaped into a line in visual order (runs by bidi level, script and face);
//   Layout  every string laid out in its box, wrapped and aligned;
//   Atlas   a fresh atlas filled with every glyph the strings use, regular and bold, the fields
//           rendered from the outlines (/0) or from the anti-aliased bitmaps (/1).
// The yardsticks, timed in the same iteration: for shaping and layout, bare HarfBuzz shaping each
// string in one run of its primary face (what the text library adds is the itemising, the bidi
// ordering and the fallback: `x_harfbuzz`); for the atlas, FreeType rendering the same distance
// fields and throwing them away (what the packing and copying add: `x_freetype`).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string_view>
#include <utility>

#include <hb.h>

#include "engine/text/face.h"
#include "engine/text/text.h"

#include FT_MODULE_H

namespace {

using Stopwatch = std::chrono::steady_clock;
namespace text = engine::text;

constexpr float menu_size = 32.0F;

const char* const menu[] = {
    "Play", "Garage", "Settings", "Profile", "Level 3 · Dubai", "Not enough coins", "Sound", "Music",
    "Subtitle size", "Language", "Steering wheel", "Buttons", "Tilt", "Pause", "Resume", "Exit the level?",
    "Yes", "No", "Toll: 50 coins", "Fasten your seat belt before you drive off.", "Coins earned: 1,000",
    "Time taken: 03:42", "Privacy policy", "More games",
    "العب", "المرآب", "الإعدادات", "الملف الشخصي", "المستوى 3 · دبي", "لا تكفي العملات", "الصوت", "الموسيقى",
    "حجم الترجمة", "اللغة", "عجلة القيادة", "الأزرار", "إيقاف مؤقت", "متابعة", "هل تغادر المستوى؟", "نعم", "لا",
    "رسوم الطريق: 50 عملة", "اربط حزام الأمان قبل أن تنطلق.", "العملات المكتسبة: 1,000", "أبوظبي", "الشارقة",
    "سياسة الخصوصية", "ألعاب أخرى",
};

double seconds_since(Stopwatch::time_point start) {
    return std::chrono::duration<double>(Stopwatch::now() - start).count();
}

const text::FontSet& fonts() {
    static const text::FontSet set;
    return set;
}

struct BufferDone {
    void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

// Each string in one run of the face its first character takes, direction guessed by HarfBuzz.
float bare_harfbuzz(hb_buffer_t* buffer) {
    float width = 0.0F;
    for (const std::string_view s : menu) {
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf8(buffer, s.data(), static_cast<int>(s.size()), 0, static_cast<int>(s.size()));
        hb_buffer_guess_segment_properties(buffer);
        const text::Face& face = fonts().face(fonts().face_for(static_cast<unsigned char>(s[0]) < 0x80 ? U'a' : U'\u0627',
                                                                text::Weight::regular));
        hb_shape(face.shaping_font(), buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned i = 0; i < count; ++i) {
            width += static_cast<float>(positions[i].x_advance);
        }
    }
    return width;
}

template <typename Ours>
void against_harfbuzz(benchmark::State& state, Ours ours) {
    const std::unique_ptr<hb_buffer_t, BufferDone> buffer(hb_buffer_create());
    double ours_seconds = 0.0;
    double bare_seconds = 0.0;
    for (auto _ : state) {
        const auto ours_start = Stopwatch::now();
        ours();
        ours_seconds += seconds_since(ours_start);
        const auto bare_start = Stopwatch::now();
        benchmark::DoNotOptimize(bare_harfbuzz(buffer.get()));
        bare_seconds += seconds_since(bare_start);
    }
    state.counters["strings"] = static_cast<double>(std::size(menu));
    state.counters["x_harfbuzz"] = ours_seconds / bare_seconds;
}

void BM_ShapeMenuAgainstBareHarfBuzz(benchmark::State& state) {
    against_harfbuzz(state, [] {
        for (const std::string_view s : menu) {
            benchmark::DoNotOptimize(text::shape(fonts(), s, menu_size).width);
        }
    });
}

void BM_LayoutMenuAgainstBareHarfBuzz(benchmark::State& state) {
    text::TextStyle style;
    style.size = menu_size;
    style.align = text::Align::centre;
    against_harfbuzz(state, [&] {
        for (const std::string_view s : menu) {
            benchmark::DoNotOptimize(text::layout_text(fonts(), s, {360.0F, 120.0F}, style).fits);
        }
    });
}

std::set<std::pair<text::FaceIndex, text::GlyphId>> menu_glyphs() {
    std::set<std::pair<text::FaceIndex, text::GlyphId>> glyphs;
    for (const text::Weight weight : {text::Weight::regular, text::Weight::bold}) {
        for (const std::string_view s : menu) {
            for (const text::Glyph& g : text::shape(fonts(), s, menu_size, weight).glyphs) {
                glyphs.emplace(g.face, g.id);
            }
        }
    }
    return glyphs;
}

void BM_FillAtlasAgainstBareFreeType(benchmark::State& state) {
    const auto glyphs = menu_glyphs();
    text::AtlasOptions options;
    options.from_bitmap = state.range(0) != 0;
    double ours_seconds = 0.0;
    double bare_seconds = 0.0;
    for (auto _ : state) {
        const auto ours_start = Stopwatch::now();
        text::GlyphAtlas atlas(fonts(), options);
        for (const auto& [face, id] : glyphs) {
            benchmark::DoNotOptimize(atlas.glyph(face, id).rect.x);
        }
        ours_seconds += seconds_since(ours_start);
        const auto bare_start = Stopwatch::now();
        for (const auto& [face, id] : glyphs) {
            const FT_Face outlines = fonts().face(face).outlines();
            FT_Set_Pixel_Sizes(outlines, 0, static_cast<FT_UInt>(options.base_size));
            FT_Load_Glyph(outlines, id, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
            if (outlines->glyph->outline.n_points > 0) {
                FT_Int spread = options.spread;
                FT_Property_Set(outlines->glyph->library, options.from_bitmap ? "bsdf" : "sdf", "spread", &spread);
                if (options.from_bitmap) {
                    FT_Render_Glyph(outlines->glyph, FT_RENDER_MODE_NORMAL);
                }
                FT_Render_Glyph(outlines->glyph, FT_RENDER_MODE_SDF);
                benchmark::DoNotOptimize(outlines->glyph->bitmap.buffer);
            }
        }
        bare_seconds += seconds_since(bare_start);
    }
    state.counters["glyphs"] = static_cast<double>(glyphs.size());
    state.counters["x_freetype"] = ours_seconds / bare_seconds;
}

}  // namespace

BENCHMARK(BM_ShapeMenuAgainstBareHarfBuzz)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutMenuAgainstBareHarfBuzz)->Unit(benchmark::kMicrosecond);
// 0: fields from the outlines; 1: from the anti-aliased bitmaps.
BENCHMARK(BM_FillAtlasAgainstBareFreeType)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
