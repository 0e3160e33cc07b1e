#pragma once
// The time a level took, as its win panel shows it ("Time 3:25"): the game time the bus could be
// driven, that is while the level's driving screen was shown (cut-scenes, pauses and ads left out).
// Written without an event, as the other readouts are.

#include "engine/components/ui.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"

namespace game {

class LevelTime : public engine::Component {
public:
    static constexpr const char* type_name = "LevelTime";
    static void describe(engine::TypeBuilder<LevelTime>& t);

    engine::ObjectRef driving;          // the driving screen: its time counts while it is shown
    engine::Handle<engine::Text> shown;  // where the time taken is written

    [[nodiscard]] double seconds() const { return seconds_; }

protected:
    void update() override;

private:
    double seconds_ = 0.0;
};

// "Time 3:25"; an hour or more reads "Time 1:02:05".
[[nodiscard]] std::string time_taken_text(double seconds);

}  // namespace game
