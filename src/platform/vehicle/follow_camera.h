#pragma once
// The vehicle package's driving camera: it sits behind and above the bus and looks at it, after
// the bus has moved in the frame.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"

namespace platform {

class FollowCamera : public engine::Component {
public:
    static constexpr const char* type_name = "FollowCamera";
    static void describe(engine::TypeBuilder<FollowCamera>& t) {
        t.field("target", &FollowCamera::target)
            .about("the object it follows")
            .field("offset", &FollowCamera::offset)
            .about("where it sits, in the target's own frame", "m")
            .field("look_height", &FollowCamera::look_height)
            .about("how far above the target's origin it looks", "m");
    }

    engine::ObjectRef target;
    engine::Vec3 offset{0.0F, 4.5F, -12.0F};  // in the target's own frame
    float look_height = 1.5F;                  // m above the target's origin that the camera looks at

protected:
    void late_update() override;
};

}  // namespace platform
