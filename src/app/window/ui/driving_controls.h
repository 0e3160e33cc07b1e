#pragma once
// The driving controls of the window: the keys (arrows or WASD, Q / E to tilt) and the on-screen
// controls of the mode the game chose, drawn while the bus's own controls are shown; their command
// goes to the bus's VehicleController.

#include "app/window/ui/driving_input.h"
#include "app/window/ui/ui_drawn.h"

namespace engine {
class World;
}

namespace app::window {

class DrivingControls {
public:
    void hold(DrivingInput::Control control, bool held) { input_.hold(control, held); }
    // Draws the controls with their bottom at `bottom` and hands the frame's command to the bus. A bus left alone by the driver
    // hears nothing, so whatever else drives it (a script, the autopilot) keeps it.
    void draw(engine::World& world, float bottom, DrawnLayout& drawn);

private:
    DrivingInput input_;
    bool commanding_ = false;
};

}  // namespace app::window
