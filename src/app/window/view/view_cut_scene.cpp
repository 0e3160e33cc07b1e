// A cut-scene's framing: while a cut-scene director plays, the view is letterboxed. Its caption, the
// title a player reads, is the level screen's own (a label the game writes), drawn with the rest
// of the screen over the bars.

#include "app/window/view/view_world.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "platform/cutscene/cut_scene_director.h"

namespace app::window {

namespace {

constexpr float bar_share = 0.12F;  // of the height, top and bottom

}  // namespace

void draw_cut_scene(const engine::World& world, ImDrawList& draw, ImVec2 size) {
    const engine::TypeInfo* type = world.registry().find<platform::CutSceneDirector>();
    if (type == nullptr) {
        return;
    }
    for (const engine::Component* c : world.components_of(*type)) {
        const auto& director = static_cast<const platform::CutSceneDirector&>(*c);
        if (!director.playing() || !director.object().active_in_hierarchy()) {
            continue;
        }
        const float bar = size.y * bar_share;
        draw.AddRectFilled({0.0F, 0.0F}, {size.x, bar}, IM_COL32(0, 0, 0, 255));
        draw.AddRectFilled({0.0F, size.y - bar}, size, IM_COL32(0, 0, 0, 255));
        return;  // one framing, for the first that plays
    }
}

}  // namespace app::window
