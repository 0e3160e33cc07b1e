#pragma once
// A world for the start-up and menu screens: the shipped scene data with the game's own types, a
// store in memory that outlives a scene (so a menu can be restarted on the same saved state), a
// chosen device memory, and the statics reset as at a fresh launch.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/components/ui.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/settings/settings_store.h"
#include "level_world.h"

namespace game_test {

class ShellWorld {
public:
    explicit ShellWorld(int device_memory_mb = 4096)
        : store(engine::make_memory_store()), world(registry(), log, *store, engine::WorldOptions{1, device_memory_mb}) {
        reset_statics();
        log.record_events(true);
        world.set_scene_builder([library = shipped_scenes()](engine::World& w, int index) {
            return library != nullptr && library->build(w, index);
        });
    }
    ShellWorld(const ShellWorld&) = delete;
    ShellWorld& operator=(const ShellWorld&) = delete;
    ~ShellWorld() { reset_statics(); }

    // A registered facade kept alive, as the start scene leaves one behind.
    void add_facade() { world.create_object("Ads").add_component<game::AdsController>(); }

    // Loads a scene and runs its first frame.
    void start_scene(int index) {
        world.load_scene(index);
        world.step();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.step();
        }
    }
    void run_seconds(double seconds) { step(static_cast<int>(seconds * 60.0 + 0.5)); }

    [[nodiscard]] engine::SceneObject& at(std::string_view path) const {
        engine::SceneObject* o = world.find_path(path);
        if (o == nullptr) {
            throw std::runtime_error("no object at " + std::string(path));
        }
        return *o;
    }
    [[nodiscard]] bool shown(std::string_view path) const { return at(path).active_in_hierarchy(); }
    [[nodiscard]] std::string text(std::string_view path) const { return at(path).get_component<engine::Text>()->text(); }
    // Clicks as a player does; false when the button is hidden or not interactable.
    bool click(std::string_view path) { return at(path).get_component<engine::Button>()->click(); }

    [[nodiscard]] std::vector<engine::Json> events(std::string_view kind) const {
        std::vector<engine::Json> out;
        for (const auto& e : log.recorded()) {
            if (e["ev"] == kind) {
                out.push_back(e);
            }
        }
        return out;
    }
    [[nodiscard]] std::vector<std::string> ad_requests() const {
        std::vector<std::string> out;
        for (const auto& e : events("ad_request")) {
            out.push_back(e["op"].get<std::string>() + (e.contains("index") ? "(" + e["index"].dump() + ")" : ""));
        }
        return out;
    }
    [[nodiscard]] int count_lines(std::string_view part) const {
        return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(), [part](const engine::LogLine& l) {
            return l.message.find(part) != std::string::npos;
        }));
    }

    engine::EventLog log;
    std::unique_ptr<engine::SettingsStore> store;
    engine::World world;
};

}  // namespace game_test
