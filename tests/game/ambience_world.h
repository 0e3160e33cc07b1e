#pragma once
// A world with the game's types for the ambience components, built by hand: paths of waypoints,
// walkers, a player, cameras. The event log keeps every line; the statics (the walkers' shared
// parent among them) are back at their launch values in every test.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event_log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/settings/settings_store.h"
#include "game/ambience/waypoint_walker.h"
#include "game/ambience/wpc.h"
#include "game/game_types.h"

namespace game_test {

class AmbienceWorld {
public:
    AmbienceWorld() : store(engine::make_memory_store()), world(game::registry(), log, *store) {
        game::registry().reset_statics();
        log.record_events(true);
    }
    AmbienceWorld(const AmbienceWorld&) = delete;
    AmbienceWorld& operator=(const AmbienceWorld&) = delete;
    ~AmbienceWorld() { game::registry().reset_statics(); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.step();
        }
    }

    // A container with one waypoint per position; std::nullopt leaves a null entry.
    game::WPC& path(const std::vector<std::optional<engine::Vec3>>& points, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& root = world.create_object("Path_" + std::to_string(paths_++), parent);
        auto& container = root.add_component<game::WPC>();
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (!points[i]) {
                container.waypoints.emplace_back();
                continue;
            }
            engine::SceneObject& w = world.create_object("WP_" + std::to_string(i), &root);
            w.set_position(*points[i]);
            container.waypoints.push_back(w.add_component<game::WPC_Waypoint>().handle<game::WPC_Waypoint>());
        }
        return container;
    }

    engine::SceneObject& figure(const std::string& name) {
        engine::SceneObject& t = world.create_template(name);
        return t;
    }

    // A spawner on `path` with one figure; the player stands at `player_at`.
    game::WaypointWalker& walker(game::WPC& on, int clones, const engine::Vec3& player_at = engine::Vec3{0.0F},
                                 engine::SceneObject* parent = nullptr) {
        if (player_ == nullptr) {
            player_ = &world.create_object("Bus");
        }
        player_->set_position(player_at);
        engine::SceneObject& o = world.create_object("Walkers_" + std::to_string(walkers_++), parent);
        auto& w = o.add_component<game::WaypointWalker>();
        w.waypointsContainer = on.handle<game::WPC>();
        w.prefabToSpawn = {figure("Figure_" + std::to_string(walkers_)).handle()};
        w.numberOfClones = clones;
        w.player = player_->handle();
        return w;
    }

    [[nodiscard]] engine::SceneObject& player() const { return *player_; }

    // Every log line so far as "level: text".
    [[nodiscard]] std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& l : log.lines()) {
            out.push_back(std::string(engine::to_string(l.level)) + ": " + l.message);
        }
        return out;
    }

    engine::EventLog log;
    std::unique_ptr<engine::SettingsStore> store;
    engine::World world;

private:
    engine::SceneObject* player_ = nullptr;
    int paths_ = 0;
    int walkers_ = 0;
};

}  // namespace game_test
