#pragma once
// A walker spawner: on its first frame it copies its figures onto the waypoints of a path, and
// every frame it walks each copy back and forth along the path, steering the copies apart when
// they come close and hiding the ones far from the player's bus.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"
#include "game/ambience/avoidance.h"
#include "game/ambience/wpc.h"

namespace game {

class WaypointWalker : public engine::Component {
public:
    static constexpr const char* type_name = "WaypointWalker";
    static void describe(engine::TypeBuilder<WaypointWalker>& t);

    WaypointWalker() = default;
    // A copy carries the designer's values; its walkers are its own, made on its first frame.
    WaypointWalker(const WaypointWalker& other);
    WaypointWalker& operator=(const WaypointWalker&) = delete;

    engine::Handle<WPC> waypointsContainer;
    std::vector<engine::ObjectRef> prefabToSpawn;  // empty entries are skipped
    float moveSpeed = 2.0F;                        // units a second; also the turning rate
    std::int32_t numberOfClones = 5;
    engine::ObjectRef player;
    float activationRange = 50.0F;
    float avoidanceRadius = 2.0F;
    float avoidanceStrength = 1.5F;
    bool preserveYPosition = true;

    // Entry k of each belongs to walker k.
    std::vector<engine::ObjectRef> spawnedPrefabs;
    std::vector<std::int32_t> currentWaypointIndices;
    std::vector<std::int32_t> waypointDirections;

    // Shared by every walker spawner; belongs to the scene it was made in.
    static engine::ObjectRef parentObject;

    // How the avoidance step finds the walkers near one; both give the same positions.
    enum class NeighbourSearch { pairwise, grid };
    NeighbourSearch neighbour_search = NeighbourSearch::grid;

    // One per-frame pass; what the engine's update calls.
    void move_walkers();

protected:
    void start() override;
    void update() override { move_walkers(); }

private:
    [[nodiscard]] int FindNextValidWaypointIndex(int currentIndex, int direction) const;
    [[nodiscard]] bool valid_entry(int index) const;
    [[nodiscard]] engine::Vec3 avoidance(int k) const;

    // Scratch of one pass, kept to spare allocations.
    std::vector<engine::SceneObject*> walkers_;
    std::vector<engine::Vec3> positions_;
    std::vector<char> present_;  // exists
    std::vector<char> counts_;   // exists and active in the scene
    AvoidanceGrid grid_;
    bool grid_in_use_ = false;
};

}  // namespace game
