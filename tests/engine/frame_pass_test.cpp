// The every-frame and after-frame passes walk only what runs, yet call exactly what a walk over
// every component in creation order would: components that stop or start running in the middle
// of a pass, before or after the one being called, and components made during it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/test_world.h"
#include "engine/core/scene_object.h"

namespace engine::frame_pass_test {

namespace {
using fixtures::Recorder;
using fixtures::TestWorld;
}  // namespace

// Five started components A to E, made in that order; C acts from its update in the frame under test.
struct FramePassRow {
    TestWorld w;
    std::vector<Recorder*> r;  // A, B, C, D, E

    FramePassRow() {
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            r.push_back(&w.recorded(name));
        }
        w.step();
    }
    Recorder& at(char name) { return *r[static_cast<std::size_t>(name - 'A')]; }
};

struct MidPassCase {
    std::string name;
    std::function<void(FramePassRow&)> before;  // in the frames before, so the passes have pruned
    std::function<void(FramePassRow&)> from_c;  // from C's update in the frame under test
    std::vector<std::string> calls;             // that frame's calls
};

void PrintTo(const MidPassCase& c, std::ostream* os) { *os << c.name; }

class FramePassMidPass : public ::testing::TestWithParam<MidPassCase> {};

TEST_P(FramePassMidPass, CallsWhatAWalkOverEveryComponentCalls) {
    const MidPassCase& c = GetParam();
    FramePassRow row;
    if (c.before) {
        c.before(row);
        row.w.step(2);
    }
    bool acted = false;
    row.at('C').react = [&](Recorder& /*self*/, std::string_view hook) {
        if (hook == "update" && !acted) {
            acted = true;
            c.from_c(row);
        }
    };
    row.w.take_calls();
    row.w.step();
    EXPECT_THAT(row.w.take_calls(), ::testing::ElementsAreArray(c.calls));
}

INSTANTIATE_TEST_SUITE_P(
    FramePasses, FramePassMidPass,
    ::testing::Values(
        MidPassCase{"disabled before and after the caller",
                    nullptr,
                    [](FramePassRow& row) {
                        row.at('B').set_enabled(false);
                        row.at('D').set_enabled(false);
                    },
                    {"A.update", "B.update", "C.update", "B.on_disable", "D.on_disable", "E.update", "A.late_update",
                     "C.late_update", "E.late_update"}},
        // B and D left the passes frames ago; B comes back behind the caller, D ahead of it.
        MidPassCase{"enabled again before and after the caller",
                    [](FramePassRow& row) {
                        row.at('B').set_enabled(false);
                        row.at('D').set_enabled(false);
                    },
                    [](FramePassRow& row) {
                        row.at('B').set_enabled(true);
                        row.at('D').set_enabled(true);
                    },
                    {"A.update", "C.update", "B.on_enable", "D.on_enable", "D.update", "E.update", "A.late_update",
                     "B.late_update", "C.late_update", "D.late_update", "E.late_update"}},
        MidPassCase{"an object switched back on ahead of the caller",
                    [](FramePassRow& row) { row.at('E').object().set_active(false); },
                    [](FramePassRow& row) { row.at('E').object().set_active(true); },
                    {"A.update", "B.update", "C.update", "E.on_enable", "D.update", "E.update", "A.late_update",
                     "B.late_update", "C.late_update", "D.late_update", "E.late_update"}},
        MidPassCase{"an object switched off ahead of the caller",
                    nullptr,
                    [](FramePassRow& row) { row.at('D').object().set_active(false); },
                    {"A.update", "B.update", "C.update", "D.on_disable", "E.update", "A.late_update", "B.late_update",
                     "C.late_update", "E.late_update"}},
        // A destroy waits for the end of the frame: until then the doomed one runs as before.
        MidPassCase{"the caller and one before it destroyed",
                    nullptr,
                    [](FramePassRow& row) {
                        row.w.world.destroy(row.at('A').object());
                        row.w.world.destroy(row.at('C'));
                    },
                    {"A.update", "B.update", "C.update", "D.update", "E.update", "A.late_update", "B.late_update",
                     "C.late_update", "D.late_update", "E.late_update", "C.on_disable", "C.on_destroy",
                     "A.on_disable", "A.on_destroy"}},
        // Made now, it starts on the next frame, so neither pass of this one calls it.
        MidPassCase{"a component made during the pass",
                    nullptr,
                    [](FramePassRow& row) { row.w.recorded("F"); },
                    {"A.update", "B.update", "C.update", "F.awake", "F.on_enable", "D.update", "E.update",
                     "A.late_update", "B.late_update", "C.late_update", "D.late_update", "E.late_update"}}));

TEST(FramePasses, ComponentsThatLeaveAndComeBackAcrossFramesKeepTheirPlaceInCreationOrder) {
    FramePassRow row;
    // Out of order and back in a different order: the passes still call A to E.
    row.at('D').set_enabled(false);
    row.at('B').object().set_active(false);
    row.w.step();
    row.at('B').object().set_active(true);
    row.w.step();
    row.at('D').set_enabled(true);
    row.w.take_calls();
    row.w.step();
    EXPECT_THAT(row.w.take_calls(),
                ::testing::ElementsAre("A.update", "B.update", "C.update", "D.update", "E.update", "A.late_update",
                                       "B.late_update", "C.late_update", "D.late_update", "E.late_update"));
    // And those destroyed are gone from the passes once the frame that destroys them is over.
    row.w.world.destroy(row.at('C'));
    row.w.world.destroy(row.at('A').object());
    row.w.step();
    row.w.take_calls();
    row.w.step();
    EXPECT_THAT(row.w.take_calls(), ::testing::ElementsAre("B.update", "D.update", "E.update", "B.late_update",
                                                           "D.late_update", "E.late_update"));
}

}  // namespace engine::frame_pass_test
