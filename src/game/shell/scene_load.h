#pragma once
// Sends whichever scene holds it straight on to the main menu, on its first frame.

#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace game {

class SceneLoad : public engine::Component {
public:
    static constexpr const char* type_name = "SceneLoad";
    static void describe(engine::TypeBuilder<SceneLoad>& /*t*/) {}

protected:
    void start() override;
};

}  // namespace game
