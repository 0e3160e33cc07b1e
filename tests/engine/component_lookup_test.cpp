// Looking a component up by class: a base class finds what derives from it, the answer a type
// gives once holds for every component of that type, and a destroyed one is never found.

#include <gtest/gtest.h>

#include "common/test_world.h"
#include "engine/core/scene_object.h"
#include "engine/physics/colliders.h"

namespace engine::component_lookup_test {

namespace {
using fixtures::Recorder;
using fixtures::TestWorld;
}  // namespace

TEST(ComponentLookup, FindsByClassOrBaseClassTheFirstLiveOneOnEveryObjectOfTheType) {
    TestWorld w;
    SceneObject& first = w.object("First");
    Recorder& first_recorder = first.add_component<Recorder>();
    auto& first_box = first.add_component<BoxCollider>();
    SceneObject& second = w.object("Second");
    auto& second_sphere = second.add_component<SphereCollider>();
    auto& second_box = second.add_component<BoxCollider>();
    // Asked twice over, so the second answer of each type comes from what the first taught.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(first.get_component<Collider>(), &first_box);
        EXPECT_EQ(first.get_component<Recorder>(), &first_recorder);
        EXPECT_EQ(first.get_component<SphereCollider>(), nullptr);
        EXPECT_EQ(first.get_component<Rigidbody>(), nullptr);
        EXPECT_EQ(second.get_component<Collider>(), &second_sphere);
        EXPECT_EQ(second.get_component<BoxCollider>(), &second_box);
        EXPECT_EQ(second.get_component<Component>(), &second_sphere);
    }
    w.world.destroy(second_sphere);
    w.step();
    EXPECT_EQ(second.get_component<Collider>(), &second_box);
    EXPECT_EQ(second.get_component<SphereCollider>(), nullptr);
}

}  // namespace engine::component_lookup_test
