// Targets: how a script's names reach objects, components, fields, statics, list entries,
// children, animator parameters and the engine's own state, and what a FAIL line says when they
// reach nothing.

#include "console_test_world.h"

namespace console_test::console_target_test {

struct Case {
    const char* line;
    const char* fail;  // the FAIL line's text after "FAIL line 1: "; empty when the line holds
    // GoogleTest finds this friend through the argument's type and uses it to show the parameter,
    // so a failing case is named by its script line instead of by the struct's raw bytes.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.line; }
};

// A fresh fixture is made for each case, so a line meets a newly built world with Board::coin back
// at 0, and no case depends on another.
class ATarget : public ConsoleWorld, public ::testing::WithParamInterface<Case> {};

// Compares the whole output, not a part of it. A line that holds must print nothing, and a line
// that fails must print exactly one FAIL line. The number is 1 because every case is a one-line
// script. A line that does not parse gives -1 and so fails either branch.
TEST_P(ATarget, ReachesWhatItNamesOrSaysWhyNot) {
    build();
    const Case& c = GetParam();
    const int status = run(c.line);
    if (*c.fail == '\0') {
        EXPECT_EQ(status, 0) << out.str();
        EXPECT_EQ(out.str(), "");
    } else {
        EXPECT_EQ(status, 1);
        EXPECT_EQ(out.str(), std::string("FAIL line 1: ") + c.fail + "\n");
    }
}

// These read the world as build() leaves it, with no frame stepped, hence frame 0. List and child
// indexes start at 0, so child[3] of /Canvas is Volume after Win_Panel, Play and Locked, while
// Board#2 counts from 1. Numbers compare with a tolerance: 3.00001 matches 3, but 3.01 in the
// failing list does not. A colour may leave out its alpha. The //Close search passes over the
// button under the inactive Win_Panel, yet its full path reaches it. Board.Panel is gone because
// build() never sets it.
INSTANTIATE_TEST_SUITE_P(
    Holding, ATarget,
    ::testing::Values(
        Case{"expect /Canvas/Win_Panel inactive", ""},
        Case{"expect /Canvas/Win_Panel/Close hidden", ""},
        Case{"expect //Play.name = \"Play\"", ""},
        Case{"expect tag:\"Pick_Point\".name = \"Gate\"", ""},
        Case{"expect tag:Pick_Point.position = (0, 0, 50)", ""},
        Case{"expect Board.title = \"first\"", ""},
        Case{"expect Board#2.title = \"second\"", ""},
        Case{"expect Board.Levels.count = 2", ""},
        Case{"expect Board.Levels[1].name = \"Level_2\"", ""},
        Case{"expect Board.Levels[0].child[0].name = \"Spot\"", ""},
        Case{"expect Board.child[3].name = \"Volume\"", ""},
        Case{"expect Board.scores[2] = 30", ""},
        Case{"expect Board.coin = 0", ""},
        Case{"expect Board.Door.DoorOpen = false", ""},
        Case{"expect Board.Door.parameters.count = 1", ""},
        Case{"expect Board.Door.name = \"Door\"", ""},
        Case{"expect Board.Panel gone", ""},
        Case{"expect /Bus.drag = 0.5", ""},
        Case{"expect Player.kinematic = false", ""},
        Case{"expect Player.materials[0] = \"Red\"", ""},
        Case{"expect /Bus.materials.count = 1", ""},
        Case{"expect /Bus.child[0].is_trigger = false", ""},
        Case{"expect /Music.plays = 1", ""},
        Case{"expect /Canvas/Volume.value = 0", ""},
        Case{"expect /Canvas/Play.text = \"Play\"", ""},
        Case{"expect Board.spot = (1, 2, 3)", ""},
        Case{"expect Board.tint = (1, 0.5, 0)", ""},
        Case{"expect Board.tint = (1, 0.5, 0, 1)", ""},
        Case{"expect Board.lives = 3.00001", ""},
        Case{"expect Board.speed = 2", ""},
        Case{"expect Board.flag = false", ""},
        Case{"expect /Canvas.child[9] gone", ""},
        Case{"expect /Canvas/Nothing gone", ""},
        Case{"expect //Close gone", ""},
        Case{"expect Board#3 gone", ""},
        Case{"expect Engine.scene = -1", ""},
        Case{"expect Engine.frame = 0", ""},
        Case{"expect Engine.time_scale = 1", ""},
        Case{"expect Engine.listener_volume = 1", ""},
        Case{"expect Engine.quality_level = 0", ""},
        Case{"expect Engine.sleep_timeout = -2", ""},
        Case{"expect Engine.input_mode = \"steering_wheel\"", ""}));

// The message repeats the expectation and then gives either the value found or the step at which
// the name stopped resolving. An unknown type fails even under "gone", so a misspelt type name
// cannot pass as an absent component, whereas a missing object path does count as gone. A bool is
// not equal to a number: flag is false and still fails against 0. With two boards alive, Board#3
// reports "2 live".
INSTANTIATE_TEST_SUITE_P(
    Failing, ATarget,
    ::testing::Values(
        Case{"expect Board.lives = 4", "expected Board.lives = 4, found 3"},
        Case{"expect Board.lives = 3.01", "expected Board.lives = 3.01, found 3"},
        Case{"expect Board.title = \"First\"", "expected Board.title = \"First\", found \"first\""},
        Case{"expect Board.spot = (1, 2, 4)", "expected Board.spot = (1, 2, 4), found (1, 2, 3)"},
        Case{"expect Board.tint = (1, 0.5, 0, 0.5)", "expected Board.tint = (1, 0.5, 0, 0.5), found (1, 0.5, 0, 1)"},
        Case{"expect Board.flag = 0", "expected Board.flag = 0, found false"},
        Case{"expect Nope.x = 1", "expected Nope.x = 1, found no component type named \"Nope\""},
        Case{"expect Nope gone", "expected Nope gone, found no component type named \"Nope\""},
        Case{"expect Board.nope = 1", "expected Board.nope = 1, found no \"nope\" on Board (a Board on /Canvas)"},
        Case{"expect /Canvas/Play.nope = 1", "expected /Canvas/Play.nope = 1, found no \"nope\" on /Canvas/Play"},
        Case{"expect //Play.child = 1",
             "expected //Play.child = 1, found //Play (/Canvas/Play).child needs an index: .child[0]"},
        Case{"expect Board.Levels[5].active = true",
             "expected Board.Levels[5].active = true, found Board.Levels[5] is past the end of Board.Levels (2 "
             "entries)"},
        Case{"expect Board.Levels.first = 1",
             "expected Board.Levels.first = 1, found Board.Levels is a list; it has [INDEX] and .count, not .first"},
        Case{"expect Board.lives.x = 1", "expected Board.lives.x = 1, found Board.lives is 3, which has no .x"},
        Case{"expect /Canvas[0] gone", "expected /Canvas[0] gone, found /Canvas is a scene object, not a list"},
        Case{"expect /Canvas/Nope active", "expected /Canvas/Nope active, found no object at /Canvas/Nope"},
        Case{"expect //Close visible", "expected //Close visible, found no active object named Close"},
        Case{"expect tag:\"Finish\" active",
             "expected tag:\"Finish\" active, found no active object tagged \"Finish\""},
        Case{"expect Board#3.title = \"x\"", "expected Board#3.title = \"x\", found no Board#3 (2 live)"},
        Case{"expect Board.Panel.active = true", "expected Board.Panel.active = true, found nothing at Board.Panel"},
        Case{"expect /Canvas.child[9].name = \"x\"",
             "expected /Canvas.child[9].name = \"x\", found no child[9] under /Canvas (5 children)"},
        Case{"expect /Canvas gone", "expected /Canvas gone, found it still there (/Canvas)"},
        Case{"expect Board gone", "expected Board gone, found it still there (/Canvas:Board)"},
        Case{"expect Board.lives gone", "expected Board.lives gone, found 3"},
        Case{"expect Engine.fps = 60",
             "expected Engine.fps = 60, found no \"fps\" in Engine (scene, time_scale, listener_volume, quality_level, "
             "sleep_timeout, sky, frame, input_mode)"},
        Case{"expect Engine.sky = \"Night\"", "expected Engine.sky = \"Night\", found none"}));

// build() is left out on purpose here: with no Board alive, coin is still reached through the
// type, while title needs a component to read from. The coin set to 12 is process-wide and
// outlives this world; the fixture's constructor puts it back to 0 for the next test.
TEST_F(ConsoleWorld, AStaticIsReadAndSetWithoutAnyLiveComponent) {
    EXPECT_EQ(run("set Board.coin 12\nexpect Board.coin = 12\nexpect Board gone\n"), 0) << out.str();
    EXPECT_EQ(Board::coin, 12);
    EXPECT_EQ(run("expect Board.title = \"x\"\n"), 1);
    // run() empties the output first, so this is the second script's text alone.
    EXPECT_EQ(out.str(), "FAIL line 1: expected Board.title = \"x\", found no live Board\n");
}

TEST_F(ConsoleWorld, FirstMeansFirstCreatedWhetherOrNotTheObjectIsActive) {
    build();
    // The first Board sits on /Canvas and the second on /Second, which stays active. If inactive
    // objects were skipped, plain Board would now read "second".
    world().find_path("/Canvas")->set_active(false);
    EXPECT_EQ(run("expect Board.title = \"first\"\nexpect Board#2.title = \"second\"\n"), 0) << out.str();
    world().destroy(*world().find_path("/Canvas"));
    // A frame is stepped between the destruction and the next lookup. Ordinals are counted over
    // the boards still alive, so the one that was Board#2 becomes plain Board and nothing answers
    // to Board#2.
    world().step();
    EXPECT_EQ(run("expect Board.title = \"second\"\nexpect Board#2 gone\n"), 0) << out.str();
}

TEST_F(ConsoleWorld, TheSkyReadsAsItsMaterialsName) {
    // The sky is held as a shared material, but a script sees its name as a string. With no sky
    // set the same target reads as none, as the failing cases show. Engine state needs no objects,
    // so build() is not called.
    world().state().sky = std::make_shared<engine::Material>(engine::Material{"Night_Sky", {}, {}, {}});
    EXPECT_EQ(run("expect Engine.sky = \"Night_Sky\"\n"), 0) << out.str();
}

TEST_F(ConsoleWorld, AnAnimatorParameterIsReadAndSetByItsName) {
    build();
    // Writes through the object's path and reads through Board's reference. Both arrive at one
    // animator, because build() points Board.Door at the one on /Door and declares DoorOpen among
    // its parameters.
    EXPECT_EQ(run("set /Door.DoorOpen true\nexpect Board.Door.DoorOpen = true\n"), 0) << out.str();
    // Asks the animator itself, so the script's write is confirmed without relying on the script's
    // own read.
    EXPECT_TRUE(board().Door->get_bool("DoorOpen"));
}

}  // namespace console_test::console_target_test
