#pragma once
// One row of the garage's accessory table: where a family's variants, lock images and remembered
// choice live, which button values select which variant, and what a purchase records.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.h"
#include "engine/components/rendering.h"
#include "game/common/bus_paints.h"

namespace game {

class customizationscript;

struct AccessoryFamily {
    using Objects = std::vector<engine::ObjectRef>;
    std::string_view label;  // what the event log calls the family in a purchase: "grill lights"
    // Variants, and so lock images, button values and record keys: the one place it is written.
    std::size_t count = 0;
    Objects customizationscript::*variants = nullptr;
    Objects customizationscript::*locks = nullptr;       // null: the family has no lock images
    std::string customizationscript::*choice = nullptr;  // null: the family remembers nothing
    std::span<const std::string_view> values{};          // button values in variant order; the first `count`
    std::span<const std::string_view> records{};         // record key per value; empty: nothing recorded
    std::string_view number_key{};                       // bus number stored by a purchase; empty: none
    // A choice whose apply writes it to the log (the first hood); empty: none.
    std::string_view logged_choice{};
    bool clears_first_variant = false;  // interior lights hide light 1 before showing another

    [[nodiscard]] constexpr std::span<const std::string_view> buttons() const { return values.first(count); }
    // The counts agree: enough button values, a record key for each value where the family records.
    [[nodiscard]] constexpr bool consistent() const {
        return count > 0 && variants != nullptr && values.size() >= count && (records.empty() || records.size() == count);
    }
};

}  // namespace game
