#pragma once
// A component that writes every callback it receives to the world's event log as a "call" event,
// so a test reads the order the engine called things in, mixed with the engine's own events.
// `react` lets a test act from inside a callback (destroy, spawn, stop sequences): the re-entry
// cases where deferred changes go wrong.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace fixtures {

class Recorder : public engine::Component {
public:
    static constexpr const char* type_name = "Recorder";
    static void describe(engine::TypeBuilder<Recorder>& t) {
        t.field("label", &Recorder::label).field("every_frame", &Recorder::every_frame);
    }

    // Names this recorder in the calls; empty: the object's name.
    std::string label;
    // Whether update and late_update are written too.
    bool every_frame = true;
    // Runs after each written callback with the hook's name ("update", "trigger_enter", ...).
    // Copies of the component carry it, so a template can hand it to its copies.
    std::function<void(Recorder& self, std::string_view hook)> react;

    [[nodiscard]] std::string name() const;

protected:
    void awake() override { note("awake"); }
    void on_enable() override { note("on_enable"); }
    void start() override { note("start"); }
    void update() override;
    void late_update() override;
    void on_disable() override { note("on_disable"); }
    void on_destroy() override { note("on_destroy"); }
    void on_trigger_enter(engine::Collider& other) override { note("trigger_enter", &other); }
    void on_trigger_stay(engine::Collider& other) override { note("trigger_stay", &other); }
    void on_trigger_exit(engine::Collider& other) override { note("trigger_exit", &other); }
    void on_collision_enter(engine::Collider& other) override { note("collision_enter", &other); }
    void on_application_pause(bool paused) override { note(paused ? "pause" : "resume"); }
    void on_application_quit() override { note("quit"); }

private:
    void note(std::string_view hook, const engine::Collider* other = nullptr);
};

}  // namespace fixtures
