#pragma once
// A driver that plays a level as a player would, for headless runs and benchmarks: it steers the
// bus along the level's route (the one route of its list that is shown), keeps a sensible speed,
// and presses the controls a player presses once they have been on screen for a moment. It
// leaves everything else to the game. The switch lives in the world, so it survives scene loads
// (each gameplay scene brings its own bus and so its own autopilot).

#include <vector>

#include "engine/components/ui.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/service.h"
#include "engine/core/value.h"
#include "platform/autopilot/route.h"

namespace engine {
class World;
}

namespace platform {

class AutopilotSwitch : public engine::Service {
public:
    explicit AutopilotSwitch(engine::World& world) : world_(world) {}
    [[nodiscard]] bool on() const { return on_; }
    void set(bool on);
    // Whether a level was started by the autopilot in this run; the menu then leads out.
    [[nodiscard]] bool played() const { return played_; }
    void note_played() { played_ = true; }
    // A full-screen ad covers the game: like a player, the autopilot sees nothing else and
    // touches nothing until the ad has closed.
    [[nodiscard]] bool covered_by_ad() const;

private:
    engine::World& world_;
    bool on_ = false;
    bool played_ = false;
};

class Autopilot : public engine::Component {
public:
    static constexpr const char* type_name = "Autopilot";
    static void describe(engine::TypeBuilder<Autopilot>& t) {
        t.field("routes", &Autopilot::routes)
            .about("the level routes; each route's children are its waypoints, and only a shown route is followed")
            .field("presses", &Autopilot::presses)
            .about("the buttons a player presses when they come up, once each time")
            .field("press_delay", &Autopilot::press_delay)
            .about("how long a button is on screen before it is pressed, in real time", "s")
            .field("cruise_speed", &Autopilot::cruise_speed)
            .about("the speed on a straight road", "m/s")
            .field("corner_speed", &Autopilot::corner_speed)
            .about("the speed through a right-angle bend", "m/s")
            .field("look_ahead", &Autopilot::look_ahead)
            .about("how far along the route the point lies that the bus steers at", "m")
            .property<float>("progress", [](const Autopilot& a) { return a.progress(); });
    }

    // Each route's children, in order, are its waypoints; only a shown route is followed.
    std::vector<engine::ObjectRef> routes;
    // The buttons a player presses when they come up (start engine, confirm, next), once each
    // time one comes up.
    std::vector<engine::Handle<engine::Button>> presses;
    float press_delay = 0.5F;    // real seconds a button is on screen before it is pressed
    float cruise_speed = 16.0F;  // m/s on a straight road
    float corner_speed = 7.0F;   // m/s through a right-angle bend
    float look_ahead = 14.0F;    // m along the route to the point the bus steers at

    // Distance along the followed route to the bus's nearest point, m.
    [[nodiscard]] float progress() const { return progress_; }

protected:
    void update() override;

private:
    void drive();
    [[nodiscard]] const Route& followed(const engine::ObjectRef* shown);
    void press();
    void let_go();

    // Per press: real seconds its button has been usable, and whether it was pressed since it
    // came up (a player presses a button once, then waits for what it does).
    std::vector<float> shown_for_;
    std::vector<bool> pressed_;
    // The route last followed, and which shown route (with how many waypoints) it was read from.
    Route route_;
    engine::ObjectRef route_root_;
    std::size_t route_points_ = 0;
    float progress_ = 0.0F;
    bool driving_ = false;
};

}  // namespace platform
