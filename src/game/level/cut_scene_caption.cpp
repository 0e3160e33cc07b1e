/*
 * Each late update the label gets the title of the first director in the world's list that is
 * playing and whose object is active in the hierarchy.
 */
#include "game/level/cut_scene_caption.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "platform/cutscene/cut_scene_director.h"

namespace game {

void CutSceneCaption::describe(engine::TypeBuilder<CutSceneCaption>& t) {
    t.field("caption", &CutSceneCaption::caption).about("the label that shows the playing cut-scene's title");
}

void CutSceneCaption::late_update() {
    engine::Text* label = caption.get();
    const engine::TypeInfo* type = world().registry().find<platform::CutSceneDirector>();
    // Without a label or a registered director type nothing is written, so a label keeps its last
    // text.
    if (label == nullptr || type == nullptr) {
        return;
    }
    std::string title;
    for (const engine::Component* c : world().components_of(*type)) {
        const auto& director = static_cast<const platform::CutSceneDirector&>(*c);
        if (director.playing() && director.object().active_in_hierarchy()) {
            title = director.title;
            break;
        }
    }
    label->show(title);
}

}  // namespace game
