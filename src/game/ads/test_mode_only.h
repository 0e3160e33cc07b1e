#pragma once
// Keeps a control of the ad test panel out of a live build: its object hides on its first frame
// unless the ad facade is registered and in test mode.

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "game/ads/ads_controller.h"

namespace game {

class TestModeOnly : public engine::Component {
public:
    static constexpr const char* type_name = "TestModeOnly";
    static void describe(engine::TypeBuilder<TestModeOnly>& /*t*/) {}

protected:
    // On the first frame, not on enable: hiding the object while it is being shown would cut that
    // activation short for the components after this one.
    void start() override {
        const AdsController* ads = AdsController::Instance.get();
        if (ads == nullptr || !ads->TestMode) {
            object().set_active(false);
        }
    }
};

}  // namespace game
