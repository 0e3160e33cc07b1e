#pragma once
// The cut-scene director as the game sees it: a cut-scene object plays its prepared timeline
// while it is active and stops when it goes inactive. Nothing is animated headless; playing and
// stopping go to the event log, with how far the timeline got.

#include <string>

#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace platform {

class CutSceneDirector : public engine::Component {
public:
    static constexpr const char* type_name = "CutSceneDirector";
    static void describe(engine::TypeBuilder<CutSceneDirector>& t) {
        t.field("timeline", &CutSceneDirector::timeline)
            .about("the name of the prepared timeline it plays")
            .field("length", &CutSceneDirector::length)
            .about("how long the timeline plays; 0 holds the last frame for ever", "s")
            .field("title", &CutSceneDirector::title)
            .about("its caption as a player reads it while it plays (\"Dubai Marina\"); empty: none")
            .property<float>("time", [](const CutSceneDirector& d) { return d.time(); })
            .property<bool>("playing", [](const CutSceneDirector& d) { return d.playing(); });
    }

    std::string timeline;
    float length = 0.0F;  // seconds of game time; 0 holds the last frame for ever
    std::string title;

    [[nodiscard]] float time() const { return time_; }
    [[nodiscard]] bool playing() const { return playing_; }

protected:
    void on_enable() override;
    void on_disable() override;
    void update() override;

private:
    float time_ = 0.0F;
    bool playing_ = false;
};

}  // namespace platform
