#pragma once
// The map's labels, placed so that none covers another: a label that would land on one already
// placed moves to the nearest free row above or below its spot, and a thin leader line ties a
// moved label back to what it names.

#include <string>
#include <vector>

namespace app::map {

struct LabelBox {
    double x;  // left
    double y;  // top
    double width;
    double height;
    [[nodiscard]] bool overlaps(const LabelBox& other) const;
};

class Labels {
public:
    explicit Labels(double font_size) : font_size_(font_size) {}

    // A label wanted at (x, y), the baseline's start, or its middle when `centred`; `anchor` is the
    // point it names.
    void add(double x, double y, std::string text, std::string css_class, bool centred, double anchor_x,
             double anchor_y);

    // The box of every label at a free spot, in the order added.
    [[nodiscard]] std::vector<LabelBox> boxes() const;
    // Every label in its box (what `boxes` gave), as SVG.
    [[nodiscard]] std::string draw(const std::vector<LabelBox>& placed) const;

private:
    struct Wanted {
        double x;
        double y;
        std::string text;
        std::string css_class;
        bool centred;
        double anchor_x;
        double anchor_y;
    };
    [[nodiscard]] LabelBox box_at(const Wanted& label, double y) const;

    double font_size_;
    std::vector<Wanted> wanted_;
};

// Text safe inside SVG markup.
[[nodiscard]] std::string escaped(const std::string& text);
// A coordinate as the map writes it: two decimals, no "-0.00".
[[nodiscard]] std::string num(double v);

}  // namespace app::map
