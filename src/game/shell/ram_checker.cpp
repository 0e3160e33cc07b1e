#include "game/shell/ram_checker.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "game/common/refs.h"

namespace game {

namespace {

struct TierRow {
    int min_memory_mb;
    GraphicsTier tier;
};

// Highest floor first; a device falls into the first row whose floor it reaches. Quality level 2
// is never chosen, though the project defines it.
constexpr std::array<TierRow, 5> memory_table{{
    {8192, {400.0F, 3}},
    {6144, {300.0F, 3}},
    {4096, {250.0F, 3}},
    {2048, {180.0F, 1}},
    {0, {130.0F, 0}},
}};

}  // namespace

GraphicsTier graphics_for_memory(int memory_mb) {
    for (const TierRow& row : memory_table) {
        if (memory_mb >= row.min_memory_mb) {
            return row.tier;
        }
    }
    return memory_table.back().tier;  // a device that reports less than nothing
}

std::int32_t highest_quality_level() {
    std::int32_t highest = 0;
    for (const TierRow& row : memory_table) {
        highest = std::max(highest, row.tier.quality_level);
    }
    return highest;
}

void RAMChecker::start() {
    engine::World& w = world();
    const GraphicsTier tier = graphics_for_memory(w.device_memory_mb());

    // The far clip first, then the quality level, as a device build applies them.
    if (engine::Camera* camera = live(*this, Camera)) {
        camera->far_clip = tier.far_clip;
    }
    const auto& presets = w.state().quality_presets;
    if (tier.quality_level >= static_cast<int>(presets.size())) {
        w.log().error(fmt::format("RAMChecker: the project has no quality preset {} (it defines {})", tier.quality_level,
                                  presets.size()));
        return;
    }
    w.state().quality_level = tier.quality_level;
    w.log().emit("quality_level", engine::Json{{"memory_mb", w.device_memory_mb()},
                                               {"far_clip", tier.far_clip},
                                               {"level", tier.quality_level},
                                               {"preset", presets[static_cast<std::size_t>(tier.quality_level)]},
                                               {"apply_expensive_changes", true}});
}

}  // namespace game
