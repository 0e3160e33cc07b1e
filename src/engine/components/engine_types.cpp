/*
 * Adds the engine's component types to the registry it is given: sound, drawing, animation,
 * colliders and the pieces of a screen. Types are passed as template arguments, so no component is
 * named here by text.
 */
#include "engine/components/engine_types.h"

#include "engine/components/animator.h"
#include "engine/components/audio_source.h"
#include "engine/components/layout.h"
#include "engine/components/rendering.h"
#include "engine/components/subtitle.h"
#include "engine/components/ui.h"
#include "engine/core/registry.h"
#include "engine/physics/colliders.h"
#include "engine/physics/plane_collider.h"
#include "engine/render/look.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hold_control.h"
#include "engine/ui/image.h"

namespace engine {

// A further component needs its header among the includes as well as a line here. One header may
// bring several types, as rendering.h does with `Camera`, `Light` and `Renderer`.
void register_engine_types(Registry& registry) {
    registry.add<AudioSource>(true);
    registry.add<Camera>(true);
    registry.add<Light>(true);
    registry.add<Renderer>(true);
    registry.add<Animator>(true);
    registry.add<Rigidbody>(true);
    registry.add<BoxCollider>(true);
    registry.add<SphereCollider>(true);
    registry.add<PlaneCollider>(true);
    registry.add<Button>(true);
    registry.add<Slider>(true);
    registry.add<Text>(true);
    registry.add<InputField>(true);
    registry.add<RectTransform>(true);
    registry.add<TextLayout>(true);
    registry.add<PointerClickRelay>(true);
    registry.add<Canvas>(true);
    registry.add<SafeArea>(true);
    registry.add<Image>(true);
    registry.add<HoldControl>(true);
    registry.add<Look>(true);
    registry.add<Weather>(true);
    registry.add<Subtitle>(true);
}

}  // namespace engine
