#pragma once
// One row of the garage's accessory table: where a family's variants, lock images and remembered
// choice live, which button values select which variant, and what a purchase records.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.h"
#include "engine/components/rendering.h"

namespace game {

class customizationscript;

struct AccessoryFamily {
    using Objects = std::vector<engine::ObjectRef>;
    std::string_view name;
    Objects customizationscript::*variants;
    Objects customizationscript::*locks;        // null: the family has no lock images
    std::string customizationscript::*choice;   // null: the family remembers nothing
    std::span<const std::string_view> values;   // button values, in variant order
    std::span<const std::string_view> records;  // record key per value; empty: nothing recorded
    std::string_view number_key;                // bus number stored by a purchase; empty: none
    bool clears_first_variant = false;          // interior lights hide light 1 before showing another
};

// A paint colour: its button's name, the key that records its purchase and its value.
struct PaintColour {
    std::string_view name;
    int index;  // the colour's record key ("colour" + index) and lock image
    engine::Color value;
    std::string_view purchase_log;  // written when bought; empty: nothing
};

}  // namespace game
