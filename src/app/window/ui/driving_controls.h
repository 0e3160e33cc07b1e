#pragma once
// The window's keyboard driving: the keys (arrows or WASD, Q / E to tilt) held while the bus's own
// controls are shown, whose command goes to the bus's VehicleController. The on-screen pedals and
// wheel are the level's screen, held through the engine's fingers.

#include "app/window/ui/driving_input.h"

namespace engine {
class World;
}

namespace app::window {

class DrivingControls {
public:
    void hold(DrivingInput::Control control, bool held) { input_.hold(control, held); }
    // Hands a frame `seconds` long of the keys' command to the bus. A bus left alone by the keys
    // hears nothing, so whatever else drives it (a finger, a script, the autopilot) keeps it.
    void step(engine::World& world, float seconds);

private:
    DrivingInput input_;
    bool commanding_ = false;
};

}  // namespace app::window
