#pragma once
// A world with the game's types for the ambience components, built by hand: paths of waypoints,
// walkers, a player, cameras. The event log keeps every line; the statics (the walkers' shared
// parent among them) are back at their launch values in every test.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event_log.h"
#include "engine/core/random.h"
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

// How a crowd is walked to compare the two neighbour searches.
struct CrowdWalkSetup {
    float move_speed = 2.0F;
    float radius = 2.5F;
    bool keep_height = false;
    float time_scale = 1.0F;
    // Where the walkers' shared parent is put after spawning, turned, and its scale; a parent far
    // away rounds the walkers' positions coarsely on their way through it.
    std::optional<engine::Vec3> parent_at;
    engine::Vec3 parent_scale{1.0F};
};

struct CrowdWalkResult {
    std::vector<engine::Vec3> positions;  // (-1, -1, -1) for a walker destroyed on the way
    std::vector<std::int32_t> targets;
};

// 160 clones asked of 40 random waypoints (one left empty) and three figures, so 117 walkers,
// walked `frames` frames with one search while the player circles through them, so walkers are
// switched on and off; one walker is destroyed on the way.
inline CrowdWalkResult walk_crowd(const CrowdWalkSetup& setup, game::WaypointWalker::NeighbourSearch search,
                                  int frames) {
    using engine::Vec3;
    AmbienceWorld w;
    engine::Random random(7);
    std::vector<std::optional<Vec3>> points;
    for (int i = 0; i < 40; ++i) {
        points.emplace_back(Vec3{random.range(-30.0F, 30.0F), random.range(-1.0F, 1.0F), random.range(-30.0F, 30.0F)});
    }
    points[13] = std::nullopt;
    auto& walker = w.walker(w.path(points), 160);
    walker.prefabToSpawn.push_back(w.figure("Second").handle());
    walker.prefabToSpawn.push_back(w.figure("Third").handle());
    walker.moveSpeed = setup.move_speed;
    walker.avoidanceRadius = setup.radius;
    walker.preserveYPosition = setup.keep_height;
    walker.neighbour_search = search;
    walker.activationRange = 35.0F;
    w.world.set_time_scale(setup.time_scale);
    for (int f = 0; f < frames; ++f) {
        const float angle = static_cast<float>(f) * 0.02F;
        w.player().set_position({20.0F * std::cos(angle), 0.0F, 20.0F * std::sin(angle)});
        if (f == 1 && setup.parent_at) {
            // The walkers stay where they are in the world; only their parent moves.
            std::vector<Vec3> at;
            for (const auto& o : walker.spawnedPrefabs) {
                at.push_back(o->position());
            }
            engine::SceneObject& parent = *game::WaypointWalker::parentObject.get();
            parent.set_position(*setup.parent_at);
            parent.set_rotation(engine::look_rotation(Vec3{1.0F, 0.0F, 2.0F}, Vec3{0.0F, 1.0F, 0.0F}));
            parent.set_local_scale(setup.parent_scale);
            for (std::size_t i = 0; i < at.size(); ++i) {
                walker.spawnedPrefabs[i]->set_position(at[i]);
            }
        }
        if (f == 50) {
            w.world.destroy(*walker.spawnedPrefabs[5].get());
        }
        w.step();
    }
    CrowdWalkResult out;
    for (const auto& o : walker.spawnedPrefabs) {
        out.positions.push_back(o.alive() ? o->position() : Vec3{-1.0F});
    }
    out.targets = walker.currentWaypointIndices;
    return out;
}

}  // namespace game_test
