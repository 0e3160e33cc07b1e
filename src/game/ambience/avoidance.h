#pragma once
// The walkers' push away from each other, and two ways of finding whom to push against: every
// other walker (quadratic, as the walkers were first written) or a dense grid over the ground
// plane. Both add the same terms in the same order (ascending walker index), so they give the
// same positions to the last bit; the grid just skips the walkers too far away to count.

#include <cstddef>
#include <cstdint>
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

// The push on walker k from every other walker m with counts[m] != 0, in ascending order of m.
[[nodiscard]] engine::Vec3 pairwise_push(std::size_t k, const std::vector<engine::Vec3>& positions,
                                         const std::vector<char>& counts, const AvoidanceRule& rule);

// The walkers of one pass sorted into square cells, once at its start. The cells are widened by
// the farthest a walker moves in the pass, so a walker found through its position at the start
// is found wherever it has got to since, and the grid is never touched while the pass runs.
class AvoidanceGrid {
public:
    // Sorts every walker with present[i] != 0 for a pass in which none moves farther than
    // `max_step` along either ground axis. False when the grid cannot stand in for the pairwise
    // search: a radius or step that is not a finite number, or a radius so small that its square
    // is below the floats' normal range, where the pairwise test's rounding follows no distance.
    bool rebuild(const std::vector<engine::Vec3>& positions, const std::vector<char>& present, float radius,
                 float max_step);
    // Whether a walker that was at `from` when the grid was built and is now at `to` is still
    // where the grid looks for it. Once one is not, the pairwise search has to finish the pass.
    [[nodiscard]] bool covers(const engine::Vec3& from, const engine::Vec3& to) const;
    // The same sum as pairwise_push, over the walkers near enough to count.
    [[nodiscard]] engine::Vec3 push(std::size_t k, const std::vector<engine::Vec3>& positions,
                                    const std::vector<char>& counts, const AvoidanceRule& rule) const;

private:
    double min_x_ = 0.0;
    double min_z_ = 0.0;
    double inverse_cell_ = 1.0;  // a cell is at least the query's half width: three cells a side
    double reach_ = 1.0;  // the query's half width: radius, the step, and a margin for rounding
    double step_ = 0.0;   // how far a walker may stray from where it was sorted
    std::int64_t columns_ = 0;
    std::int64_t rows_ = 0;
    std::vector<std::uint32_t> starts_;  // per cell (row by row), where its walkers begin in order_
    std::vector<std::uint32_t> order_;   // walker indices by cell, ascending within each
    std::vector<std::uint32_t> cell_of_;  // per walker while sorting; none for one not sorted
    mutable std::vector<std::uint32_t> near_;
};

}  // namespace game
