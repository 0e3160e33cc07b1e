#pragma once
// Picks the graphics settings the device can carry, from its memory, on the start scene's first
// frame: how far the camera sees and which of the project's quality presets is used.

#include <cstdint>

#include "engine/components/rendering.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/registry.h"

namespace game {

struct GraphicsTier {
    float far_clip = 0.0F;  // metres
    std::int32_t quality_level = 0;
};

// The row of the memory table for `memory_mb` megabytes: the first whose floor it reaches.
[[nodiscard]] GraphicsTier graphics_for_memory(int memory_mb);
// The highest quality level any row picks: the project must define presets up to it.
[[nodiscard]] std::int32_t highest_quality_level();

class RAMChecker : public engine::Component {
public:
    static constexpr const char* type_name = "RAMChecker";
    static void describe(engine::TypeBuilder<RAMChecker>& t) {
        t.field("Camera", &RAMChecker::Camera).about("the camera whose far clip follows the device's memory");
    }

    engine::Handle<engine::Camera> Camera;

protected:
    void start() override;
};

}  // namespace game
