#include "game/ambience/avoidance.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Cell numbers stay far inside the 32 bits each half of a key holds.
constexpr double max_cell = 1.0e9;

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

std::uint64_t AvoidanceGrid::key(std::int64_t x, std::int64_t z) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32U) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(z));
}

bool AvoidanceGrid::cell_of(const engine::Vec3& p, std::int64_t& x, std::int64_t& z) const {
    const double cx = std::floor(static_cast<double>(p.x) / cell_);
    const double cz = std::floor(static_cast<double>(p.z) / cell_);
    if (!(std::fabs(cx) < max_cell) || !(std::fabs(cz) < max_cell)) {
        return false;  // not finite, or too far out: such a walker has no neighbour at all
    }
    x = static_cast<std::int64_t>(cx);
    z = static_cast<std::int64_t>(cz);
    return true;
}

bool AvoidanceGrid::rebuild(const std::vector<engine::Vec3>& positions, const std::vector<char>& present,
                            float radius) {
    usable_ = false;
    if (!(radius > 0.0F) || !std::isfinite(radius)) {
        return false;
    }
    cell_ = static_cast<double>(radius);
    // The pairwise test compares rounded floats; a neighbour it accepts lies at most a few ulps
    // beyond the radius, far inside this margin.
    reach_ = cell_ * 1.001;
    if (cells_.size() > 4 * positions.size() + 64) {
        cells_.clear();
    }
    for (auto& [k, members] : cells_) {
        members.clear();
    }
    for (std::size_t i = 0; i < positions.size(); ++i) {
        std::int64_t x = 0;
        std::int64_t z = 0;
        if (present[i] == 0) {
            continue;
        }
        if (std::isfinite(positions[i].x) && std::isfinite(positions[i].z) && !cell_of(positions[i], x, z)) {
            return false;  // finite but beyond the cell numbers
        }
        if (cell_of(positions[i], x, z)) {
            cells_[key(x, z)].push_back(static_cast<int>(i));  // ascending: indices come in order
        }
    }
    usable_ = true;
    return true;
}

void AvoidanceGrid::move(int index, const engine::Vec3& from, const engine::Vec3& to) {
    std::int64_t fx = 0;
    std::int64_t fz = 0;
    std::int64_t tx = 0;
    std::int64_t tz = 0;
    const bool had = cell_of(from, fx, fz);
    const bool has = cell_of(to, tx, tz);
    if (!has && std::isfinite(to.x) && std::isfinite(to.z)) {
        usable_ = false;
        return;
    }
    if (had == has && (!had || (fx == tx && fz == tz))) {
        return;
    }
    if (had) {
        auto& members = cells_[key(fx, fz)];
        const auto at = std::lower_bound(members.begin(), members.end(), index);
        if (at != members.end() && *at == index) {
            members.erase(at);
        }
    }
    if (has) {
        auto& members = cells_[key(tx, tz)];
        members.insert(std::lower_bound(members.begin(), members.end(), index), index);
    }
}

void AvoidanceGrid::candidates(const engine::Vec3& p, std::vector<int>& out) const {
    out.clear();
    const double x = p.x;
    const double z = p.z;
    if (!std::isfinite(x) || !std::isfinite(z)) {
        return;
    }
    const double x0 = std::floor((x - reach_) / cell_);
    const double x1 = std::floor((x + reach_) / cell_);
    const double z0 = std::floor((z - reach_) / cell_);
    const double z1 = std::floor((z + reach_) / cell_);
    if (!(std::fabs(x0) < max_cell && std::fabs(x1) < max_cell && std::fabs(z0) < max_cell &&
          std::fabs(z1) < max_cell)) {
        return;
    }
    std::size_t cells_found = 0;
    for (auto cx = static_cast<std::int64_t>(x0); cx <= static_cast<std::int64_t>(x1); ++cx) {
        for (auto cz = static_cast<std::int64_t>(z0); cz <= static_cast<std::int64_t>(z1); ++cz) {
            const auto found = cells_.find(key(cx, cz));
            if (found != cells_.end() && !found->second.empty()) {
                out.insert(out.end(), found->second.begin(), found->second.end());
                ++cells_found;
            }
        }
    }
    if (cells_found > 1) {
        std::sort(out.begin(), out.end());  // the pairwise pass adds its terms in walker order
    }
}

}  // namespace game
