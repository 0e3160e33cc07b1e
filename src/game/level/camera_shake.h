#pragma once
// The shake of the camera at engine start: for a short while the camera jumps around its resting
// place; otherwise it is pinned there.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace game {

class Camera_Shake : public engine::Component {
public:
    static constexpr const char* type_name = "Camera_Shake";
    static void describe(engine::TypeBuilder<Camera_Shake>& t) {
        t.field("shakeDuration", &Camera_Shake::shakeDuration)
            .about("how long one shake lasts", "s")
            .field("shakeAmount", &Camera_Shake::shakeAmount)
            .about("the radius of the random offset", "m")
            .field("shakeTimer", &Camera_Shake::shakeTimer)
            .about("what is left of the current shake; above 0 the camera shakes at once", "s")
            .state("originalPosition", &Camera_Shake::originalPosition)
            .operation<&Camera_Shake::StartShake>("StartShake");
    }

    float shakeDuration = 0.5F;  // seconds of one shake
    float shakeAmount = 0.2F;    // scene units: radius of the random offset
    float shakeTimer = 0.0F;     // seconds left of the current shake
    engine::Vec3 originalPosition{0.0F};  // the resting local position, taken on the first frame

    void StartShake() { shakeTimer = shakeDuration; }

protected:
    void start() override;
    void update() override;
};

}  // namespace game
