#pragma once
// The main menu's controller. For now it holds only the process-wide current level index, which
// the menu sets when a level is chosen and the level controller reads and advances.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace game {

class Level_Selection : public engine::Component {
public:
    static constexpr const char* type_name = "Level_Selection";
    static void describe(engine::TypeBuilder<Level_Selection>& t) { t.static_field("Level_No", &Level_No); }

    // The current level index, 0 to 9; starts at 0 at every launch and is never saved.
    static inline std::int32_t Level_No = 0;
};

}  // namespace game
