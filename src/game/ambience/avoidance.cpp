#include "game/ambience/avoidance.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

bool on_the_ground(const engine::Vec3& p) { return std::isfinite(p.x) && std::isfinite(p.z); }

// The cells from the one holding `low` to the one holding `high`, clipped to the grid's `count`;
// false when none is left. Cell numbers are truncated once the value is known to be in range,
// which is the floor there and spares a call per bound.
bool cell_span(double low, double high, double origin, double inverse_cell, std::int64_t count, std::int64_t& first,
               std::int64_t& last) {
    const double a = (low - origin) * inverse_cell;
    const double b = (high - origin) * inverse_cell;
    const auto columns = static_cast<double>(count);
    if (!(b >= 0.0) || !(a < columns)) {
        return false;
    }
    first = a > 0.0 ? static_cast<std::int64_t>(a) : 0;
    last = b < columns - 1.0 ? static_cast<std::int64_t>(b) : count - 1;
    return true;
}

}  // namespace

void add_push(engine::Vec3& sum, const engine::Vec3& self, const engine::Vec3& other, const AvoidanceRule& rule) {
    const engine::Vec3 delta = self - other;
    const float h = std::sqrt(delta.x * delta.x + delta.z * delta.z);
    if (h < rule.radius) {
        const engine::Vec3 away{delta.x, rule.horizontal ? 0.0F : delta.y, delta.z};
        const float length = glm::length(away);
        const engine::Vec3 unit = length > 0.00001F ? away / length : engine::Vec3{0.0F};
        sum = sum + unit * ((rule.radius - h) / rule.radius) * rule.strength;
    }
}

engine::Vec3 pairwise_push(std::size_t k, const std::vector<engine::Vec3>& positions, const std::vector<char>& counts,
                           const AvoidanceRule& rule) {
    const engine::Vec3 self = positions[k];
    engine::Vec3 sum{0.0F};
    for (std::size_t m = 0; m < positions.size(); ++m) {
        if (m != k && counts[m] != 0) {
            add_push(sum, self, positions[m], rule);
        }
    }
    return sum;
}

bool AvoidanceGrid::rebuild(const std::vector<engine::Vec3>& positions, const std::vector<char>& present, float radius,
                            float max_step) {
    columns_ = 0;
    rows_ = 0;
    starts_.assign(1, 0);
    order_.clear();
    if (!(radius >= 1.0e-18F) || !std::isfinite(radius) || !(max_step >= 0.0F) || !std::isfinite(max_step) ||
        positions.size() >= std::numeric_limits<std::uint32_t>::max() / 8) {  // cell numbers fit 32 bits
        return false;
    }
    double low_x = std::numeric_limits<double>::infinity();
    double low_z = low_x;
    double high_x = -low_x;
    double high_z = -low_x;
    double farthest = 0.0;
    std::size_t sorted = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const engine::Vec3& p = positions[i];
        if (present[i] != 0 && on_the_ground(p)) {
            low_x = std::min(low_x, static_cast<double>(p.x));
            high_x = std::max(high_x, static_cast<double>(p.x));
            low_z = std::min(low_z, static_cast<double>(p.z));
            high_z = std::max(high_z, static_cast<double>(p.z));
            farthest = std::max({farthest, std::fabs(static_cast<double>(p.x)), std::fabs(static_cast<double>(p.z))});
            ++sorted;
        }
    }
    if (sorted == 0) {
        return true;  // nobody on the ground: nobody to find
    }
    min_x_ = low_x;
    min_z_ = low_z;
    // A step is rounded twice, once as it is worked out and once as it is added to a position
    // (at most a few parts in ten million of the position's distance from the origin). The
    // pairwise test compares rounded floats too: a neighbour it accepts lies at most a few ulps
    // beyond the radius, far inside its margin here.
    step_ = static_cast<double>(max_step) * 1.001 + farthest * 1.0e-6;
    reach_ = static_cast<double>(radius) * 1.001 + step_;
    // Walkers spread thin over a wide ground would leave most cells empty: larger cells keep the
    // grid to a few cells a walker, and still hold every neighbour.
    double cell = reach_;
    const double most_cells = 4.0 * static_cast<double>(sorted) + 64.0;
    double columns = 0.0;
    double rows = 0.0;
    for (;;) {
        inverse_cell_ = 1.0 / cell;
        columns = std::floor((high_x - low_x) * inverse_cell_) + 1.0;
        rows = std::floor((high_z - low_z) * inverse_cell_) + 1.0;
        if (columns * rows <= most_cells) {
            break;
        }
        cell *= 2.0;
    }
    columns_ = static_cast<std::int64_t>(columns);
    rows_ = static_cast<std::int64_t>(rows);

    // A counting sort: count each cell's walkers, turn the counts into where each cell ends, then
    // fill every cell from its end in descending walker order, leaving it ascending.
    const auto cells = static_cast<std::size_t>(columns_ * rows_);
    starts_.assign(cells + 1, 0);
    cell_of_.assign(positions.size(), std::numeric_limits<std::uint32_t>::max());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const engine::Vec3& p = positions[i];
        std::int64_t column = 0;
        std::int64_t row = 0;
        std::int64_t unused = 0;
        if (present[i] != 0 && on_the_ground(p) && cell_span(p.x, p.x, min_x_, inverse_cell_, columns_, column, unused) &&
            cell_span(p.z, p.z, min_z_, inverse_cell_, rows_, row, unused)) {
            const auto c = static_cast<std::uint32_t>(row * columns_ + column);
            cell_of_[i] = c;
            ++starts_[c];
        }
    }
    std::uint32_t running = 0;
    for (std::size_t c = 0; c < cells; ++c) {
        running += starts_[c];
        starts_[c] = running;
    }
    starts_[cells] = running;
    order_.resize(running);
    for (std::size_t i = positions.size(); i-- > 0;) {
        if (const std::uint32_t c = cell_of_[i]; c != std::numeric_limits<std::uint32_t>::max()) {
            order_[--starts_[c]] = static_cast<std::uint32_t>(i);
        }
    }
    return true;
}

bool AvoidanceGrid::covers(const engine::Vec3& from, const engine::Vec3& to) const {
    if (!on_the_ground(to)) {
        return true;  // off every number, it is near nobody: the pairwise test never counts it
    }
    if (!on_the_ground(from)) {
        return false;  // it came onto the ground only now, so it is in no cell
    }
    return std::fabs(static_cast<double>(to.x) - from.x) <= step_ &&
           std::fabs(static_cast<double>(to.z) - from.z) <= step_;
}

engine::Vec3 AvoidanceGrid::push(std::size_t k, const std::vector<engine::Vec3>& positions,
                                 const std::vector<char>& counts, const AvoidanceRule& rule) const {
    const engine::Vec3 self = positions[k];
    engine::Vec3 sum{0.0F};
    std::int64_t column_first = 0;
    std::int64_t column_last = 0;
    std::int64_t row_first = 0;
    std::int64_t row_last = 0;
    if (columns_ == 0 || !on_the_ground(self) ||
        !cell_span(self.x - reach_, self.x + reach_, min_x_, inverse_cell_, columns_, column_first, column_last) ||
        !cell_span(self.z - reach_, self.z + reach_, min_z_, inverse_cell_, rows_, row_first, row_last)) {
        return sum;
    }
    // A loose first test, with no root and a margin over the radius, so that it passes every
    // walker the exact test in add_push accepts; the few left are then added in walker order.
    const float loose = rule.radius * 1.001F;
    const float loose_squared = loose * loose;
    near_.clear();
    for (std::int64_t row = row_first; row <= row_last; ++row) {
        // A row's cells lie side by side in order_, so each row is one run.
        const auto base = static_cast<std::size_t>(row * columns_);
        const std::uint32_t end = starts_[base + static_cast<std::size_t>(column_last) + 1];
        for (std::uint32_t j = starts_[base + static_cast<std::size_t>(column_first)]; j < end; ++j) {
            const std::uint32_t m = order_[j];
            const engine::Vec3& other = positions[m];
            const float dx = self.x - other.x;
            const float dz = self.z - other.z;
            if (dx * dx + dz * dz < loose_squared && m != k && counts[m] != 0) {
                near_.push_back(m);
            }
        }
    }
    // Few, and each cell's run already ascending: an insertion sort beats a general one here.
    for (std::size_t i = 1; i < near_.size(); ++i) {
        const std::uint32_t m = near_[i];
        std::size_t j = i;
        for (; j > 0 && near_[j - 1] > m; --j) {
            near_[j] = near_[j - 1];
        }
        near_[j] = m;
    }
    for (const std::uint32_t m : near_) {
        add_push(sum, self, positions[m], rule);
    }
    return sum;
}

}  // namespace game
