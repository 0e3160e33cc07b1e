#pragma once
// A flat rectangle of ground: the object's local x-z plane through `center`, `size.x` by `size.z`
// (scaled with the object), default 10 by 10. It is there for ray casts against the ground; it
// has no thickness, so it takes part in no overlap and sends no trigger or collision events.

#include "engine/physics/colliders.h"

namespace engine {

class PlaneCollider : public Collider {
public:
    static constexpr const char* type_name = "PlaneCollider";
    static void describe(TypeBuilder<PlaneCollider>& t) {
        describe_shape(t);
        t.field("size", &PlaneCollider::size).about("the plane's extent along x and z; y is unused", "m");
    }
    Vec3 size{10.0F, 0.0F, 10.0F};  // y unused
};

}  // namespace engine
