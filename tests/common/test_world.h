#pragma once
// A world ready for a test: a registry with the engine's own types and the Recorder, an event log
// that keeps every event, and a store in memory. Tests add their own component types to
// `registry` before they create any.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/recorder.h"
#include "engine/core/event_log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/settings/settings_store.h"

namespace fixtures {

class TestWorld {
public:
    explicit TestWorld(engine::WorldOptions options = {});
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    engine::Registry registry;
    engine::EventLog log;
    std::unique_ptr<engine::SettingsStore> store;
    engine::World world;

    void step(int frames = 1);
    // The frame the last step ran (0 for the first).
    [[nodiscard]] std::int64_t frame() const { return world.clock().frame(); }

    engine::SceneObject& object(std::string name, engine::SceneObject* parent = nullptr) {
        return world.create_object(std::move(name), parent);
    }
    // An object carrying a Recorder; with `every_frame` false only the lifecycle is written.
    Recorder& recorded(std::string name, engine::SceneObject* parent = nullptr, bool every_frame = true);

    // A note of the test's own among the recorded calls (from a posted task, a sequence, ...).
    void mark(const std::string& what);
    // The calls written since the last take.
    std::vector<std::string> take_calls();
    // Every recorded event of this kind ("scene_loaded", "active", ...).
    [[nodiscard]] std::vector<engine::Json> events(std::string_view kind) const;
    // The messages of every error line so far.
    [[nodiscard]] std::vector<std::string> errors() const;

private:
    std::size_t taken_ = 0;
};

}  // namespace fixtures
