#pragma once
// Small effects that designers put on scene objects: a billboard that faces a camera, a texture
// that scrolls, a rotation that stays fixed in the world while the parent turns, and an empty
// behaviour that the project carries.

#include "engine/components/rendering.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace game {

class LookAtCamera : public engine::Component {
public:
    static constexpr const char* type_name = "LookAtCamera";
    static void describe(engine::TypeBuilder<LookAtCamera>& t) {
        t.field("lookAtCamera", &LookAtCamera::lookAtCamera)
            .about("the camera it faces; the scene's main camera when not set")
            .field("lookOnlyOnAwake", &LookAtCamera::lookOnlyOnAwake)
            .about("it turns once when it wakes instead of every frame")
            .operation<&LookAtCamera::LookCam>("LookCam");
    }

    engine::Handle<engine::Camera> lookAtCamera;  // the scene's main camera when not set
    bool lookOnlyOnAwake = false;

    // Turns the object's forward axis towards the camera, world up kept up.
    void LookCam();

protected:
    void start() override;
    void update() override;
};

class Animationtexture : public engine::Component {
public:
    static constexpr const char* type_name = "Animationtexture";
    static void describe(engine::TypeBuilder<Animationtexture>& t) {
        t.field("Animationspeed", &Animationtexture::Animationspeed)
            .about("how fast the texture scrolls along u and v; z is unused", "texture units/s")
            .state("uvOffset", &Animationtexture::uvOffset);
    }

    // Texture units a second, (u, v, unused).
    engine::Vec3 Animationspeed{-0.5F, 0.0F, 0.0F};
    engine::Vec3 uvOffset{0.0F};

protected:
    void late_update() override;
};

class LockRotation : public engine::Component {
public:
    static constexpr const char* type_name = "LockRotation";
    static void describe(engine::TypeBuilder<LockRotation>& /*t*/) {}

protected:
    void awake() override;
    void late_update() override;

private:
    engine::Quat rotation = engine::identity_rotation;  // the world rotation at creation
};

class NewBehaviourScript : public engine::Component {
public:
    static constexpr const char* type_name = "NewBehaviourScript";
    static void describe(engine::TypeBuilder<NewBehaviourScript>& /*t*/) {}
};

}  // namespace game
