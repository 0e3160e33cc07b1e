#pragma once
// The walkers' push away from each other, and two ways of finding whom to push against: every
// other walker (quadratic, as the walkers were first written) or a uniform grid over the ground
// plane. Both visit the same neighbours in the same order (ascending walker index) and add the
// same terms, so they give the same positions to the last bit; the grid just skips the walkers
// that are too far away to count.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace game {

struct AvoidanceRule {
    float radius = 2.0F;     // horizontal distance below which two walkers push apart
    float strength = 1.5F;   // weight of the push
    bool horizontal = true;  // keep the push in the ground plane
};

// Adds the push of a walker at `other` on one at `self`, if they are close enough.
void add_push(engine::Vec3& sum, const engine::Vec3& self, const engine::Vec3& other, const AvoidanceRule& rule);

// Walkers sorted into square cells of the avoidance radius, kept current as they move.
class AvoidanceGrid {
public:
    // False when the grid cannot stand in for the pairwise search (a radius that is not a positive
    // finite number, or coordinates too far out for cell numbers); the caller compares pairwise then.
    bool rebuild(const std::vector<engine::Vec3>& positions, const std::vector<char>& present, float radius);
    void move(int index, const engine::Vec3& from, const engine::Vec3& to);
    // Turns false once a walker moves beyond the cell numbers; the pairwise search takes over.
    [[nodiscard]] bool usable() const { return usable_; }
    // Every walker that may lie within the radius of `p` horizontally, ascending by index.
    void candidates(const engine::Vec3& p, std::vector<int>& out) const;

private:
    [[nodiscard]] bool cell_of(const engine::Vec3& p, std::int64_t& x, std::int64_t& z) const;
    [[nodiscard]] static std::uint64_t key(std::int64_t x, std::int64_t z);

    double cell_ = 1.0;
    double reach_ = 1.0;
    bool usable_ = false;  // the query's half width: the radius and a margin for rounding
    std::unordered_map<std::uint64_t, std::vector<int>> cells_;
};

}  // namespace game
