// The same scripted run, twice, from the same seed: the event logs must match byte for byte.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <fmt/format.h>

#include "common/test_world.h"
#include "engine/core/scene_object.h"
#include "engine/physics/colliders.h"

namespace engine::determinism_test {

namespace {
using fixtures::Recorder;
using fixtures::TestWorld;

// Drifts at random, now and then drops a copy of the template it was given, and reports where
// it is twice a second.
class Wanderer : public Component {
public:
    static constexpr const char* type_name = "Wanderer";
    static void describe(TypeBuilder<Wanderer>& t) { t.field("seedling", &Wanderer::seedling); }
    Handle<SceneObject> seedling;

protected:
    void start() override { start_sequence(report()); }
    void update() override {
        SceneObject& o = object();
        // Every wanderer draws from the one generator of the world, so the order of the updates
        // matters: two of them swapped would take each other's numbers, and the positions in the
        // log would differ.
        o.set_position(o.position() + world().random().inside_unit_sphere() * 0.4F);
        // The handle is tested first, so no number is drawn once the template is gone. How many
        // draws a frame makes therefore depends on the state of the world, which makes a
        // difference between two runs spread quickly.
        if (SceneObject* t = seedling.get(); t != nullptr && world().random().range(0, 40) == 0) {
            world().instantiate(*t).set_position(o.position());
        }
        if (world().random().value() < 0.01F) {
            // The destroy is deferred, so the object remains valid until the end of the frame.
            world().destroy(o);
        }
    }

private:
    Sequence report() {
        for (;;) {
            // This waits in game time, so the reports stop while the director holds the scale at
            // zero.
            co_await wait_game(0.5F);
            const Vec3 p = object().position();
            world().log().emit("pos", Json{{"obj", object().name()}, {"x", p.x}, {"y", p.y}, {"z", p.z}});
            // Keeps the settings changing, so that the director's flush has something to write.
            world().settings().set_int("reports", world().settings().get_int("reports", 0) + 1);
        }
    }
};

Sequence director(World& world) {
    co_await wait_game(2.0F);
    world.set_time_scale(0.0F);
    // Game time stands still at scale zero, so a wait_game here would never end; the pause has to
    // be timed in real time.
    co_await wait_real(1.0F);
    world.set_time_scale(1.0F);
    world.load_scene(1);
    co_await wait_real(3.0F);
    world.load_scene_async(0);
    co_await wait_game(2.0F);
    world.settings().flush();
}

void build_scene(World& world, int index) {
    SceneObject& volume = world.create_object("Volume");
    auto& shape = volume.add_component<BoxCollider>();
    shape.is_trigger = true;
    shape.size = Vec3{3.0F};
    volume.add_component<Recorder>().every_frame = false;

    SceneObject& seedling = world.create_template("Seedling");
    seedling.add_component<SphereCollider>().radius = 0.3F;
    seedling.add_component<Rigidbody>();
    seedling.add_component<Recorder>().every_frame = false;
    // Scene 0 gets six wanderers, at x from -3 to 2, and scene 1 gets a seventh at x = 3.
    for (int i = 0; i < 6 + index; ++i) {
        SceneObject& o = world.create_object(fmt::format("Wanderer{}", i));
        o.set_position({static_cast<float>(i) - 3.0F, 0.0F, 0.0F});
        o.add_component<Rigidbody>();
        o.add_component<BoxCollider>();
        o.add_component<Wanderer>().seedling = seedling.handle();
    }
}

std::string run(std::uint64_t seed) {
    std::ostringstream out;
    TestWorld w(WorldOptions{seed});
    w.registry.add<Wanderer>();
    w.log.set_output(&out);
    w.world.set_scene_builder([](World& world, int index) {
        build_scene(world, index);
        return true;
    });
    Recorder& host = w.recorded("Director", nullptr, false);
    // The director's sequence runs on this host and itself loads scenes twice. Without keep_alive
    // the first load would take the host away and the script would end there.
    w.world.keep_alive(host.object());
    host.start_sequence(director(w.world));
    w.world.load_scene(0);
    // The director's waits add up to about 8 seconds, and 900 frames are 15, so the whole script
    // fits.
    w.step(900);
    // Comes before the text is read, so that whatever is logged on the way out is compared too.
    w.world.shut_down();
    return out.str();
}
}  // namespace

TEST(Determinism, TheSameSeedGivesTheSameEventLogByteForByte) {
    const std::string first = run(7);
    const std::string second = run(7);
    EXPECT_EQ(first, second);
    // The scenario must actually exercise what could differ.
    for (const char* kind : {"\"scene_loaded\"", "\"pos\"", "trigger_enter", "(Clone)", "on_destroy",
                             "\"settings_flushed\"", "\"time_scale\""}) {
        EXPECT_NE(first.find(kind), std::string::npos) << kind;
    }
}

// Guards against a seed that is ignored, with which the test above would still pass.
TEST(Determinism, AnotherSeedGivesAnotherRun) { EXPECT_NE(run(7), run(8)); }

}  // namespace engine::determinism_test
