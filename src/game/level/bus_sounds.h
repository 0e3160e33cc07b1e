#pragma once
// What the bus sounds like: its engine's loop while the engine runs (from the level's start until
// it is won or paused), higher and louder with speed; the horn, on a button of the driving screen
// (and a key in the window); the brakes when they are held at speed. The doors are heard where the
// stops open and close them. The game decides here what plays and at what pitch and volume; a
// mixer, where there is one, only plays it.

#include "engine/components/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/registry.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game {

class BusSounds : public engine::Component {
public:
    static constexpr const char* type_name = "BusSounds";
    static void describe(engine::TypeBuilder<BusSounds>& t);

    engine::Handle<platform::VehicleController> bus;
    engine::Handle<engine::AudioSource> engine_sound;  // a loop; the sound slider sets its volume
    engine::Handle<engine::AudioSource> horn_sound;
    engine::Handle<engine::AudioSource> brake_sound;
    float idle_pitch = 0.8F;   // at rest
    float top_pitch = 1.8F;    // at the bus's top speed
    float idle_volume = 0.5F;  // of the effect volume, at rest
    float top_volume = 1.0F;   // of the effect volume, at the bus's top speed
    float brake_speed = 4.0F;  // m/s: slower than this the brakes are not heard

    static inline engine::Handle<BusSounds> instance;

    // The engine's note at a speed (m/s, either way) for a bus whose top speed is `top_speed`.
    struct Note {
        float pitch = 1.0F;
        float volume = 1.0F;  // the share of the source's volume heard
    };
    [[nodiscard]] Note engine_note(float speed, float top_speed) const;

    void Horn();
    // The engine starts (its loop plays from the start) and stops.
    void engine_on();
    void engine_off();
    [[nodiscard]] bool engine_running() const { return running_; }
    // The level's engine, where the level has one: the level's pause and win stop it.
    static void set_engine(bool running);

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void follow_speed(const platform::VehicleController& vehicle);
    void hear_brakes(const platform::VehicleController& vehicle);

    bool running_ = false;
    bool braking_ = false;  // held at speed since the last frame: heard once a press
};

}  // namespace game
