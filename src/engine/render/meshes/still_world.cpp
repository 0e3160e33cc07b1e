/*
 * Compares keys of the frame with those of the last build and rebuilds only what they call for,
 * gathering landmarks and clear ground in between for the city to use.
 */
#include "engine/render/meshes/still_world.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine::render::meshes {

StillWorld::Changed StillWorld::update(const RenderFrame& frame) {
    Changed changed;
    const std::uint64_t places_key = static_key(frame);
    // The city is not looked at past this return, so static_key must change whenever city_key
    // does.
    if (made_ && places_key == places_key_) {
        return changed;
    }
    std::vector<ClearGround> clear;
    places_ = places_meshes(frame, clear);
    changed.places = true;
    const std::uint64_t city_key = meshes::city_key(frame);
    bool grown = !made_ || city_key != city_key_;
    if (grown) {
        clear_.clear();
        landmarks_.clear();
    }
    for (const Instance& landmark : landmarks_of(frame)) {
        // Known by path alone: the first instance seen is the one kept.
        const bool known = std::any_of(landmarks_.begin(), landmarks_.end(),
                                       [&](const Instance& k) { return k.path == landmark.path; });
        if (!known) {
            landmarks_.push_back(landmark);
            grown = true;
        }
    }
    for (const ClearGround& c : clear) {
        const bool known = std::any_of(clear_.begin(), clear_.end(), [&](const ClearGround& k) {
            // Small shifts count as the same ground: centres 0.3 apart match, 0.6 apart do not and
            // rebuild the city.
            return glm::length(k.centre - c.centre) < 0.5F && std::abs(k.radius - c.radius) < 0.5F;
        });
        if (!known) {
            clear_.push_back(c);
            grown = true;
        }
    }
    if (grown) {
        city_ = city_of(frame, landmarks_, clear_);
        changed.city = true;
    }
    places_key_ = places_key;
    city_key_ = city_key;
    made_ = true;
    return changed;
}

}  // namespace engine::render::meshes
