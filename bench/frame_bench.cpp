// The cost of one frame: 1,000 objects with two cheap components each and 100 running sequences.
// Aim: well under 50 microseconds a frame in an optimised build.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/event_log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/settings/settings_store.h"

namespace {

class Drift : public engine::Component {
public:
    static constexpr const char* type_name = "Drift";
    static void describe(engine::TypeBuilder<Drift>& t) { t.field("velocity", &Drift::velocity); }
    engine::Vec3 velocity{1.0F, 0.0F, 0.5F};

protected:
    void update() override {
        engine::SceneObject& o = object();
        o.set_local_position(o.local_position() + velocity * world().clock().delta_time());
    }
};

class Counter : public engine::Component {
public:
    static constexpr const char* type_name = "Counter";
    static void describe(engine::TypeBuilder<Counter>& t) { t.state("ticks", &Counter::ticks); }
    int ticks = 0;

protected:
    void update() override { ++ticks; }
    void late_update() override { ticks += 2; }
};

engine::Sequence ticking(Counter& host, bool short_waits) {
    for (;;) {
        if (short_waits) {
            co_await engine::wait_game(0.05F);
        } else {
            co_await engine::next_frame();
        }
        ++host.ticks;
    }
}

struct Scene {
    engine::Registry registry;
    engine::EventLog log;
    std::unique_ptr<engine::SettingsStore> store = engine::make_memory_store();
    std::unique_ptr<engine::World> world;

    Scene() {
        registry.add<Drift>();
        registry.add<Counter>();
        world = std::make_unique<engine::World>(registry, log, *store);
        engine::World::Batch batch(*world);
        for (int i = 0; i < 1000; ++i) {
            engine::SceneObject& o = world->create_object("Object" + std::to_string(i));
            o.add_component<Drift>();
            o.add_component<Counter>();
        }
    }
};

void BM_WorldStep(benchmark::State& state) {
    Scene scene;
    engine::World& world = *scene.world;
    world.step();  // starts everything
    int started = 0;
    for (const auto& o : world.objects()) {
        if (started == 100) {
            break;
        }
        auto* host = o->get_component<Counter>();
        host->start_sequence(ticking(*host, started % 2 == 0));
        ++started;
    }
    world.step();
    for (auto _ : state) {
        world.step();
    }
    benchmark::DoNotOptimize(world.objects().front()->local_position());
    state.counters["sequences"] = static_cast<double>(world.scheduler().count());
}
BENCHMARK(BM_WorldStep)->Unit(benchmark::kMicrosecond);

}  // namespace
