#include "game/level/chosen_bus.h"

#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/look.h"
#include "game/common/bus_paints.h"
#include "game/common/refs.h"
#include "game/common/saved_state.h"

namespace game {

namespace {

using Records = std::span<const std::string_view>;

// The variant a family's stored keys choose: the last one bought. The garage keeps only a flag
// per variant, not the order of purchases, and some variants share a key, so of two bought the
// later in button order is the one fitted.
std::optional<std::size_t> bought_variant(const engine::Settings& settings, Records records) {
    std::optional<std::size_t> chosen;
    for (std::size_t k = 0; k < records.size(); ++k) {
        if (settings.get_int(records[k], 0) == 1) {
            chosen = k;
        }
    }
    return chosen;
}

// The same rule for the paints: of those bought, the last in the garage's order.
std::optional<engine::Color> bought_paint(const engine::Settings& settings) {
    std::optional<engine::Color> chosen;
    for (const PaintColour& paint : bus_paints) {
        if (settings.get_int(saved::colour_bought(paint.index), 0) == 1) {
            chosen = paint.value;
        }
    }
    return chosen;
}

}  // namespace

void ChosenBus::describe(engine::TypeBuilder<ChosenBus>& t) {
    using S = ChosenBus;
    t.field("body", &S::body)
        .about("the bus's body renderer, painted in the paint bought in the garage")
        .table("Model_materials", &S::Model_materials, bus_count)
        .about("one material per bus offer (1 to 5), added as the body's last slot for the bus stored under \"Paint\"")
        .table("hoods", &S::hoods, std::size(saved::hood_records))
        .about("the hood variants on this bus, in the garage's button order; the one bought is shown")
        .table("grillights", &S::grillights, std::size(saved::grill_records))
        .about("the grill light variants on this bus, in the garage's button order; the one bought is shown")
        .table("steelframes", &S::steelframes, std::size(saved::steel_frame_records))
        .about("the steel grill frame variants on this bus, in the garage's button order; the one bought is shown")
        .table("monuments", &S::monuments, std::size(saved::monument_records))
        .about("the monument variants on this bus, in the garage's button order; the one bought is shown")
        .table("headlightframes", &S::headlightframes, std::size(saved::headlight_records))
        .about("the headlight frame variants on this bus, in the garage's button order; the one bought is shown")
        .table("interior_lights", &S::interior_lights, std::size(saved::interior_light_records))
        .about("the interior light variants in this bus, in the garage's button order; the one bought is shown");
}

void ChosenBus::start() {
    const engine::Settings& settings = world().settings();
    // A player who never opened the garage drives the scene's own bus.
    if (const std::int32_t stored = saved::read(settings, saved::Paint); stored >= 1 && stored <= bus_count) {
        model_ = stored;
    }
    paint_ = bought_paint(settings);
    if (paint_) {
        if (auto* look = object().get_component<engine::Look>()) {
            look->color = *paint_;
        }
    }
    if (model_) {
        if (engine::Renderer* r = live(*this, body)) {
            if (const engine::MaterialRef* material = table_entry(*this, Model_materials, *model_ - 1)) {
                std::vector<engine::MaterialRef> list = r->materials;
                list.push_back(*material);
                r->set_materials(std::move(list));
            }
        }
        // Parts fit bus 1 only, as the garage sells them.
        if (*model_ == 1) {
            fit_parts();
        }
    }
    late_update();
}

void ChosenBus::fit_parts() {
    const engine::Settings& settings = world().settings();
    const auto fit = [&](const Objects& variants, Records records) {
        if (const std::optional<std::size_t> bought = bought_variant(settings, records)) {
            for (std::size_t k = 0; k < variants.size(); ++k) {
                set_active(*this, variants[k], k == *bought);
            }
        }
    };
    fit(hoods, saved::hood_records);
    fit(grillights, saved::grill_records);
    fit(steelframes, saved::steel_frame_records);
    fit(monuments, saved::monument_records);
    fit(headlightframes, saved::headlight_records);
    fit(interior_lights, saved::interior_light_records);
}

// The level puts its livery, and the player a texture, into the body's first slot as a shared
// material: the paint goes back on as a tint of whatever is there.
void ChosenBus::late_update() {
    if (!paint_) {
        return;
    }
    if (engine::Renderer* r = body.get(); r != nullptr && r->color() != *paint_) {
        r->set_color(*paint_);
    }
}

}  // namespace game
