// What the still world keeps as a level goes on: a landmark stays once its trigger goes, the ground
// round a stop that has gone stays open, a place that comes clears its own, and a new road starts
// the city afresh.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "engine/render/meshes/still_world.h"

namespace still_world_test {

namespace {

namespace meshes = engine::render::meshes;
using engine::render::Instance;
using engine::render::RenderFrame;

Instance thing(const std::string& path, const std::string& kind, glm::vec3 at) {
    Instance i;
    i.path = path;
    i.mesh = kind;
    i.size = {4.0F, 4.0F, 4.0F};
    i.world_matrix[3] = glm::vec4(at, 1.0F);
    return i;
}

RenderFrame level(float road_length) {
    RenderFrame frame;
    Instance road = thing("/Route", "road", {0.0F, 0.0F, 0.0F});
    road.size = {12.0F, 0.05F, 1.0F};
    road.points = {{0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, road_length}};
    frame.instances.push_back(road);
    return frame;
}

bool clears(const meshes::StillWorld& world, glm::vec2 at) {
    const auto& ground = world.clear_ground();
    return std::any_of(ground.begin(), ground.end(),
                       [&](const meshes::ClearGround& c) { return glm::length(c.centre - at) < c.radius; });
}

}  // namespace
}  // namespace still_world_test

using namespace still_world_test;

TEST(StillWorld, WhatAPlaceOrALandmarkLeftStaysUntilTheRoadChanges) {
    meshes::StillWorld world;
    RenderFrame frame = level(800.0F);
    frame.instances.push_back(thing("/Tower", "landmark", {0.0F, 1.5F, 200.0F}));
    frame.instances.push_back(thing("/Stop", "stop", {0.0F, 0.0F, 100.0F}));
    auto changed = world.update(frame);
    EXPECT_TRUE(changed.places && changed.city);
    ASSERT_EQ(world.landmarks().size(), 1U);
    EXPECT_TRUE(clears(world, {8.0F, 100.0F})) << "round the stop, on the verge";

    changed = world.update(frame);
    EXPECT_FALSE(changed.places || changed.city) << "nothing new, nothing made";

    // The landmark's trigger and the stop go once passed: the places change, the city does not.
    frame.instances.resize(1);
    changed = world.update(frame);
    EXPECT_TRUE(changed.places);
    EXPECT_FALSE(changed.city);
    EXPECT_EQ(world.landmarks().size(), 1U) << "the named landmark stays";
    EXPECT_TRUE(clears(world, {8.0F, 100.0F})) << "no building comes up where the stop was";

    // A place that comes clears its own ground.
    frame.instances.push_back(thing("/Bay", "parking", {0.0F, 0.0F, 600.0F}));
    changed = world.update(frame);
    EXPECT_TRUE(changed.city);
    EXPECT_TRUE(clears(world, {0.0F, 600.0F}));

    // Another level's road: its city stands round its own places only.
    changed = world.update(level(500.0F));
    EXPECT_TRUE(changed.city);
    EXPECT_TRUE(world.landmarks().empty());
    EXPECT_FALSE(clears(world, {8.0F, 100.0F}));
}
