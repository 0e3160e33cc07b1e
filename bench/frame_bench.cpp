// The cost of one frame: 1,000 objects with two cheap components each and 100 running sequences.
// Aim: well under 50 microseconds a frame in an optimised build.
//
// Each figure carries its own yardstick, measured in the same iterations so that a noisy machine
// moves both alike: the frame beside the same work written as tightly as C++ allows (a flat vector
// of virtual objects sorted by type and 100 bare coroutines), and a sequence's resume beside a
// bare coroutine's. Aims: a frame within 1.3 times the flat loop (`x_flat`), a resume within five
// times a bare one (`x_raw`).

#include <benchmark/benchmark.h>

#include <chrono>
#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/event_log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/scheduler.h"
#include "engine/core/world.h"
#include "engine/settings/settings_store.h"

namespace {

// Times a frame of the engine's world and a batch of scheduler resumes, each next to a
// hand-written equivalent. Scene builds the engine side through registry, world and sequences;
// FlatFrame builds the same load from plain virtual objects and bare coroutines. The two comparing
// benchmarks run both sides in every iteration, sum the seconds of each and report the ratio of
// the sums, while the time handed to the library is the engine's alone. Both sides are warmed up
// before the loop: sequences are started and bare coroutines resumed to their first wait, so a
// timed resume does one tick.
constexpr int object_count = 1000;
constexpr int sequence_count = 100;
// Used by the flat loop only, and must stay in step with the 0.05F in ticking: 0.05 s at 60 frames
// a second is 3 frames. Changing one without the other gives the two sides different numbers of
// resumes.
constexpr std::int64_t short_wait_frames = 3;  // wait_game(0.05) at a time scale of 1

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

// Never returns, so the number of running sequences stays the same for the whole measure. The host
// is held by reference across every wait and has to outlive the sequence.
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

engine::Sequence ticking_every_frame(int& ticks) {
    for (;;) {
        co_await engine::next_frame();
        ++ticks;
    }
}

// Member order matters: the world is built from the registry, log and store, and being declared
// last it is destroyed before them.
struct Scene {
    engine::Registry registry;
    engine::EventLog log;
    std::unique_ptr<engine::SettingsStore> store = engine::make_memory_store();
    std::unique_ptr<engine::World> world;

    Scene() {
        registry.add<Drift>();
        registry.add<Counter>();
        world = std::make_unique<engine::World>(registry, log, *store);
        {
            // The inner braces end the batch before the first step, so all thousand objects are
            // created within it and none of the stepping is.
            engine::World::Batch batch(*world);
            for (int i = 0; i < object_count; ++i) {
                engine::SceneObject& o = world->create_object("Object" + std::to_string(i));
                o.add_component<Drift>();
                o.add_component<Counter>();
            }
        }
        world->step();  // starts everything
        int started = 0;
        for (const auto& o : world->objects()) {
            if (started == sequence_count) {
                break;
            }
            auto* host = o->get_component<Counter>();
            // Even hosts wait 0.05 s and odd ones a single frame. With 100 sequences that is 50
            // resumes every third frame and 50 every frame, or 200 resumes over three frames, the
            // mix FlatFrame repeats.
            host->start_sequence(ticking(*host, started % 2 == 0));
            ++started;
        }
        world->step();
    }
};

// ---- the yardstick: the same frame as tightly as C++ allows ---------------------------------------

// A coroutine with nothing around it: no scheduler, no owner, no error handling.
struct BareCoroutine {
    // The body does not run until the first resume, because the initial suspend is unconditional.
    // Nothing here frees the coroutine frame: whoever holds the handle must call destroy exactly
    // once, and copies of BareCoroutine share the one frame.
    struct promise_type {
        BareCoroutine get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

struct BareSlot {
    std::coroutine_handle<> handle;
    std::int64_t due_frame = 0;
};

struct BareWait {
    BareSlot& slot;
    std::int64_t due_frame;
    bool await_ready() const noexcept { return false; }
    // The handle passed in is ignored because the FlatFrame constructor has already stored it in
    // the slot; only the wake-up frame changes from wait to wait.
    void await_suspend(std::coroutine_handle<> /*self*/) const noexcept { slot.due_frame = due_frame; }
    void await_resume() const noexcept {}
};

class FlatObject {
public:
    FlatObject() = default;
    FlatObject(const FlatObject&) = delete;
    FlatObject& operator=(const FlatObject&) = delete;
    virtual ~FlatObject() = default;
    virtual void update(float dt) = 0;
    virtual void late_update() = 0;
};

class FlatDrift final : public FlatObject {
public:
    void update(float dt) override { position += velocity * dt; }
    void late_update() override {}
    engine::Vec3 position{0.0F};
    engine::Vec3 velocity{1.0F, 0.0F, 0.5F};
};

class FlatCounter final : public FlatObject {
public:
    void update(float /*dt*/) override { ++ticks; }
    void late_update() override { ticks += 2; }
    int ticks = 0;
};

// Owns the objects, slots and coroutines of the flat frame. Its coroutines keep a pointer to this
// object, through which they read frame_, and references into slots_, so it must neither be copied
// nor have slots_ resized once they exist.
class FlatFrame {
public:
    FlatFrame() {
        for (int i = 0; i < object_count; ++i) {
            objects_.push_back(std::make_unique<FlatDrift>());
        }
        // Plain pointers to counters that objects_ owns. They stay valid while that vector grows,
        // since only the unique_ptrs move and not the objects.
        std::vector<FlatCounter*> counters;
        for (int i = 0; i < object_count; ++i) {
            auto counter = std::make_unique<FlatCounter>();
            counters.push_back(counter.get());
            objects_.push_back(std::move(counter));
        }
        // Sized in full before any coroutine is made, as each one holds a reference to its slot
        // and a later reallocation would leave it dangling.
        slots_.resize(sequence_count);
        for (int i = 0; i < sequence_count; ++i) {
            coroutines_.push_back(tick(*counters[static_cast<std::size_t>(i)], slots_[static_cast<std::size_t>(i)],
                                       i % 2 == 0 ? short_wait_frames : 1));
            slots_[static_cast<std::size_t>(i)].handle = coroutines_.back().handle;
            // With frame_ at 0, this first resume sets due_frame to 3 for even coroutines and to 1
            // for odd ones, without ticking.
            coroutines_.back().handle.resume();  // up to the first wait
        }
    }
    FlatFrame(const FlatFrame&) = delete;
    FlatFrame& operator=(const FlatFrame&) = delete;
    ~FlatFrame() {
        // Runs before the members are destroyed, so the objects and slots the suspended coroutines
        // refer to still exist.
        for (const BareCoroutine& c : coroutines_) {
            c.handle.destroy();
        }
    }

    void step() {
        // Advanced before the due check. A three-frame wait set at frame 0 is skipped at frames 1
        // and 2, resumed at 3, and then sets itself due at 6.
        ++frame_;
        for (const auto& o : objects_) {
            o->update(dt_);
        }
        for (BareSlot& s : slots_) {
            if (frame_ >= s.due_frame) {
                s.handle.resume();
            }
        }
        // Every object gets this second virtual call, even FlatDrift with its empty body, so a
        // frame makes 4,000 calls over 2,000 objects.
        for (const auto& o : objects_) {
            o->late_update();
        }
    }
    [[nodiscard]] const FlatObject& first() const { return *objects_.front(); }

private:
    BareCoroutine tick(FlatCounter& counter, BareSlot& slot, std::int64_t frames) {
        for (;;) {
            co_await BareWait{slot, frame_ + frames};
            ++counter.ticks;
        }
    }

    std::vector<std::unique_ptr<FlatObject>> objects_;
    std::vector<BareSlot> slots_;
    std::vector<BareCoroutine> coroutines_;
    std::int64_t frame_ = 0;
    float dt_ = static_cast<float>(engine::Clock::frame_seconds);
};

using Stopwatch = std::chrono::steady_clock;

double seconds_since(Stopwatch::time_point start) {
    return std::chrono::duration<double>(Stopwatch::now() - start).count();
}

// ---- benchmarks ---------------------------------------------------------------------------------

void BM_WorldStep(benchmark::State& state) {
    Scene scene;
    engine::World& world = *scene.world;
    for (auto _ : state) {
        world.step();
    }
    benchmark::DoNotOptimize(world.objects().front()->local_position());
    state.counters["sequences"] = static_cast<double>(world.scheduler().count());
}
BENCHMARK(BM_WorldStep)->Unit(benchmark::kMicrosecond);

// The engine's frame, timed; the flat loop's frame alongside it in every iteration.
void BM_WorldStepAgainstFlatLoop(benchmark::State& state) {
    Scene scene;
    engine::World& world = *scene.world;
    FlatFrame flat;
    double engine_seconds = 0.0;
    double flat_seconds = 0.0;
    for (auto _ : state) {
        const auto engine_start = Stopwatch::now();
        world.step();
        // Read before the flat step starts, so that the yardstick's time stays out of the engine's
        // figure.
        const double engine_frame = seconds_since(engine_start);
        const auto flat_start = Stopwatch::now();
        flat.step();
        flat_seconds += seconds_since(flat_start);
        engine_seconds += engine_frame;
        // Gives the library only the engine's part of the iteration; this works together with
        // UseManualTime on the registration below.
        state.SetIterationTime(engine_frame);
    }
    benchmark::DoNotOptimize(world.objects().front()->local_position());
    benchmark::DoNotOptimize(&flat.first());
    const auto frames = static_cast<double>(state.iterations());
    // Total seconds to microseconds a frame: 0.02 s over 1,000 iterations is 20. The ratio below
    // needs no frame count, since both sums cover the same iterations. The guards give 0 instead
    // of dividing by zero.
    state.counters["flat_us"] = frames > 0 ? flat_seconds / frames * 1e6 : 0.0;
    state.counters["x_flat"] = flat_seconds > 0.0 ? engine_seconds / flat_seconds : 0.0;
}
BENCHMARK(BM_WorldStepAgainstFlatLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);

BareCoroutine bare_ticking(int& ticks) {
    for (;;) {
        co_await std::suspend_always{};
        ++ticks;
    }
}

// A frame's resumes of 100 sequences that wait a frame each, through the scheduler, against as many
// bare resumes; the counters give one resume of each.
void BM_SequenceResumeAgainstRawResume(benchmark::State& state) {
    engine::Clock clock;
    engine::EventLog log;
    engine::Scheduler scheduler(clock, log);
    engine::Component host;
    int sequence_ticks = 0;
    for (int i = 0; i < sequence_count; ++i) {
        scheduler.start(host, ticking_every_frame(sequence_ticks));
    }
    int bare_ticks = 0;
    std::vector<BareCoroutine> bare;
    for (int i = 0; i < sequence_count; ++i) {
        bare.push_back(bare_ticking(bare_ticks));
        // Moves each coroutine past its initial suspend to the first wait inside the loop. Without
        // it, the first timed resume would not tick.
        bare.back().handle.resume();
    }
    double sequence_seconds = 0.0;
    double bare_seconds = 0.0;
    for (auto _ : state) {
        // Moves the clock on to the next frame so that the next_frame waits come due; it sits
        // outside the stopwatch, leaving only the resuming in the figure.
        clock.advance();
        const auto sequence_start = Stopwatch::now();
        scheduler.resume_due();
        const double resumed = seconds_since(sequence_start);
        const auto bare_start = Stopwatch::now();
        for (const BareCoroutine& c : bare) {
            c.handle.resume();
        }
        bare_seconds += seconds_since(bare_start);
        sequence_seconds += resumed;
        state.SetIterationTime(resumed);
    }
    benchmark::DoNotOptimize(sequence_ticks);
    benchmark::DoNotOptimize(bare_ticks);
    // BareCoroutine has no destructor, so the frames are freed by hand once the loop is over.
    for (const BareCoroutine& c : bare) {
        c.handle.destroy();
    }
    // One iteration resumes all 100 on each side, so this is the divisor for both: 1,000
    // iterations make 100,000 resumes, and 0.002 s over them is 20 ns apiece.
    const auto resumes = static_cast<double>(state.iterations()) * sequence_count;
    state.counters["resume_ns"] = resumes > 0 ? sequence_seconds / resumes * 1e9 : 0.0;
    state.counters["raw_ns"] = resumes > 0 ? bare_seconds / resumes * 1e9 : 0.0;
    state.counters["x_raw"] = bare_seconds > 0.0 ? sequence_seconds / bare_seconds : 0.0;
}
BENCHMARK(BM_SequenceResumeAgainstRawResume)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
