// Timed sequences: when they resume, in which order, and how they end.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "common/live_counter.h"
#include "common/test_world.h"
#include "engine/core/scene_object.h"

namespace engine::sequence_test {

namespace {
using fixtures::LiveCounter;
using fixtures::Recorder;
using fixtures::TestWorld;
using ::testing::ElementsAre;

// Logs name.begin before the first wait, then name after each later one, and never returns, so it
// runs until something stops it. The name is passed by value and so lives in the coroutine frame;
// the world is a reference and has to outlive the sequence.
Sequence marks(TestWorld& w, std::string name, WaitRequest wait) {
    w.mark(name + ".begin");
    for (;;) {
        switch (wait.clock) {
            case WaitClock::game: co_await wait_game(static_cast<float>(wait.seconds)); break;
            case WaitClock::real: co_await wait_real(static_cast<float>(wait.seconds)); break;
            default: co_await next_frame(); break;
        }
        w.mark(name);
    }
}

// Not a coroutine itself: it hands back the one marks() creates. WaitClock::frame has no case of
// its own there, so it takes the default branch and waits one frame at a time.
Sequence every_frame(TestWorld& w, std::string name) { return marks(w, std::move(name), {WaitClock::frame, 0.0}); }

// Writes the frame on which each wait ended.
Sequence frames_of(const World& world, detail::WaitAwaiter wait, std::vector<std::int64_t>& ends) {
    // The same awaiter object is awaited on each pass, so a wait must start afresh every time
    // instead of remembering that it once ended.
    for (;;) {
        co_await wait;
        ends.push_back(world.clock().frame());
    }
}
}  // namespace

class Sequences : public ::testing::Test {
protected:
    // The step and the discarded calls get the components' start-up out of the log, so a test sees
    // just what it causes itself.
    Sequences() : host(w.recorded("Host", nullptr, false)), other(w.recorded("Other", nullptr, false)) {
        w.step();
        w.take_calls();
    }
    // Must stay the first member: host and other are made from it in the initializer list, and
    // members are initialized in declaration order.
    TestWorld w;
    Recorder& host;
    Recorder& other;
};

TEST_F(Sequences, TheBodyRunsAtOnceUpToItsFirstWait) {
    host.start_sequence(every_frame(w, "s"));
    // No step has been taken yet, so the mark can come only from the body running inside
    // start_sequence().
    EXPECT_THAT(w.take_calls(), ElementsAre("s.begin"));
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("s"));
}

TEST_F(Sequences, ASequenceThatNeverWaitsLeavesNoRecord) {
    // The world comes in as a parameter, not a capture: parameters are copied into the coroutine
    // frame, while captures stay in the lambda object and would be lost with it.
    auto once = [](TestWorld& tw) -> Sequence {
        tw.mark("ran");
        co_return;
    };
    const SequenceHandle h = host.start_sequence(once(w));
    EXPECT_THAT(w.take_calls(), ElementsAre("ran"));
    // The body finished inside start_sequence(), so the handle it returned already names nothing
    // that runs.
    EXPECT_FALSE(w.world.scheduler().running(h));
    EXPECT_EQ(w.world.scheduler().count(), 0U);
}

// One wait, the time scale it runs under and the number of frames it should last. At scale 1 two
// seconds take 120 frames, so a step is a sixtieth of a second; at scale 0.5 a step adds half as
// much game time, and one game second takes 120 frames as well.
struct WaitCase {
    const char* name;
    detail::WaitAwaiter wait;
    float time_scale;
    std::int64_t frames;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class WaitLength : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitLength, EndsOnTheExactFrame) {
    const WaitCase& c = GetParam();
    TestWorld w;
    Recorder& host = w.recorded("Host", nullptr, false);
    w.world.set_time_scale(c.time_scale);
    // Starts the wait away from the first frame, so the expected frames must be counted from
    // `began` and not from zero.
    w.step(10);
    std::vector<std::int64_t> ends;
    host.start_sequence(frames_of(w.world, c.wait, ends));
    const std::int64_t began = w.frame();
    // Runs for exactly two waits. For game_tenth that is 12 steps with ends at 6 and 12, so a
    // frame lost or gained between one wait and the next shows up in the second entry.
    w.step(static_cast<int>(2 * c.frames));
    EXPECT_THAT(ends, ElementsAre(began + c.frames, began + 2 * c.frames));
}

// A wait of zero seconds still costs one frame, otherwise the endless loop in frames_of() would
// never give control back. The 30 second case covers 1800 steps, enough for summed rounding errors
// to move the end by a frame.
INSTANTIATE_TEST_SUITE_P(
    Sequences, WaitLength,
    ::testing::Values(WaitCase{"next_frame", next_frame(), 1.0F, 1}, WaitCase{"game_2s", wait_game(2.0F), 1.0F, 120},
                      WaitCase{"real_2s", wait_real(2.0F), 1.0F, 120},
                      WaitCase{"game_tenth", wait_game(0.1F), 1.0F, 6},
                      WaitCase{"real_tenth", wait_real(0.1F), 1.0F, 6},
                      WaitCase{"game_zero_waits_a_frame", wait_game(0.0F), 1.0F, 1},
                      WaitCase{"game_1s_at_half_speed", wait_game(1.0F), 0.5F, 120},
                      WaitCase{"game_1s_at_double_speed", wait_game(1.0F), 2.0F, 30},
                      WaitCase{"real_1s_at_half_speed", wait_real(1.0F), 0.5F, 60},
                      WaitCase{"long_wait_does_not_drift", wait_game(30.0F), 1.0F, 1800}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(Sequences, AGameTimeWaitStandsStillAtTimeScaleZeroWhileARealTimeWaitGoesOn) {
    std::vector<std::int64_t> game;
    std::vector<std::int64_t> real;
    // Set before either sequence starts, so the game wait gains nothing during the coming 300
    // steps.
    w.world.set_time_scale(0.0F);
    const std::int64_t began = w.frame();
    host.start_sequence(frames_of(w.world, wait_game(1.0F), game));
    host.start_sequence(frames_of(w.world, wait_real(1.0F), real));
    // 300 steps are five real seconds, hence five ends on the real clock, 60 frames apart.
    w.step(300);
    EXPECT_TRUE(game.empty());
    EXPECT_THAT(real, ElementsAre(began + 60, began + 120, began + 180, began + 240, began + 300));
    // Game time that passed before the pause still counts; the pause itself does not.
    w.world.set_time_scale(1.0F);
    // 60 running steps complete the one game second. With the 300 paused ones before them, the
    // wait ends at began + 360.
    w.step(60);
    EXPECT_THAT(game, ElementsAre(began + 360));
}

// All three fall due 60 frames after the first start: one waits 60 from there, the others wait 30
// from frame 30. The order then follows the starts, whatever the host, the clock or the length of
// the wait.
TEST_F(Sequences, SequencesDueInOneFrameResumeInTheOrderTheyWereStarted) {
    host.start_sequence(marks(w, "first", {WaitClock::game, 1.0}));
    w.step(30);
    other.start_sequence(marks(w, "second", {WaitClock::game, 0.5}));
    host.start_sequence(marks(w, "third", {WaitClock::real, 0.5}));
    // Drops the three .begin marks, which were logged when the sequences started.
    w.take_calls();
    w.step(30);
    EXPECT_THAT(w.take_calls(), ElementsAre("first", "second", "third"));
}

TEST_F(Sequences, StopAllOnAHostEndsOnlyItsOwn) {
    host.start_sequence(every_frame(w, "h1"));
    host.start_sequence(every_frame(w, "h2"));
    other.start_sequence(every_frame(w, "o"));
    w.take_calls();
    host.stop_all_sequences();
    // Checked before the next step: the host's count falls to zero as soon as the call returns,
    // not at the next pass.
    EXPECT_EQ(w.world.scheduler().count(host), 0U);
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("o"));
}

TEST_F(Sequences, OneSequenceStopsByItsHandle) {
    const SequenceHandle first = host.start_sequence(every_frame(w, "first"));
    const SequenceHandle second = host.start_sequence(every_frame(w, "second"));
    w.take_calls();
    // Both sequences share a host, so this shows that the handle picks one out and leaves its
    // neighbour running.
    host.stop_sequence(first);
    host.stop_sequence(first);            // twice is harmless
    host.stop_sequence(SequenceHandle{});  // names nothing
    EXPECT_FALSE(w.world.scheduler().running(first));
    EXPECT_TRUE(w.world.scheduler().running(second));
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("second"));
}

TEST_F(Sequences, ADestroyedHostEndsItsSequencesAtTheEndOfTheFrame) {
    host.start_sequence(every_frame(w, "s"));
    w.take_calls();
    // Destruction is queued, not immediate. The step still resumes the sequence once, which gives
    // the "s", and then tears the host down.
    w.world.destroy(host.object());
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("s", "Host.on_disable", "Host.on_destroy"));
    EXPECT_EQ(w.world.scheduler().count(), 0U);
    w.step();
    EXPECT_TRUE(w.take_calls().empty());
}

TEST_F(Sequences, AHostWhoseObjectGoesInactiveInTheHierarchyEndsItsSequences) {
    SceneObject& parent = w.object("Parent");
    // Puts the host below Parent, so that switching Parent off reaches it through the hierarchy
    // while its own object's flag is never touched.
    host.object().set_parent(&parent);
    host.start_sequence(every_frame(w, "s"));
    other.start_sequence(every_frame(w, "o"));
    w.take_calls();
    // Off and on again without a step between. The host is active when the next pass comes, yet
    // "s" stays silent: being inactive ended the sequence, it did not pause it. The other host is
    // not under Parent and goes on.
    parent.set_active(false);
    parent.set_active(true);
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("Host.on_disable", "Host.on_enable", "o"));
    EXPECT_EQ(w.world.scheduler().count(host), 0U);
}

TEST_F(Sequences, DisablingTheHostComponentAloneLeavesItsSequencesRunning) {
    host.start_sequence(every_frame(w, "s"));
    // Unlike deactivating the object, this switches off one component, and a sequence depends on
    // the object being active and not on the component being enabled.
    host.set_enabled(false);
    w.take_calls();
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("s"));
}

TEST_F(Sequences, AHostOnAnInactiveObjectCannotStartOne) {
    host.object().set_active(false);
    w.take_calls();
    // every_frame() builds the coroutine before the host is asked, but the body waits for the
    // scheduler to start it. A refused start therefore logs not even "s.begin".
    const SequenceHandle h = host.start_sequence(every_frame(w, "s"));
    EXPECT_FALSE(h.valid());
    EXPECT_TRUE(w.take_calls().empty()) << "nothing of the body runs";
    ASSERT_EQ(w.errors().size(), 1U);
    // The error line has to carry the host's path, so that a reader can find the object that
    // refused.
    EXPECT_THAT(w.errors()[0], ::testing::HasSubstr("/Host"));
}

namespace {
// The handle is taken by reference because it does not exist yet when the coroutine is created;
// the body reads it only after its first wait.
Sequence stops_itself(TestWorld& w, Recorder& host, SequenceHandle& own) {
    co_await next_frame();
    w.mark("stopping");
    // The body is executing while it is stopped, so its frame has to last until the body suspends
    // again. Code between the stop and the next co_await still runs; code after that co_await does
    // not.
    host.stop_sequence(own);
    co_await next_frame();
    w.mark("after stop");
}

Sequence stops_its_host(TestWorld& w, Recorder& host) {
    co_await next_frame();
    w.mark("stopping all");
    // The list of sequences changes here while the scheduler is going through it, and the entry
    // being resumed is among those ended.
    host.stop_all_sequences();
    co_await next_frame();
    w.mark("after stop");
}
}  // namespace

TEST_F(Sequences, ASequenceThatStopsItselfFromItsBodyEndsSafely) {
    SequenceHandle own;
    // The assignment fills `own` when start_sequence() returns, which is before the first step
    // lets the body read it.
    own = host.start_sequence(stops_itself(w, host, own));
    w.step(3);
    EXPECT_THAT(w.take_calls(), ElementsAre("stopping"));
    EXPECT_EQ(w.world.scheduler().count(), 0U);
}

TEST_F(Sequences, ASequenceThatStopsItsHostsSequencesEndsThemAllInThatPass) {
    host.start_sequence(every_frame(w, "before"));
    host.start_sequence(stops_its_host(w, host));
    host.start_sequence(every_frame(w, "after"));
    other.start_sequence(every_frame(w, "other"));
    w.take_calls();
    // First pass: "before" runs, the second sequence stops the host, "after" is skipped although
    // it was due, and "other" runs. The two passes left reach only "other", which gives the five
    // marks below.
    w.step(3);
    EXPECT_THAT(w.take_calls(), ElementsAre("before", "stopping all", "other", "other", "other"));
}

namespace {
Sequence deactivates_own_host(TestWorld& w, Recorder& host, LiveCounter& counter) {
    // A local of the frame: the live count falls only when the frame is destroyed, so a sequence
    // that merely stopped resuming would still be counted.
    const LiveCounter::Token token = counter.token();
    co_await next_frame();
    host.object().set_active(false);
    co_await next_frame();
    w.mark("after deactivation");
}
}  // namespace

TEST_F(Sequences, ASequenceThatDeactivatesItsOwnHostEndsAndReleasesItsFrame) {
    LiveCounter counter;
    host.start_sequence(deactivates_own_host(w, host, counter));
    // The token is taken before the first wait, so it is already live when start_sequence()
    // returns.
    EXPECT_EQ(counter.live(), 1);
    w.step(3);
    EXPECT_EQ(counter.live(), 0);
    EXPECT_THAT(w.take_calls(), ElementsAre("Host.on_disable"));
}

namespace {
Sequence starts_another(TestWorld& w, Recorder& host) {
    co_await next_frame();
    // Starts a sequence from inside a scheduler pass, which adds to the list while it is being
    // walked.
    host.start_sequence(every_frame(w, "started inside"));
    w.mark("outer");
}
}  // namespace

TEST_F(Sequences, ASequenceStartedFromABodyRunsAtOnceAndResumesOnTheNextFrame) {
    host.start_sequence(starts_another(w, host));
    // The new body runs up to its first wait inside the outer one, so its .begin comes before
    // "outer". It gets no resume in the same pass, or "started inside" would be logged here too.
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("started inside.begin", "outer"));
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("started inside"));
}

namespace {
// With frames at 0 the loop never suspends, and .in and .out are logged in one go. The token
// counts this frame for as long as it exists.
Sequence inner(TestWorld& w, std::string name, int frames, LiveCounter& counter) {
    const LiveCounter::Token token = counter.token();
    w.mark(name + ".in");
    for (int i = 0; i < frames; ++i) {
        co_await next_frame();
    }
    w.mark(name + ".out");
}

// Awaits its children one after another, so at most one inner frame is live beside this one. The
// middle child never waits, which tests that control comes straight back without costing a frame.
Sequence middle(TestWorld& w, LiveCounter& counter) {
    const LiveCounter::Token token = counter.token();
    co_await inner(w, "first", 2, counter);
    co_await inner(w, "instant", 0, counter);
    co_await inner(w, "second", 1, counter);
}

Sequence outer(TestWorld& w, LiveCounter& counter) {
    const LiveCounter::Token token = counter.token();
    w.mark("outer.in");
    co_await middle(w, counter);
    w.mark("outer.out");
    co_await next_frame();
    w.mark("outer.done");
}
}  // namespace

TEST_F(Sequences, AnAwaitedSequenceRunsInPlaceOfTheOuterOneUntilItEnds) {
    LiveCounter counter;
    host.start_sequence(outer(w, counter));
    EXPECT_THAT(w.take_calls(), ElementsAre("outer.in", "first.in"));
    // Three frames are nested now, each with one token: outer, middle and the "first" inner one.
    EXPECT_EQ(counter.live(), 3);
    w.step();
    EXPECT_TRUE(w.take_calls().empty());
    // The second of the two frames "first" waits for. Its end, the whole of "instant" and the
    // beginning of "second" all fall into this one resume.
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("first.out", "instant.in", "instant.out", "second.in"));
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("second.out", "outer.out"));
    // Only the outer frame is left, suspended in its own next_frame() after middle returned.
    EXPECT_EQ(counter.live(), 1) << "finished inner frames are released";
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("outer.done"));
    EXPECT_EQ(counter.live(), 0);
    EXPECT_EQ(w.world.scheduler().count(), 0U);
}

namespace {
// Holds two tokens, one as a parameter and one as a local, so the count shows whether both kinds
// of frame contents are destroyed.
Sequence holds(LiveCounter::Token token, LiveCounter& counter) {
    const LiveCounter::Token local = counter.token();
    (void)token;
    for (;;) {
        co_await wait_game(1.0F);
    }
}
}  // namespace

// Each way a sequence can end before its body finished; every one must release the frame.
class EndedEarly : public ::testing::TestWithParam<const char*> {};

TEST_P(EndedEarly, ReleasesEverythingItsFrameHeld) {
    const std::string how = GetParam();
    TestWorld w;
    Recorder& host = w.recorded("Host", nullptr, false);
    LiveCounter counter;
    const SequenceHandle h = host.start_sequence(holds(counter.token(), counter));
    // A nested one too: the inner frame belongs to the outer.
    host.start_sequence(outer(w, counter));
    w.step();
    // Two tokens from holds(), three from outer, middle and "first". One step is not enough to end
    // "first", which waits for two frames, so the whole nest is still there.
    ASSERT_EQ(counter.live(), 2 + 3);
    if (how == "stop_one") {
        host.stop_sequence(h);
        // Stopping by handle releases the two tokens of holds() at once and leaves the nested
        // sequence its three.
        EXPECT_EQ(counter.live(), 3);
        host.stop_all_sequences();
    } else if (how == "stop_all") {
        host.stop_all_sequences();
    } else if (how == "destroy_host") {
        // A queued destruction takes effect in the step, so both destroy branches need one. The
        // stop, deactivate and clear branches must have released the frames by the time the call
        // returns.
        w.world.destroy(host.object());
        w.step();
    } else if (how == "destroy_host_component") {
        w.world.destroy(host);
        w.step();
    } else if (how == "deactivate_host") {
        host.object().set_active(false);
    } else if (how == "world_ends") {
        w.world.scheduler().clear();
    }
    EXPECT_EQ(counter.live(), 0);
    EXPECT_EQ(w.world.scheduler().count(), 0U);
}

// Each string selects a branch of the if chain in the test. A name that matches no branch would
// end nothing, leave five tokens live and fail.
INSTANTIATE_TEST_SUITE_P(Sequences, EndedEarly,
                         ::testing::Values("stop_one", "stop_all", "destroy_host", "destroy_host_component",
                                           "deactivate_host", "world_ends"));

TEST(SequenceLifetime, AWorldThatGoesAwayReleasesItsRunningSequences) {
    // Declared outside the inner scope so that it can still be read after the world is gone.
    LiveCounter counter;
    {
        TestWorld w;
        Recorder& host = w.recorded("Host", nullptr, false);
        host.start_sequence(holds(counter.token(), counter));
        w.step();
        EXPECT_EQ(counter.live(), 2);
    }
    EXPECT_EQ(counter.live(), 0);
}

// ---- a sequence hosted by one component that works on another's data ----

// Its operation counts frames in its own field, so a frame resumed after the component is gone
// would write into freed memory (the address sanitizer's catch), and it holds a token so a test
// sees that ending the sequence released its frame.
class SequenceOwnerTally : public Component {
public:
    // This name turns up in error lines; AnOwnerOnAnInactiveObjectCannotHaveOneStarted matches it
    // in the text.
    static constexpr const char* type_name = "SequenceOwnerTally";
    static void describe(TypeBuilder<SequenceOwnerTally>& /*t*/) {}
    int ticks = 0;

    // The frame's copy of the token lives as long as the frame.
    Sequence tick(LiveCounter::Token /*token*/) {
        for (;;) {
            co_await next_frame();
            // Reaches the field through `this`, which the frame keeps as a plain pointer; it does
            // not keep the component alive.
            ++ticks;
        }
    }
    // Ticks for `frames` frames, then ends: awaited by a sequence of somebody else's.
    Sequence tick_for(int frames) {
        for (int i = 0; i < frames; ++i) {
            co_await next_frame();
            ++ticks;
        }
    }
};

class OwnedSequences : public ::testing::Test {
public:
    // The type is registered before add_component() uses it. The host already exists here, since
    // default member initializers run before the constructor body, so the step covers the start-up
    // of both components.
    OwnedSequences() {
        w.registry.add<SequenceOwnerTally>();
        owner_parent = &w.object("OwnerParent");
        owner = &w.object("Owner", owner_parent).add_component<SequenceOwnerTally>();
        w.step();
        w.take_calls();
    }
    // Two components take part: `host` starts the sequence and is its host, while `owner` is the
    // one whose data the body changes. The token raises counter.live() to 1 for as long as the
    // frame exists.
    SequenceHandle start_owned() { return host.start_sequence(owner->tick(counter.token())); }
    [[nodiscard]] bool runs(SequenceHandle h) { return w.world.scheduler().running(h); }

    TestWorld w;
    Recorder& host = w.recorded("Host", nullptr, false);
    SceneObject* owner_parent = nullptr;
    SequenceOwnerTally* owner = nullptr;
    LiveCounter counter;
};

TEST_F(OwnedSequences, AnOperationNamesItsComponentAsOwnerAndTheStarterHostsIt) {
    Sequence op = owner->tick(counter.token());
    // Nothing here passes the owner along; calling a member coroutine is enough to set it.
    EXPECT_EQ(op.owner(), owner);
    EXPECT_EQ(every_frame(w, "free").owner(), nullptr) << "a free body owned by nobody";
    host.start_sequence(std::move(op));
    EXPECT_EQ(w.world.scheduler().count(host), 1U);
    EXPECT_EQ(w.world.scheduler().count(*owner), 0U) << "the owner does not host it";
    w.step(3);
    EXPECT_EQ(owner->ticks, 3);
}

// Each way the owner or the host can go: the owned sequence ends, releases its frame and never
// resumes, while a sequence of the same host that works on nothing else goes on.
struct OwnerEndCase {
    const char* name;
    // A plain function pointer, so the lambdas below can capture nothing and get at the world
    // through the fixture they are given.
    void (*act)(OwnedSequences& f);
    // True when the act takes the host away or stops its sequences, in which case the bystander
    // must end as well.
    bool host_goes;
};
void PrintTo(const OwnerEndCase& c, std::ostream* os) { *os << c.name; }

class OwnedSequenceEnds : public OwnedSequences, public ::testing::WithParamInterface<OwnerEndCase> {};

TEST_P(OwnedSequenceEnds, AndReleasesItsFrame) {
    const OwnerEndCase& c = GetParam();
    const SequenceHandle owned = start_owned();
    const SequenceHandle bystander = host.start_sequence(every_frame(w, "bystander"));
    w.step();
    ASSERT_EQ(counter.live(), 1);
    c.act(*this);
    // Enough steps for a queued destruction to happen and for a sequence wrongly left running to
    // resume afterwards.
    w.step(3);
    EXPECT_FALSE(runs(owned));
    EXPECT_EQ(counter.live(), 0);
    EXPECT_EQ(runs(bystander), !c.host_goes);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, OwnedSequenceEnds,
    ::testing::Values(
        OwnerEndCase{"owner_object_destroyed", [](OwnedSequences& f) { f.w.world.destroy(f.owner->object()); }, false},
        OwnerEndCase{"owner_component_destroyed", [](OwnedSequences& f) { f.w.world.destroy(*f.owner); }, false},
        OwnerEndCase{"owner_parent_destroyed", [](OwnedSequences& f) { f.w.world.destroy(*f.owner_parent); }, false},
        OwnerEndCase{"owner_parent_deactivated",
                     [](OwnedSequences& f) {
                         f.owner_parent->set_active(false);
                         f.owner_parent->set_active(true);  // coming back does not bring it back
                     },
                     false},
        OwnerEndCase{"host_object_destroyed", [](OwnedSequences& f) { f.w.world.destroy(f.host.object()); }, true},
        OwnerEndCase{"host_deactivated", [](OwnedSequences& f) { f.host.object().set_active(false); }, true},
        OwnerEndCase{"host_stop_all", [](OwnedSequences& f) { f.host.stop_all_sequences(); }, true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(OwnedSequences, TheOwnerGoingInTheFrameEndsItBeforeItResumesAgain) {
    start_owned();
    w.step(2);
    w.world.destroy(owner->object());
    w.step();  // the sequence pass comes before the destroy queue: one more tick
    // From here on `owner` points to a destroyed component, so the test looks at the counter and
    // the scheduler and no longer at the ticks.
    EXPECT_EQ(counter.live(), 0);
    w.step(2);
    EXPECT_EQ(w.world.scheduler().count(), 0U);
}

TEST_F(OwnedSequences, TheOwnersStopAllAndDisablingEitherLeaveItRunning) {
    const SequenceHandle owned = start_owned();
    owner->stop_all_sequences();  // it ends only what it hosts
    // Disabling a component leaves its object active, so neither the owner's nor the host's
    // disabling counts as going away.
    owner->set_enabled(false);
    host.set_enabled(false);
    w.step(2);
    EXPECT_TRUE(runs(owned));
    EXPECT_EQ(owner->ticks, 2);
}

TEST_F(OwnedSequences, AnOwnerOnAnInactiveObjectCannotHaveOneStarted) {
    owner_parent->set_active(false);
    // The host is active; it is the inactive parent of the owner that causes the refusal. The call
    // to tick() has already made a frame with a token, which the refusal has to destroy.
    const SequenceHandle h = start_owned();
    EXPECT_FALSE(h.valid());
    EXPECT_EQ(counter.live(), 0) << "the frame is released unrun";
    ASSERT_EQ(w.errors().size(), 1U);
    EXPECT_THAT(w.errors()[0], ::testing::HasSubstr("owner SequenceOwnerTally of /OwnerParent/Owner is inactive"));
}

namespace {
// A free function, so no owner follows from the call. The pointer parameter alone ties the
// sequence to nothing.
Sequence ticks_an_owner_it_names(TestWorld& w, SequenceOwnerTally* owner, LiveCounter::Token /*token*/) {
    for (;;) {
        co_await next_frame();
        ++owner->ticks;
        w.mark("ticked");
    }
}
}  // namespace

TEST_F(OwnedSequences, ABodyThatIsNoOperationNamesItsOwnerWhenStarted) {
    // The second argument names the owner that the scheduler is to watch.
    const SequenceHandle h = host.start_sequence(ticks_an_owner_it_names(w, owner, counter.token()), *owner);
    w.step();
    owner->object().set_active(false);
    w.step(2);
    EXPECT_FALSE(runs(h));
    EXPECT_EQ(counter.live(), 0);
    // Only deactivated, so the component can still be read: one tick from the step before, none
    // from the two after.
    EXPECT_EQ(owner->ticks, 1);
}

namespace {
Sequence awaits_an_owners_operation(TestWorld& w, SequenceOwnerTally* owner, LiveCounter::Token /*token*/) {
    w.mark("awaiting");
    co_await owner->tick_for(3);
    w.mark("awaited");
    for (;;) {
        co_await next_frame();
        w.mark("own step");
    }
}
}  // namespace

TEST_F(OwnedSequences, AnAwaitedOperationTiesTheWholeSequenceToItsOwnerOnlyWhileItRuns) {
    // tick_for(3) needs three frames, so the owner goes while the inner operation is still
    // suspended, and the outer sequence ends with it.
    const SequenceHandle while_inner = host.start_sequence(awaits_an_owners_operation(w, owner, counter.token()));
    w.step();
    w.world.destroy(*owner);
    w.step();
    EXPECT_FALSE(runs(while_inner)) << "the owner went while its operation ran";
    EXPECT_EQ(counter.live(), 0);

    auto& second = w.object("Second").add_component<SequenceOwnerTally>();
    w.step();
    const SequenceHandle after_inner = host.start_sequence(awaits_an_owners_operation(w, &second, counter.token()));
    // Three steps finish the inner operation and log "awaited"; the fourth gives the first "own
    // step". From then on the sequence waits in its own frame.
    w.step(4);
    w.take_calls();
    w.world.destroy(second);
    w.step();
    EXPECT_TRUE(runs(after_inner)) << "its operation had ended: the outer works on nothing of it";
    EXPECT_THAT(w.take_calls(), ElementsAre("own step"));
}

namespace {
Sequence throws_after_a_frame(TestWorld& w) {
    co_await next_frame();
    w.mark("throwing");
    throw std::runtime_error("the route table is short");
}

// The mark after the co_await must never appear: the error ends this sequence as well as the one
// it awaits.
Sequence awaits_a_thrower(TestWorld& w) {
    co_await throws_after_a_frame(w);
    w.mark("went on after the error");
}
}  // namespace

TEST_F(Sequences, ASequenceThatThrowsEndsWithAnErrorLineAndTheOneAwaitingItGoesNoFurther) {
    host.start_sequence(awaits_a_thrower(w));
    host.start_sequence(every_frame(w, "bystander"));
    w.take_calls();
    // The first step logs "throwing" and still goes on to the bystander; the second has the
    // bystander alone, which is the one sequence counted at the end.
    w.step(2);
    EXPECT_THAT(w.take_calls(), ElementsAre("throwing", "bystander", "bystander"));
    ASSERT_EQ(w.errors().size(), 1U);
    EXPECT_THAT(w.errors()[0], ::testing::HasSubstr("the route table is short"));
    EXPECT_EQ(w.world.scheduler().count(), 1U);
}

}  // namespace engine::sequence_test
