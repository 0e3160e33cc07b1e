#pragma once
// What a renderer keeps of a level's still world from frame to frame: the places' batch, made
// again whenever they change (an arrow passed, a stop reached), and the city with its landmarks,
// made again only when the road changes or a place or a landmark comes that the city has not yet
// stood round. The ground a place kept clear and a landmark once seen are kept while the road
// stays, so that no building comes up where a place has gone and a landmark stays once the
// narration has named it (its trigger goes then).

#include <cstdint>
#include <vector>

#include "engine/render/meshes/level_meshes.h"

namespace engine::render::meshes {

class StillWorld {
public:
    struct Changed {
        bool places = false;
        bool city = false;
    };
    // Takes in `frame`; says which parts were made again.
    Changed update(const RenderFrame& frame);

    [[nodiscard]] const MeshSet& places() const { return places_; }
    [[nodiscard]] const City& city() const { return city_; }
    [[nodiscard]] const std::vector<Instance>& landmarks() const { return landmarks_; }
    [[nodiscard]] const std::vector<ClearGround>& clear_ground() const { return clear_; }

private:
    MeshSet places_;
    City city_;
    std::vector<ClearGround> clear_;
    std::vector<Instance> landmarks_;
    std::uint64_t places_key_ = 0;
    std::uint64_t city_key_ = 0;
    bool made_ = false;
};

}  // namespace engine::render::meshes
