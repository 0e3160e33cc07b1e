// World transforms are kept between reads; whatever changes on the way from the root must make the
// kept values give way, to exactly the bits a walk up the chain gives.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/test_world.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace engine::transform_cache_test {

namespace {
using fixtures::TestWorld;

// Checks the engine's world transforms against a plain recursive walk that keeps nothing between
// calls. A chain of eight links and a separate root are read in full, changed in one way, then
// read in full again, so a value that outlived its change differs from the walk. The walk follows
// parent() as it is at that moment, so expected values need no updating when links move. Copies
// made by instantiate get the same comparison.
struct WalkedTransform {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// The world values worked out from the root down on every call, as the engine once did.
WalkedTransform walk_from_root(const SceneObject& o) {
    if (o.parent() == nullptr) {
        return {o.local_position(), o.local_rotation(), o.local_scale()};
    }
    const WalkedTransform up = walk_from_root(*o.parent());
    // Scale, then turn, then move. Float results depend on the order and grouping of operations,
    // so a regrouped formula that is equal on paper can differ in the last bit and fail the exact
    // comparisons.
    return {up.position + up.rotation * (up.scale * o.local_position()), up.rotation * o.local_rotation(),
            up.scale * o.local_scale()};
}

// Bit for bit, not near: the event log's hash depends on every last bit.
void expect_same_bits_as_walk(const SceneObject& o, const std::string& after) {
    const WalkedTransform walked = walk_from_root(o);
    // Three different non-zero components, so that a swapped or dropped axis changes the result.
    const Vec3 probe{0.25F, -1.5F, 3.0F};
    const Vec3 walked_point = walked.position + walked.rotation * (walked.scale * probe);
    SCOPED_TRACE(after + ", at " + o.path());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(o.position()[i], walked.position[i]);
        EXPECT_EQ(o.lossy_scale()[i], walked.scale[i]);
        EXPECT_EQ(o.transform_point(probe)[i], walked_point[i]);
    }
    for (int i = 0; i < 4; ++i) {
        // Compared by component, so a quaternion with all signs flipped fails here even though it
        // is the same rotation.
        EXPECT_EQ(o.rotation()[i], walked.rotation[i]);
    }
}

struct TransformCacheChain {
    TestWorld w;
    SceneObject* other_root = nullptr;
    std::vector<SceneObject*> links;  // root first, each the parent of the next

    TransformCacheChain() {
        other_root = &w.object("Elsewhere");
        other_root->set_position({-3.0F, 1.0F, 7.0F});
        other_root->set_rotation(euler_degrees({5.0F, 140.0F, -20.0F}));
        other_root->set_local_scale({0.5F, 2.0F, 1.5F});
        SceneObject* parent = nullptr;
        for (int i = 0; i < 8; ++i) {
            SceneObject& link = w.object("Link" + std::to_string(i), parent);
            // Every link gets its own values; link 3, for one, has position (3.1, 2.1, -0.9),
            // angles (9, 32, -15) and scale (1.3, 0.9, 1.1). Uneven scales mixed with turns make
            // the order of composition matter.
            const auto f = static_cast<float>(i);
            link.set_local_position({0.1F + f, 0.7F * f, -0.3F * f});
            link.set_local_rotation(euler_degrees({3.0F * f, 11.0F + 7.0F * f, -5.0F * f}));
            link.set_local_scale({1.0F + 0.1F * f, 0.9F, 1.1F});
            links.push_back(&link);
            parent = &link;
        }
    }

    // Reads every link, so that the next change has kept values to make stale.
    void check_every_link(const std::string& after) {
        // Goes by the stored pointers, not by walking children, so links that were moved elsewhere
        // or cut off are still checked.
        for (const SceneObject* link : links) {
            expect_same_bits_as_walk(*link, after);
        }
        expect_same_bits_as_walk(*other_root, after);
    }
};

// The name ends up in the failure trace, which is how a mismatch tells which change caused it.
struct ChainChange {
    std::string name;
    std::function<void(TransformCacheChain&)> apply;
};
}  // namespace

TEST(TransformCache, ADeepChainReadsTheBitsOfAWalkFromTheRootAfterEveryKindOfChange) {
    TransformCacheChain chain;
    auto& links = chain.links;
    // The order matters, since the changes pile up on one chain with no reset. Turning the other
    // root reaches links 3 to 7 only because the entry before it moved link 3 there, and the next
    // entry brings them back under link 2.
    const std::vector<ChainChange> changes{
        {"the root's local position", [&](auto&) { links[0]->set_local_position({4.0F, -2.0F, 9.5F}); }},
        {"a middle link's local rotation",
         [&](auto&) { links[3]->set_local_rotation(euler_degrees({40.0F, -10.0F, 75.0F})); }},
        {"a middle link's local scale", [&](auto&) { links[4]->set_local_scale({3.0F, 0.25F, 1.0F}); }},
        {"a link's world position", [&](auto&) { links[5]->set_position({1.0F, 2.0F, 3.0F}); }},
        {"a link's world rotation", [&](auto&) { links[2]->set_rotation(euler_degrees({0.0F, 33.0F, 0.0F})); }},
        {"a look at", [&](auto&) { links[6]->look_at({-8.0F, 4.0F, 2.0F}); }},
        {"the middle moved under another root, keeping its world place",
         [&](auto& c) { links[3]->set_parent(c.other_root); }},
        {"that other root turned", [&](auto& c) { c.other_root->set_rotation(euler_degrees({-30.0F, 10.0F, 0.0F})); }},
        {"the middle moved back, taking its local values along",
         [&](auto&) { links[3]->set_parent(links[2], false); }},
        {"a link made a root", [&](auto&) { links[1]->set_parent(nullptr); }},
        {"a link gone inactive and moved", [&](auto&) {
             links[4]->set_active(false);
             links[4]->set_local_position({0.0F, 5.0F, 0.0F});
         }},
        {"a leaf added under the last link", [&](auto& c) {
             SceneObject& leaf = c.w.object("Leaf", links.back());
             leaf.set_local_position({1.0F, 1.0F, 1.0F});
             // Joining the list gets the leaf checked after this change and after the later one.
             links.push_back(&leaf);
         }},
        {"the chain's root moved after a frame", [&](auto& c) {
             c.w.step();
             links[0]->set_local_position({-1.0F, 0.5F, 2.0F});
         }},
    };
    chain.check_every_link("the first reads");
    for (const ChainChange& change : changes) {
        change.apply(chain);
        chain.check_every_link(change.name);
    }
}

TEST(TransformCache, ACopyOfAChainReadsTheBitsOfAWalkFromItsOwnRoot) {
    TransformCacheChain chain;
    // Fills the originals' kept values before copying. Those belong to a place under links 0 and
    // 1, so a copy that took them over would read wrong under its new parent.
    chain.check_every_link("the first reads");
    // The cast gives both entries the same type; a bare nullptr beside a SceneObject* would not
    // let the list's type be deduced.
    for (SceneObject* parent : {static_cast<SceneObject*>(nullptr), chain.other_root}) {
        SceneObject& copy = chain.w.world.instantiate(*chain.links[2], parent);
        const std::string placed = parent == nullptr ? "a copy as a root" : "a copy under another root";
        // Following the first child is enough, as each link has at most one; the walk ends when
        // child(0) gives null.
        for (const SceneObject* o = &copy; o != nullptr; o = o->child(0)) {
            expect_same_bits_as_walk(*o, placed);
        }
    }
}

}  // namespace engine::transform_cache_test
