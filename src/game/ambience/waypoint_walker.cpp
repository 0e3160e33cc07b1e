/*
 * Spawns walkers on the valid waypoints of a path once, then moves them on every update. start()
 * fills spawnedPrefabs, currentWaypointIndices and waypointDirections in step, and move_walkers()
 * reads them by the same k, so a change to one list must be matched in the others. Each pass first
 * copies positions and visibility into scratch vectors, then handles the walkers in index order
 * and writes each result back for the later ones. avoidance() reads those vectors, so it gives a
 * meaningful push only inside a pass.
 */
#include "game/ambience/waypoint_walker.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/event_log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace game {

namespace {

using engine::Vec3;
using engine::normalized;

const Vec3 world_up{0.0F, 1.0F, 0.0F};

}  // namespace

engine::ObjectRef WaypointWalker::parentObject;

void WaypointWalker::describe(engine::TypeBuilder<WaypointWalker>& t) {
    t.field("waypointsContainer", &WaypointWalker::waypointsContainer)
        .about("the path the walkers go back and forth along")
        .field("prefabToSpawn", &WaypointWalker::prefabToSpawn)
        .about("the templates the walkers are copied from, in turn; empty entries are skipped")
        .field("moveSpeed", &WaypointWalker::moveSpeed)
        .about("how fast a walker walks, and how fast it turns", "m/s")
        .field("numberOfClones", &WaypointWalker::numberOfClones)
        .about("the most walkers it makes; fewer when its valid waypoints times its valid templates are fewer")
        .field("player", &WaypointWalker::player)
        .about("the object whose distance wakes the walkers")
        .field("activationRange", &WaypointWalker::activationRange)
        .about("walkers farther than this from the player are hidden and stand still", "m")
        .field("avoidanceRadius", &WaypointWalker::avoidanceRadius)
        .about("walkers closer than this push each other apart", "m")
        .field("avoidanceStrength", &WaypointWalker::avoidanceStrength)
        .about("how hard walkers push each other apart")
        .field("preserveYPosition", &WaypointWalker::preserveYPosition)
        .about("the push apart stays horizontal")
        .state("spawnedPrefabs", &WaypointWalker::spawnedPrefabs)
        .state("currentWaypointIndices", &WaypointWalker::currentWaypointIndices)
        .state("waypointDirections", &WaypointWalker::waypointDirections)
        .static_field("parentObject", &WaypointWalker::parentObject);
}

// neighbour_search is not registered in describe(), so a copy that goes by registered fields would
// miss it; the initialiser list carries it over instead.
WaypointWalker::WaypointWalker(const WaypointWalker& other)
    : engine::Component(other), neighbour_search(other.neighbour_search) {
    engine::copy_designer_fields(other, *this);
}

// Only the lower bound is tested here, before the cast to an unsigned type; past the end,
// waypoint() itself answers null.
bool WaypointWalker::valid_entry(int index) const {
    const WPC* container = waypointsContainer.get();
    return container != nullptr && index >= 0 && container->waypoint(static_cast<std::size_t>(index)) != nullptr;
}

// Steps from the entry beside currentIndex, never testing currentIndex itself, and gives -1 once
// it runs off either end. With five entries of which 3 is empty, index 2 and direction 1 give 4,
// and index 4 and direction 1 give -1. The sum is done in 64 bits so that it cannot overflow an
// int.
int WaypointWalker::FindNextValidWaypointIndex(int currentIndex, int direction) const {
    const WPC* container = waypointsContainer.get();
    if (container == nullptr || direction == 0) {
        return -1;  // a direction of 0 would never leave the start index
    }
    const auto size = static_cast<std::int64_t>(container->waypoints.size());
    for (std::int64_t i = static_cast<std::int64_t>(currentIndex) + direction; i >= 0 && i < size; i += direction) {
        if (valid_entry(static_cast<int>(i))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void WaypointWalker::start() {
    engine::EventLog& log = world().log();
    const WPC* container = waypointsContainer.get();
    if (container == nullptr) {
        log.error("WaypointWalker: waypointsContainer is not assigned. Please assign it in the Inspector.");
        return;
    }
    if (container->waypoints.empty()) {
        log.warning("WaypointWalker: No waypoints found. Please add waypoints to the waypointsContainer in the inspector.");
        return;
    }
    std::vector<const WPC_Waypoint*> valid_waypoints;
    for (std::size_t i = 0; i < container->waypoints.size(); ++i) {
        if (const WPC_Waypoint* w = container->waypoint(i)) {
            valid_waypoints.push_back(w);
        } else {
            log.warning(fmt::format("WaypointWalker: Waypoint at index {0} is null. It will be skipped.", i));
        }
    }
    if (valid_waypoints.empty()) {
        log.error("WaypointWalker: No valid waypoints found. Please add valid waypoints to the waypointsContainer.");
        return;
    }
    log.info(fmt::format("WaypointWalker: Found {0} valid waypoints out of {1} total waypoints.",
                         valid_waypoints.size(), container->waypoints.size()));

    std::vector<const engine::SceneObject*> templates;
    for (std::size_t i = 0; i < prefabToSpawn.size(); ++i) {
        if (const engine::SceneObject* t = prefabToSpawn[i].get()) {
            templates.push_back(t);
        } else {
            log.warning(fmt::format("WaypointWalker: Prefab at index {0} is null. It will be skipped.", i));
        }
    }
    if (templates.empty()) {
        log.error("WaypointWalker: No valid prefabs found. Please assign valid prefabs in the inspector.");
        return;
    }
    log.info(fmt::format("WaypointWalker: Found {0} valid prefabs.", templates.size()));

    // The handle is static and can outlive the object it names, so it is tested for life and not
    // just for having been set. The first spawner makes the parent and later ones hang their
    // walkers under the same one.
    if (!parentObject.alive()) {
        parentObject = world().create_object("SpawnedPrefabsParent").handle();
    }

    const auto v = static_cast<std::int64_t>(valid_waypoints.size());
    const auto p = static_cast<std::int64_t>(templates.size());
    // With 3 waypoints, 2 templates and numberOfClones 5 this is min(5, 6) = 5: the walkers take
    // waypoints 0, 1, 2, 0, 1 and templates 0, 1, 0, 1, 0. A numberOfClones of zero or less spawns
    // nothing.
    const std::int64_t count = std::min<std::int64_t>(numberOfClones, v * p);
    for (std::int64_t i = 0; i < count; ++i) {
        const WPC_Waypoint* w = valid_waypoints[static_cast<std::size_t>(i % v)];
        // Turns the place in valid_waypoints back into an index of the container, which is what
        // currentWaypointIndices holds. With entries A, empty, B, the second valid waypoint B has
        // index 2. The loop ends because w was taken from this same container; a waypoint listed
        // twice gives its first index.
        std::int32_t first = 0;
        while (container->waypoint(static_cast<std::size_t>(first)) != w) {
            ++first;
        }
        const engine::SceneObject* t = templates[static_cast<std::size_t>(i % p)];
        engine::SceneObject& copy = world().instantiate(*t);
        copy.set_position(w->object().position());
        copy.set_rotation(engine::identity_rotation);
        copy.set_parent(parentObject.get(), true);
        // These three pushes belong together: they keep entry k of each list on the same walker.
        spawnedPrefabs.push_back(copy.handle());
        currentWaypointIndices.push_back(first);
        waypointDirections.push_back(1);
    }
    log.info(fmt::format("WaypointWalker: Successfully spawned {0} prefabs.", spawnedPrefabs.size()));
}

// Both searches get the same positions, counts and rule, so move_walkers() can drop the grid
// halfway through a pass and let the remaining walkers go on pairwise.
Vec3 WaypointWalker::avoidance(int k) const {
    const AvoidanceRule rule{avoidanceRadius, avoidanceStrength, preserveYPosition};
    const auto walker = static_cast<std::size_t>(k);
    return grid_in_use_ ? grid_.push(walker, positions_, counts_, rule) : pairwise_push(walker, positions_, counts_, rule);
}

void WaypointWalker::move_walkers() {
    engine::EventLog& log = world().log();
    const WPC* container = waypointsContainer.get();
    if (container == nullptr) {
        log.error("WaypointWalker: waypointsContainer is not assigned. Please assign it in the Inspector.");
        return;
    }
    if (container->waypoints.empty()) {
        log.warning("WaypointWalker: No waypoints found in the waypointsContainer.");
        return;
    }
    const engine::SceneObject* bus = player.get();
    if (bus == nullptr) {
        log.warning("WaypointWalker: Player transform is not assigned. Please assign it in the Inspector.");
        return;
    }

    // What the other walkers look like to the avoidance step: read once, then kept current as
    // each walker is switched and moved, so walker k sees 0..k-1 as this pass left them.
    const std::size_t n = spawnedPrefabs.size();
    // A destroyed walker keeps its slot, with a null pointer and present_ at 0, so that k still
    // matches the index and direction lists.
    walkers_.assign(n, nullptr);
    positions_.assign(n, Vec3{0.0F});
    present_.assign(n, 0);
    counts_.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (engine::SceneObject* o = spawnedPrefabs[i].get()) {
            walkers_[i] = o;
            positions_[i] = o->position();
            present_[i] = 1;
            counts_[i] = o->active_in_hierarchy() ? 1 : 0;
        }
    }
    // A step of unit length covers moveSpeed * dt, which the grid is given as its allowance for
    // movement: 2 m/s over 0.02 s is 0.04 m. The absolute value keeps it from going negative with
    // the speed.
    const float dt = world().clock().delta_time();
    // Every walker that exists goes into the grid, shown or not: one hidden now may be shown
    // before a later walker looks for its neighbours.
    grid_in_use_ = neighbour_search == NeighbourSearch::grid &&
                   grid_.rebuild(positions_, present_, avoidanceRadius, std::fabs(moveSpeed * dt));

    const Vec3 bus_position = bus->position();
    const auto list_size = static_cast<std::int64_t>(container->waypoints.size());

    for (std::size_t k = 0; k < n; ++k) {
        engine::SceneObject* walker = walkers_[k];
        if (walker == nullptr) {
            continue;
        }
        if (k >= currentWaypointIndices.size() || k >= waypointDirections.size()) {
            log.error(fmt::format(
                "WaypointWalker: Index {0} is out of bounds for currentWaypointIndices or waypointDirections lists.", k));
            continue;
        }
        int a = currentWaypointIndices[k];
        int d = waypointDirections[k];
        if (a < 0 || a >= list_size) {
            log.error(fmt::format("WaypointWalker: Waypoint index {0} is out of range.", a));
            continue;
        }
        // The waypoint headed for may have gone since the last pass. The replacement is stored at
        // once, so it is kept even when the walker turns out to be out of range below.
        if (!valid_entry(a)) {
            const int next = FindNextValidWaypointIndex(a, d);
            if (next == -1) {
                log.warning(fmt::format("WaypointWalker: No valid waypoints found from index {0}. Skipping this prefab.", a));
                continue;
            }
            currentWaypointIndices[k] = next;
            a = next;
        }

        const Vec3 position = positions_[k];
        if (glm::distance(bus_position, position) <= activationRange) {
            if (!walker->active_self()) {
                walker->set_active(true);
            }
            // Read back instead of assumed: an inactive parent keeps the walker inactive in the
            // scene although its own flag is on.
            counts_[k] = walker->active_in_hierarchy() ? 1 : 0;
        } else {
            // A hidden walker keeps its waypoint and direction and resumes from them when the
            // player comes near. Its count is refreshed before the loop moves on, so later walkers
            // in this pass see it as hidden.
            if (walker->active_self()) {
                walker->set_active(false);
            }
            counts_[k] = walker->active_in_hierarchy() ? 1 : 0;
            continue;
        }

        const Vec3 to_target = container->waypoint(static_cast<std::size_t>(a))->object().position() - position;
        const float dist = glm::length(to_target);
        const Vec3 push = avoidance(static_cast<int>(k));
        const Vec3 dir = normalized(to_target);
        // dir has length 1 and push is added unscaled, so a push longer than 1 outweighs the
        // heading. Normalising the sum lets the push change the direction of the step without
        // adding speed.
        Vec3 move = normalized(dir + push);
        // Gives the step back the climb towards the waypoint, which normalising with the push has
        // shrunk. A dir of (0.6, 0.8, 0) with a push of (1.4, 0, 0) normalises to about (0.93,
        // 0.37, 0), and y returns to 0.8. The step is then about 1.23 long, so it can exceed
        // moveSpeed * dt.
        if (preserveYPosition) {
            move.y = dir.y;
        }

        // On arrival the next index is chosen, but to_target stays as computed, so the new
        // waypoint steers only from the next pass on. At index 4 of five valid waypoints with d =
        // 1 nothing lies ahead, d becomes -1 and the walker heads for 3. With a single valid
        // waypoint a stays and only d flips.
        if (dist < 0.1F) {
            int next = FindNextValidWaypointIndex(a, d);
            if (next != -1) {
                a = next;
            } else {
                d = -d;
                next = FindNextValidWaypointIndex(a, d);
                if (next != -1) {
                    a = next;
                }
            }
        }

        walker->set_position(position + move * moveSpeed * dt);
        const Vec3 moved = walker->position();
        if (grid_in_use_ && !grid_.covers(position, moved)) {
            grid_in_use_ = false;  // moved farther than the grid allows for: the rest pairwise
        }
        positions_[k] = moved;

        // The walker faces its waypoint, not its step, so being pushed aside does not turn it;
        // dropping y keeps it upright. Below a length of 0.01 the direction means little and the
        // old rotation stays. At 2 m/s and 0.02 s the slerp factor is 0.04, or 4% of the remaining
        // turn.
        const Vec3 look = preserveYPosition ? Vec3{to_target.x, 0.0F, to_target.z} : to_target;
        if (glm::length(look) > 0.01F) {
            walker->set_rotation(engine::slerp(walker->rotation(), engine::look_rotation(look, world_up), dt * moveSpeed));
        }
        currentWaypointIndices[k] = a;
        waypointDirections[k] = d;
    }
}

}  // namespace game
