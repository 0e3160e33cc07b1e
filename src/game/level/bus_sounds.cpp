/*
 * Drives a bus's engine loop, horn and brake sounds from its vehicle controller. A running flag
 * gates the per-frame work: while it is set, each update turns the current speed into pitch and
 * gain, then checks the brake pedal. Other code switches the engine through a static call that
 * reaches the instance registered on awake. The horn ignores the flag and can sound with the
 * engine off.
 */
#include "game/level/bus_sounds.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "game/common/refs.h"
#include "platform/vehicle/mobile_input.h"

namespace game {

void BusSounds::describe(engine::TypeBuilder<BusSounds>& t) {
    t.field("bus", &BusSounds::bus)
        .about("the bus's vehicle controller, whose speed the engine follows and whose brake is heard")
        .field("engine_sound", &BusSounds::engine_sound)
        .about("the engine's looping sound; the player's sound slider sets its volume")
        .field("horn_sound", &BusSounds::horn_sound)
        .about("the horn, played by Horn")
        .field("brake_sound", &BusSounds::brake_sound)
        .about("the brakes, played once each time the brake is pressed at speed")
        .field("idle_pitch", &BusSounds::idle_pitch)
        .about("the engine's pitch at rest, 1 as recorded")
        .field("top_pitch", &BusSounds::top_pitch)
        .about("the engine's pitch at the bus's top speed")
        .field("idle_volume", &BusSounds::idle_volume)
        .about("the engine's volume at rest, a share of the effect volume")
        .field("top_volume", &BusSounds::top_volume)
        .about("the engine's volume at the bus's top speed, a share of the effect volume")
        .field("brake_speed", &BusSounds::brake_speed)
        .about("the speed below which the brakes are not heard", "m/s")
        .property<bool>("engine_running", [](const BusSounds& s) { return s.engine_running(); })
        .static_field("instance", &instance)
        .operation<&BusSounds::Horn>("Horn");
}

// A top speed of zero or less gives the idle note instead of dividing by it, and speeds beyond the
// top are held at the top note.
BusSounds::Note BusSounds::engine_note(float speed, float top_speed) const {
    // The share of the top speed, either way: reversing revs the engine as driving does.
    const float share = top_speed > 0.0F ? std::clamp(std::abs(speed) / top_speed, 0.0F, 1.0F) : 0.0F;
    // With the default settings, -5 m/s on a bus with a top speed of 20 gives a share of 0.25, so
    // pitch 1.05 and volume 0.625.
    return {std::lerp(idle_pitch, top_pitch, share), std::lerp(idle_volume, top_volume, share)};
}

void BusSounds::Horn() {
    if (engine::AudioSource* horn = live(*this, horn_sound)) {
        horn->play();
    }
}

void BusSounds::engine_on() {
    if (running_) {
        return;
    }
    // Set before the sound is looked up, so the engine counts as running, and brakes are still
    // heard, even when there is no engine sound.
    running_ = true;
    if (engine::AudioSource* sound = live(*this, engine_sound)) {
        // Pitch and gain are set before play, so the loop does not begin with the note left from
        // an earlier run.
        if (const platform::VehicleController* vehicle = bus.get()) {
            follow_speed(*vehicle);
        }
        sound->play();
    }
}

void BusSounds::engine_off() {
    if (!running_) {
        return;
    }
    running_ = false;
    // Forgetting the press means a pedal still held when the engine restarts counts as a new one,
    // and sounds again if the bus is at speed.
    braking_ = false;
    if (engine::AudioSource* sound = live(*this, engine_sound)) {
        sound->stop();
    }
}

// Does nothing when no instance is registered, and repeating the current state neither restarts
// nor stops the loop.
void BusSounds::set_engine(bool running) {
    if (BusSounds* sounds = instance.get()) {
        if (running) {
            sounds->engine_on();
        } else {
            sounds->engine_off();
        }
    }
}

void BusSounds::awake() { instance = handle<BusSounds>(); }

void BusSounds::start() { engine_on(); }

void BusSounds::update() {
    if (!running_) {
        return;
    }
    const platform::VehicleController* vehicle = live(*this, bus);
    if (vehicle == nullptr) {
        return;
    }
    follow_speed(*vehicle);
    hear_brakes(*vehicle);
}

void BusSounds::follow_speed(const platform::VehicleController& vehicle) {
    engine::AudioSource* sound = engine_sound.get();
    if (sound == nullptr) {
        return;
    }
    const Note note = engine_note(vehicle.speed(), vehicle.max_speed);
    // The player's sound slider keeps the source's volume; the speed sets the share of it heard.
    sound->set_pitch(note.pitch);
    sound->set_gain(note.volume);
}

void BusSounds::hear_brakes(const platform::VehicleController& vehicle) {
    // The brake as the wheels get it: a finger on the screen's pedal rules the driver's own input.
    const bool held = vehicle.has_control() &&
                      platform::touch_axes(world()).brake.value_or(vehicle.brake) > 0.0F;
    // With the default 4 m/s, a pedal pressed at 3 stays silent, but sounds if the bus reaches 4
    // while it is still held.
    const bool heard = held && std::abs(vehicle.speed()) >= brake_speed;
    if (heard && !braking_) {
        if (engine::AudioSource* brakes = live(*this, brake_sound)) {
            brakes->play();
        }
    }
    // A press is over when the pedal is let go; slowing below the speed only ends this one's sound.
    braking_ = held && (braking_ || heard);
}

}  // namespace game
