#include "app/map/labels.h"

#include <cmath>

#include <fmt/format.h>

namespace app::map {

namespace {
// Sans-serif glyphs average a little over half the font size in width.
constexpr double glyph_width = 0.6;
constexpr int max_rows_away = 12;
}  // namespace

bool LabelBox::overlaps(const LabelBox& other) const {
    return x < other.x + other.width && other.x < x + width && y < other.y + other.height && other.y < y + height;
}

std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            // XML allows no control character but these, not even written as a reference: a name
            // holding one would make the whole map unreadable.
            case '\t':
            case '\n':
            case '\r': out += c; break;
            default: out += static_cast<unsigned char>(c) < 0x20 ? std::string("\xEF\xBF\xBD") : std::string(1, c);
        }
    }
    return out;
}

std::string num(double v) { return fmt::format("{:.2f}", std::fabs(v) < 0.005 ? 0.0 : v); }

void Labels::add(double x, double y, std::string text, std::string css_class, bool centred, double anchor_x,
                 double anchor_y) {
    wanted_.push_back({x, y, std::move(text), std::move(css_class), centred, anchor_x, anchor_y});
}

LabelBox Labels::box_at(const Wanted& label, double y) const {
    const double width = glyph_width * font_size_ * static_cast<double>(label.text.size());
    const double left = label.centred ? label.x - width / 2.0 : label.x;
    // The baseline sits near the bottom of the box; descenders get a little room below it.
    return {left, y - font_size_ * 0.8, width, font_size_};
}

std::vector<LabelBox> Labels::boxes() const {
    std::vector<LabelBox> placed;
    for (const Wanted& label : wanted_) {
        const double step = font_size_ * 1.1;
        LabelBox chosen = box_at(label, label.y);
        // Try the spot, then one row down, one up, two down, ...: the nearest free row wins.
        for (int k = 0; k <= 2 * max_rows_away; ++k) {
            const int rows = (k + 1) / 2 * (k % 2 == 1 ? 1 : -1);
            const LabelBox candidate = box_at(label, label.y + step * rows);
            bool free = true;
            for (const LabelBox& other : placed) {
                free = free && !candidate.overlaps(other);
            }
            if (free) {
                chosen = candidate;
                break;
            }
        }
        placed.push_back(chosen);
    }
    return placed;
}

std::string Labels::draw(const std::vector<LabelBox>& placed) const {
    std::string out;
    for (std::size_t i = 0; i < wanted_.size(); ++i) {
        const Wanted& label = wanted_[i];
        const double baseline = placed[i].y + font_size_ * 0.8;
        if (std::fabs(baseline - label.y) > 1e-9) {
            const double to_x = label.centred ? label.x : placed[i].x;
            out += fmt::format(R"(<line class="leader" x1="{}" y1="{}" x2="{}" y2="{}"/>)", num(label.anchor_x),
                               num(label.anchor_y), num(to_x), num(placed[i].y + font_size_ * 0.5)) +
                   "\n";
        }
        out += fmt::format(R"(<text class="{}" x="{}" y="{}">{}</text>)", label.css_class,
                           num(label.centred ? label.x : placed[i].x), num(baseline), escaped(label.text)) +
               "\n";
    }
    return out;
}

}  // namespace app::map
