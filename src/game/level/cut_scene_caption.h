#pragma once
// The caption of the cut-scene that plays: its title as a player reads it ("Dubai Marina"), on a
// label of the level's screen, empty while none plays. Written without an event: the log already
// says when each cut-scene plays and stops.

#include "engine/components/ui.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"

namespace game {

class CutSceneCaption : public engine::Component {
public:
    static constexpr const char* type_name = "CutSceneCaption";
    static void describe(engine::TypeBuilder<CutSceneCaption>& t);

    engine::Handle<engine::Text> caption;

protected:
    void late_update() override;
};

}  // namespace game
