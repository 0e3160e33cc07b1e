/*
 * Sets up a world over a registry, a log and a memory store, and answers a test's questions from
 * that log. Recorder and mark() both write "call" events, which take_calls() hands out once in the
 * order they were logged. events() and errors() read the whole log anew each time and move
 * nothing.
 */
#include "common/test_world.h"

#include "engine/components/engine_types.h"
#include "engine/core/scene_object.h"

namespace fixtures {

namespace {
engine::Registry make_registry() {
    engine::Registry registry;
    engine::register_engine_types(registry);
    registry.add<Recorder>();
    return registry;
}
}  // namespace

// The world is built from the other three members, so it must stay declared after them.
TestWorld::TestWorld(engine::WorldOptions options)
    : registry(make_registry()), store(engine::make_memory_store()), world(registry, log, *store, options) {
    log.record_events(true);
}

void TestWorld::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        world.step();
    }
}

Recorder& TestWorld::recorded(std::string name, engine::SceneObject* parent, bool every_frame) {
    engine::SceneObject& o = object(std::move(name), parent);
    auto& r = o.add_component<Recorder>();
    r.every_frame = every_frame;
    return r;
}

void TestWorld::mark(const std::string& what) { log.emit("call", engine::Json{{"what", what}}); }

std::vector<std::string> TestWorld::take_calls() {
    std::vector<std::string> calls;
    const auto& all = log.recorded();
    // With 5 events logged and taken_ at 3, only events 3 and 4 are looked at. Other kinds are
    // passed over here but stay visible to events().
    for (; taken_ < all.size(); ++taken_) {
        if (all[taken_]["ev"] == "call") {
            calls.push_back(all[taken_]["what"].get<std::string>());
        }
    }
    return calls;
}

std::vector<engine::Json> TestWorld::events(std::string_view kind) const {
    std::vector<engine::Json> found;
    for (const auto& e : log.recorded()) {
        if (e["ev"] == kind) {
            found.push_back(e);
        }
    }
    return found;
}

std::vector<std::string> TestWorld::errors() const {
    std::vector<std::string> found;
    for (const auto& line : log.lines()) {
        if (line.level == engine::LogLevel::error) {
            found.push_back(line.message);
        }
    }
    return found;
}

}  // namespace fixtures
