#pragma once
// Where the overlay drew what in its last frame, in window pixels: a widget under its object's
// path, "panel:<path>", "banner:<serial>", "ad", "ad:close", "consent:<choice>", "subtitles",
// "driving:<control>". Tests and the window's screenshot checks compare it with the state.

#include <string>
#include <string_view>
#include <vector>

namespace app::window {

struct DrawnRect {
    float x = 0.0F;
    float y = 0.0F;
    float width = 0.0F;
    float height = 0.0F;

    [[nodiscard]] float center_x() const { return x + width / 2.0F; }
    [[nodiscard]] float center_y() const { return y + height / 2.0F; }
    friend bool operator==(const DrawnRect&, const DrawnRect&) = default;
};

struct DrawnItem {
    std::string name;
    DrawnRect rect;
    std::string label;  // the text it shows, where it shows one
};

class DrawnLayout {
public:
    void clear() { items_.clear(); }
    void add(std::string name, DrawnRect rect, std::string label = {});
    // The first item of that name, or null.
    [[nodiscard]] const DrawnItem* find(std::string_view name) const;
    [[nodiscard]] const std::vector<DrawnItem>& items() const { return items_; }

private:
    std::vector<DrawnItem> items_;
};

// The rectangle of the item ImGui drew last.
[[nodiscard]] DrawnRect last_item_rect();

}  // namespace app::window
