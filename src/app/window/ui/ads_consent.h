#pragma once
// The consent form as a dialog with the person's choices, while the consent stand-in waits for a
// person's answer (ConsentPlatform::set_person_answers).

#include "app/window/ui/ui_drawn.h"
#include "app/window/ui/ui_panels.h"

namespace engine {
class World;
}

namespace app::window {

void draw_consent_form(engine::World& world, DrawnLayout& drawn, Uses& uses);

}  // namespace app::window
