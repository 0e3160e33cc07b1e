// Running scripts: each check kind holding and failing, frames and until, widgets used as a player
// would, set, settings, logs and analytics, trigger events, the setup phase and the run's end.

#include <algorithm>

#include "console_test_world.h"

namespace console_test::console_run_test {

// One script and its outcome. The fail text has no newline at its end, because the tests add it
// when they compare.
struct Case {
    const char* script;
    const char* fail;  // the whole FAIL line; empty when the script holds
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.script; }
};

// ConsoleWorld is already a fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second ::testing::Test base.
class ACheck : public ConsoleWorld, public ::testing::WithParamInterface<Case> {};

// The rows below rely on this state. "Ad" occurs in two of the three log lines, level_start is
// sent twice, and Coins and Name are set while Level is not. A further log line containing "Ad",
// for example, would break the rows that count it.
TEST_P(ACheck, HoldsOrFailsWithItsExactText) {
    build();
    log.info("Ad loaded");
    log.warning("Ad closed early");
    log.error("Store flush failed");
    log.analytics("level_start");
    log.analytics("level_start");
    store->set_int("Coins", 5);
    store->set_string("Name", "Bus Driver");
    const int status = run(GetParam().script);
    const std::string fail = GetParam().fail;
    // An empty fail text stands for success, so the expected status follows from it: 0 when the
    // script holds, 1 when it fails.
    EXPECT_EQ(status, fail.empty() ? 0 : 1);
    // The output is compared whole. A script that holds prints nothing, and a failing one prints a
    // single line, so the run must stop at its first failure.
    EXPECT_EQ(out.str(), fail.empty() ? "" : fail + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Objects, ACheck,
    ::testing::Values(
        Case{"expect /Canvas active", ""},
        Case{"expect /Canvas/Win_Panel active", "FAIL line 1: expected /Canvas/Win_Panel active, found inactive"},
        Case{"expect /Canvas/Win_Panel inactive", ""},
        Case{"expect /Canvas inactive", "FAIL line 1: expected /Canvas inactive, found active"},
        Case{"expect /Canvas/Win_Panel/Close active", ""},  // its own flag, though its parent is off
        Case{"expect /Canvas/Win_Panel/Close visible",
             "FAIL line 1: expected /Canvas/Win_Panel/Close visible, found hidden"},
        Case{"expect /Canvas/Win_Panel/Close hidden", ""},
        Case{"expect /Canvas/Play hidden", "FAIL line 1: expected /Canvas/Play hidden, found visible"},
        Case{"expect Board.lives active", "FAIL line 1: expected Board.lives active, found 3, not a scene object"},
        Case{"expect Board active", ""},  // a component answers for its object
        Case{"expect /Canvas/Play interactable", ""},
        Case{"expect /Canvas/Locked interactable",
             "FAIL line 1: expected /Canvas/Locked interactable, found not interactable"},
        Case{"expect /Canvas/Locked not-interactable", ""},
        Case{"expect /Canvas/Volume not-interactable",
             "FAIL line 1: expected /Canvas/Volume not-interactable, found interactable"},
        Case{"expect /Canvas/Name interactable", ""},
        Case{"expect /Canvas interactable",
             "FAIL line 1: expected /Canvas interactable, found no Button, Slider or InputField on /Canvas"},
        Case{"expect /Canvas/Play text \"Play\"", ""},
        Case{"expect /Canvas/Play text \"Play \"", "FAIL line 1: expected /Canvas/Play text \"Play \", found \"Play\""},
        Case{"expect /Canvas/Name text \"\"", ""},
        Case{"expect Board.title text \"first\"", ""},
        Case{"expect /Bus text \"x\"", "FAIL line 1: expected /Bus text \"x\", found no Text or InputField on /Bus"},
        Case{"expect /Bus gone", "FAIL line 1: expected /Bus gone, found it still there (/Bus)"},
        Case{"expect Board.lives = 3\nexpect Board.lives = 4", "FAIL line 2: expected Board.lives = 4, found 3"}));

// Numbers are compared by value, so the stored int 5 equals 5.0. A log check looks for a part of a
// line ("loaded" finds "Ad loaded"), whereas an analytics check needs the full event name, so
// "level" does not find level_start. A failed no-log quotes the first line that matched. The noun
// follows the expected count: "1 log line" but "3 analytics events".
INSTANTIATE_TEST_SUITE_P(
    SettingsLogsAndAnalytics, ACheck,
    ::testing::Values(
        Case{"expect setting Coins = 5", ""},
        Case{"expect setting Coins = 5.0", ""},
        Case{"expect setting Coins = 6", "FAIL line 1: expected setting Coins = 6, found 5"},
        Case{"expect setting Name = \"Bus Driver\"", ""},
        Case{"expect setting \"Name\" = \"Bus\"", "FAIL line 1: expected setting Name = \"Bus\", found \"Bus Driver\""},
        Case{"expect setting Level = 1", "FAIL line 1: expected setting Level = 1, found it absent"},
        Case{"expect setting Level absent", ""},
        Case{"expect setting Coins absent", "FAIL line 1: expected setting Coins absent, found 5"},
        Case{"setting Volume float 0.25\nexpect setting Volume = 0.25", ""},
        Case{"setting Coins int 9\nexpect setting Coins = 9", ""},
        Case{"setting Name string \"  two  blanks \"\nexpect setting Name = \"  two  blanks \"", ""},
        Case{"expect log \"loaded\"", ""},
        Case{"expect log \"flush failed\"", ""},
        Case{"expect log \"crash\"", "FAIL line 1: expected a log line containing \"crash\", found none"},
        Case{"expect no-log \"crash\"", ""},
        Case{"expect no-log \"Ad\"", "FAIL line 1: expected no log line containing \"Ad\", found \"Ad loaded\""},
        Case{"expect count log \"Ad\" = 2", ""},
        Case{"expect count log \"Ad\" = 1", "FAIL line 1: expected 1 log line containing \"Ad\", found 2"},
        Case{"expect count log \"crash\" = 0", ""},
        Case{"expect analytics \"level_start\"", ""},
        Case{"expect analytics \"level\"", "FAIL line 1: expected analytics event \"level\", found none"},
        Case{"expect count analytics \"level_start\" = 2", ""},
        Case{"expect count analytics \"level_start\" = 3",
             "FAIL line 1: expected 3 analytics events \"level_start\", found 2"}));

INSTANTIATE_TEST_SUITE_P(
    Actions, ACheck,
    ::testing::Values(
        Case{"click /Canvas/Play\nexpect Board.coin = 5", ""},
        Case{"click Board.child[1]\nclick //Play\nexpect Board.coin = 10", ""},
        Case{"click /Canvas/Win_Panel/Close",
             "FAIL line 1: expected to click /Canvas/Win_Panel/Close, found it hidden"},
        Case{"click /Canvas/Locked", "FAIL line 1: expected to click /Canvas/Locked, found it not interactable"},
        Case{"click /Canvas/Volume",
             "FAIL line 1: expected to click /Canvas/Volume, found no Button on /Canvas/Volume"},
        Case{"click //Nobody", "FAIL line 1: expected to click //Nobody, found no active object named Nobody"},
        Case{"set /Canvas/Win_Panel.active true\nclick /Canvas/Win_Panel/Close", ""},
        Case{"slide /Canvas/Volume 7.5\nexpect Board.speed = 7.5\nexpect /Canvas/Volume.value = 7.5", ""},
        Case{"slide /Canvas/Volume 40\nexpect Board.speed = 10", ""},  // the slider clamps, as a player's drag would
        Case{"type /Canvas/Name \"Ann Lee\"\nexpect Board.title = \"Ann Lee\"\ntype /Canvas/Name \"\"\n"
             "expect /Canvas/Name text \"\"",
             ""},
        Case{"type /Canvas/Play \"x\"",
             "FAIL line 1: expected to type \"x\" into /Canvas/Play, found no InputField on /Canvas/Play"},
        Case{"call Board Add 5\ncall Board#2 Add 2\nexpect Board.coin = 7", ""},
        Case{"call Board#2 Rename \"two\"\nexpect Board#2.title = \"two\"\nexpect Board.title = \"first\"", ""},
        Case{"call Board Toggle true\nexpect Board.flag = true", ""},
        Case{"call Board SetSpeed 4\nexpect Board.speed = 4", ""},
        Case{"call Board Post \"late\" 2 true\nexpect Board.title = \"late\"\nexpect Board.speed = 2\n"
             "expect Board.flag = true",
             ""},
        Case{"call Board Post \"late\" 2",
             "FAIL line 1: expected to call Board.Post \"late\" 2, found Board.Post takes 3 arguments: a string, a "
             "float, a bool"},
        Case{"call Board Post \"late\" true 2",
             "FAIL line 1: expected to call Board.Post \"late\" true 2, found Board.Post takes a float as argument "
             "2, not true"},
        Case{"call Board Add \"x\"",
             "FAIL line 1: expected to call Board.Add \"x\", found Board.Add takes an int, not \"x\""},
        Case{"call Board Add 1.5",
             "FAIL line 1: expected to call Board.Add 1.5, found Board.Add takes an int, not 1.5"},
        Case{"call Board Add", "FAIL line 1: expected to call Board.Add, found Board.Add takes one argument, an int"},
        Case{"call Board Reset 1", "FAIL line 1: expected to call Board.Reset 1, found Board.Reset takes no argument"},
        Case{"call Board Jump",
             "FAIL line 1: expected to call Board.Jump, found Board has no operation \"Jump\" "
             "(it has Add, Rename, Reset, Toggle, SetSpeed, Post)"},
        Case{"call Board#3 Reset", "FAIL line 1: expected to call Board#3.Reset, found no Board#3 (2 live)"},
        Case{"call Boards Reset",
             "FAIL line 1: expected to call Boards.Reset, found no component type named \"Boards\""},
        Case{"set Board.lives 7\nexpect Board.lives = 7", ""},
        Case{"set Board.speed 3\nexpect Board.speed = 3.0", ""},
        Case{"set Board.spot (4, 5, 6)\nexpect Board.spot = (4, 5, 6)", ""},
        Case{"set Board.tint (0, 0, 1)\nexpect Board.tint = (0, 0, 1, 1)", ""},
        Case{"set Board.scores[1] 25\nexpect Board.scores[1] = 25\nexpect Board.scores.count = 3", ""},
        Case{"set Board.Levels[1].active false\nexpect /Level_2 inactive", ""},
        Case{"set /Canvas/Win_Panel.active true\nexpect /Canvas/Win_Panel/Close visible", ""},
        Case{"set //Gate.position (1, 2, 3)\nexpect tag:\"Pick_Point\".position = (1, 2, 3)", ""},
        Case{"set Engine.time_scale 0\nexpect Engine.time_scale = 0", ""},
        Case{"set Engine.time_scale 2.5\nexpect Engine.time_scale = 2.5", ""},
        Case{"set Engine.time_scale -1\nexpect Engine.time_scale = 1",
             "FAIL line 1: expected to set Engine.time_scale to -1, found Engine.time_scale holds float, 0 or more"},
        Case{"set Engine.time_scale -0.01",
             "FAIL line 1: expected to set Engine.time_scale to -0.01, found Engine.time_scale holds float, 0 or more"},
        Case{"set Board.lives 1.5", "FAIL line 1: expected to set Board.lives to 1.5, found Board.lives holds int"},
        Case{"set Board.Levels 1",
             "FAIL line 1: expected to set Board.Levels to 1, found Board.Levels holds list of object"},
        Case{"set /Canvas.visible false",
             "FAIL line 1: expected to set /Canvas.visible to false, found /Canvas.visible read-only"},
        Case{"set Engine.frame 3", "FAIL line 1: expected to set Engine.frame to 3, found Engine.frame read-only"},
        Case{"set /Music.playing false",
             "FAIL line 1: expected to set /Music.playing to false, found /Music.playing read-only"},
        Case{"set /Canvas 1",
             "FAIL line 1: expected to set /Canvas to 1, found /Canvas, which is not a value (name one of its fields)"},
        Case{"set /Nope.active true", "FAIL line 1: expected to set /Nope.active to true, found no object at /Nope"}));

// `= null`: an unset reference, an empty list entry and a reference whose object was destroyed
// hold; a value, a live reference and a walk that stops short of its end do not.
class ANullCheck : public ConsoleWorld, public ::testing::WithParamInterface<Case> {};

// Sets up the three states of a list entry that the rows tell apart: index 0 still refers to the
// live /Level_1, index 1 refers to the destroyed /Level_2, and index 2 has not been set.
TEST_P(ANullCheck, HoldsOnlyForAnEmptySlot) {
    build();
    // An empty entry added at the end of the two levels from build, so it is Levels[2].
    board().Levels.push_back({});
    // The path result is dereferenced directly, so this counts on build having made /Level_2.
    // Levels[1] keeps its place in the list; only the object behind it goes.
    world().destroy(*world().find_path("/Level_2"));
    // A frame passes after the destroy, so the script sees the list as it stands on a later frame.
    world().step();
    const int status = run(GetParam().script);
    const std::string fail = GetParam().fail;
    EXPECT_EQ(status, fail.empty() ? 0 : 1);
    EXPECT_EQ(out.str(), fail.empty() ? "" : fail + "\n");
}

// null has to be found at the very end of the walk. Board#2.Door is null and holds, but
// Board#2.Door.enabled asks for a field beyond that empty slot and fails at Board#2.Door. In the
// same way a missing Board#3 or /Nowhere is a failed lookup and not a null. The quoted "null" is
// compared as text, so its failure shows the title that was found.
INSTANTIATE_TEST_SUITE_P(
    Slots, ANullCheck,
    ::testing::Values(
        Case{"expect Board#2.Door = null", ""},
        Case{"expect Board.Levels[2] = null", ""},
        Case{"expect Board.Levels[1] = null", ""},  // its object destroyed
        Case{"expect Engine.sky = null", ""},
        Case{"expect Board.Levels[0] = null", "FAIL line 1: expected Board.Levels[0] = null, found /Level_1"},
        Case{"expect Board.Door = null", "FAIL line 1: expected Board.Door = null, found /Door:Animator"},
        Case{"expect Board.lives = null", "FAIL line 1: expected Board.lives = null, found 3"},
        Case{"expect Board.title = \"null\"", "FAIL line 1: expected Board.title = \"null\", found \"first\""},
        Case{"expect Board#2.Door.enabled = null",
             "FAIL line 1: expected Board#2.Door.enabled = null, found nothing at Board#2.Door"},
        Case{"expect Board#3.Door = null", "FAIL line 1: expected Board#3.Door = null, found no Board#3 (2 live)"},
        Case{"expect /Nowhere = null", "FAIL line 1: expected /Nowhere = null, found no object at /Nowhere"}));

// The failure text is covered by the table of actions; here the point is that a refused click has
// no effect. coin goes up by 5 for a click on Play that works, so 0 shows that no handler ran.
TEST_F(ConsoleWorld, AFailedClickDoesNothing) {
    build();
    EXPECT_EQ(run("click /Canvas/Locked\n"), 1);
    EXPECT_EQ(Board::coin, 0);
    // The second way to be refused: the same button that normally works, now switched off.
    world().find_path("/Canvas/Play")->set_active(false);
    EXPECT_EQ(run("click /Canvas/Play\n"), 1);
    EXPECT_EQ(Board::coin, 0);
}

// Frames are numbered from 0, so after three frames Engine.frame is 2. One second adds 60 frames
// and gives 62, and wait 0 adds none.
TEST_F(ConsoleWorld, WaitAndFramesRunWholeFrames) {
    build();
    EXPECT_EQ(run("frames 3\nexpect Engine.frame = 2\nwait 1\nexpect Engine.frame = 62\nwait 0\n"), 0) << out.str();
    // The steps are 3 + 60 + 0 = 63, one more than the last frame's number.
    EXPECT_EQ(steps, 63);
}

// The check is made after each frame, so the wait ends on the frame where it first holds. If until
// used up its whole 2 seconds, 120 frames would have run and Engine.frame would read 119.
TEST_F(ConsoleWorld, UntilRunsOneFrameAtATimeUntilTheCheckHolds) {
    build();
    // A one-second clip stops on the frame where a second of real time has passed.
    EXPECT_EQ(run("until /Music.playing = false within 2\nexpect Engine.frame = 60\n"), 0) << out.str();
    // Frames 0 to 60 make 61 steps.
    EXPECT_EQ(steps, 61);
}

// The check is tried once before any frame runs, so a condition that is already true costs no
// time.
TEST_F(ConsoleWorld, UntilThatHoldsAtOnceRunsNoFrame) {
    build();
    EXPECT_EQ(run("until /Music.playing = true\n"), 0) << out.str();
    EXPECT_EQ(steps, 0);
}

TEST_F(ConsoleWorld, UntilFailsOnceItsTimeIsUp) {
    build();
    EXPECT_EQ(run("wait 0\nuntil /Music.playing = false within 0.5\nexpect Engine.frame = 0\n"), 1);
    EXPECT_EQ(out.str(), "FAIL line 2: expected /Music.playing = false within 0.5 s, found true\n");
    EXPECT_EQ(steps, 30);
}

// A misspelt field cannot appear by waiting, so the failure comes at once and none of the 300
// frames that 5 seconds allow are run. A field that exists with the wrong value is different:
// until keeps trying that one.
TEST_F(ConsoleWorld, UntilOnANameThatDoesNotExistFailsWithoutWaiting) {
    build();
    EXPECT_EQ(run("until Board.livez = 1 within 5\n"), 1);
    EXPECT_EQ(out.str(),
              "FAIL line 1: expected Board.livez = 1 within 5 s, found no \"livez\" on Board (a Board on /Canvas)\n");
    EXPECT_EQ(steps, 0);
}

// Ten frames are numbered 0 to 9, hence frame 9 in the message. With no within, the text shows the
// default of 120 s. It gives both the last value found and why the run stopped, so a cap that is
// too low is not mistaken for a check that timed out.
TEST_F(ConsoleWorld, UntilFailsWhenTheRunEndsFirst) {
    build();
    // The cap has to be in place before run is called, and it is far below the 61 frames the clip
    // needs to stop.
    frame_cap = 10;
    EXPECT_EQ(run("until /Music.playing = false\n"), 1);
    EXPECT_EQ(out.str(),
              "FAIL line 1: expected /Music.playing = false within 120 s, found true when the run stopped at frame 9 "
              "(its time cap)\n");
}

// until takes settings and counts as well as objects. Both of these hold on the first try: Level
// has just been set, and an event that was not sent counts as 0.
TEST_F(ConsoleWorld, UntilAcceptsEveryFormThatExpectAccepts) {
    build();
    EXPECT_EQ(run("setting Level int 2\nuntil setting Level = 2\nuntil count analytics \"x\" = 0 within 1\n"), 0)
        << out.str();
    // A sound's start and end are events, not log lines.
    EXPECT_EQ(run("until log \"Theme\" within 1\n"), 1);
    // The time limit is added after the usual expectation text, and the ending is the same as for
    // a plain expect.
    EXPECT_EQ(out.str(), "FAIL line 1: expected a log line containing \"Theme\" within 1 s, found none\n");
}

TEST_F(ConsoleWorld, LinesLeftWhenTheRunEndsFailAtTheFirstOfThem) {
    build();
    frame_cap = 5;
    EXPECT_EQ(run("wait 1\n# not a line that runs\nexpect Engine.frame = 4\n"), 1);
    EXPECT_EQ(out.str(),
              "FAIL line 3: expected the run to reach this line, found the run stopped at frame 4 (its time cap)\n");
}

// The counterpart of the test above: the wait cut short is the last command, so no check is lost
// and the status is 0. The first line also shows that Engine.frame reads 0 before a frame has run.
TEST_F(ConsoleWorld, AWaitThatTheRunCutsShortEndsAScriptWithNothingLeftToCheck) {
    build();
    frame_cap = 5;
    EXPECT_EQ(run("expect Engine.frame = 0\nwait 10\n"), 0) << out.str();
}

// 0.1 seconds is 6 frames, and quit adds none of its own.
TEST_F(ConsoleWorld, QuitAsksTheGameToQuitAndEndsTheRun) {
    build();
    EXPECT_EQ(run("wait 0.1\nquit\n"), 0) << out.str();
    EXPECT_TRUE(world().quit_requested());
    EXPECT_EQ(steps, 6);
}

// The world is kept between the two runs, so the frame count goes on. The first run takes 1 + 60
// frames and ends on frame 60. The request made in between stops the second run at frame 61, long
// before its wait is over, and the reason given is the game's quitting and not the time cap.
TEST_F(ConsoleWorld, TheGameQuittingEndsTheRunAndSaysSo) {
    build();
    EXPECT_EQ(run("frames 1\nwait 1\nexpect Engine.frame = 60\n"), 0);
    world().request_quit();
    EXPECT_EQ(run("wait 1\nexpect Engine.frame = 60\n"), 1);
    EXPECT_EQ(out.str(), "FAIL line 2: expected the run to reach this line, found the game quit at frame 61\n");
}

// Two separate runs, so the state can be read from the world in between; it must last beyond the
// end of the script that set it.
TEST_F(ConsoleWorld, AppBackgroundAndForegroundReachTheWorld) {
    build();
    EXPECT_EQ(run("app background\n"), 0);
    EXPECT_TRUE(world().in_background());
    EXPECT_EQ(run("app foreground\n"), 0);
    EXPECT_FALSE(world().in_background());
}

// ---- trigger volumes and collisions --------------------------------------------------------------

TEST_F(ConsoleWorld, ASpawnedTriggerIsAnActiveTaggedRootThatPhysicsNeverTests) {
    // The tag has a blank in front and two in the middle, which shows that quoted text reaches the
    // object unchanged, with nothing trimmed or joined.
    build();
    EXPECT_EQ(
        run("spawn-trigger Finish \" Finish  Line\"\nexpect /Finish active\nexpect /Finish.tag = \" Finish  Line\"\n"
            "expect /Finish.is_trigger = true\n"),
        0)
        << out.str();
    const engine::SceneObject* finish = world().find_path("/Finish");
    ASSERT_NE(finish, nullptr);
    // No parent means the object is a root, which is why a path of one part finds it.
    EXPECT_EQ(finish->parent(), nullptr);
    const auto* box = finish->get_component<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The collider is switched off, although is_trigger reads true. Physics would otherwise report
    // contacts with the bus on top of those the script asks for with enter, stay and exit.
    EXPECT_FALSE(box->enabled());
    const auto& tested = world().physics().colliders();
    // Looks for the collider's address in the list physics tests; reaching the end means it is not
    // there.
    EXPECT_EQ(std::find(tested.begin(), tested.end(), box), tested.end());
}

// The whole list is compared, so each command must reach the bus once, in script order, and
// nothing else may be heard. The entries carry the tag, "Finish Line", and not the object's name,
// Finish. The last command shows that a trigger built with the world is reached just like a
// spawned one.
TEST_F(ConsoleWorld, EnterStayAndExitReachTheBusAtOnceAndOnce) {
    build();
    EXPECT_EQ(
        run("spawn-trigger Finish \"Finish Line\"\nenter /Finish\nstay /Finish\nexit /Finish\nenter tag:Pick_Point\n"),
        0)
        << out.str();
    EXPECT_EQ(
        player().heard,
        (std::vector<std::string>{"enter Finish Line", "stay Finish Line", "exit Finish Line", "enter Pick_Point"}));
}

TEST_F(ConsoleWorld, CollideTellsTheBusWhatItHit) {
    build();
    EXPECT_EQ(run("collide /Wall\n"), 0) << out.str();
    // A collision arrives as its own kind of message, with no enter or stay beside it.
    EXPECT_EQ(player().heard, std::vector<std::string>{"collide Wall"});
}

// Like Case, but fail must not be empty here: the test that uses it expects status 1 from each
// row.
struct TriggerCase {
    const char* script;
    const char* fail;
    friend void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.script; }
};

class ATriggerLine : public ConsoleWorld, public ::testing::WithParamInterface<TriggerCase> {};

// Gate is switched off first, so the rows can show how the two ways of naming it differ. Nothing
// may be heard in these cases, which means both sides are checked before the bus is told anything.
TEST_P(ATriggerLine, FailsClearlyWhenASideIsMissing) {
    build();
    world().find_path("/Gate")->set_active(false);
    EXPECT_EQ(run(GetParam().script), 1);
    EXPECT_EQ(out.str(), std::string(GetParam().fail) + "\n");
    EXPECT_TRUE(player().heard.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Missing, ATriggerLine,
    ::testing::Values(
        TriggerCase{"enter /Canvas", "FAIL line 1: expected the bus to enter /Canvas, found no collider on /Canvas"},
        TriggerCase{"enter /Gate", "FAIL line 1: expected the bus to enter /Gate, found it hidden"},
        TriggerCase{"exit //Gate", "FAIL line 1: expected the bus to exit //Gate, found no active object named Gate"},
        TriggerCase{"stay Board.lives",
                    "FAIL line 1: expected the bus to stay in Board.lives, found 3, not a scene object"},
        TriggerCase{"set /Bus.active false\ncollide /Wall",
                    "FAIL line 2: expected the bus to collide with /Wall, found the bus /Bus hidden"}));

// Does not call build, so the world starts without a bus and the missing parts can be added one at
// a time. The same script line then fails for the next reason: first no Player, then a Player
// without a collider.
TEST_F(ConsoleWorld, TriggerLinesNeedTheBusAndItsCollider) {
    // No bus at all.
    world().create_object("Gate").add_component<engine::BoxCollider>();
    EXPECT_EQ(run("enter /Gate\n"), 1);
    EXPECT_EQ(out.str(), "FAIL line 1: expected the bus to enter /Gate, found no live Player (the bus)\n");
    // A bus without a collider.
    world().create_object("Bus").add_component<Player>();
    // The comparison after this expects only the new message, so run has to start with empty
    // output each time.
    EXPECT_EQ(run("enter /Gate\n"), 1);
    EXPECT_EQ(out.str(), "FAIL line 1: expected the bus to enter /Gate, found no collider on the bus /Bus\n");
}

namespace {
// ---- the setup phase and the event log ----------------------------------------------------------

std::vector<std::string> kinds(const engine::EventLog& log) {
    // Reduces the log to a list of event kinds, so a test can compare the order of events without
    // their details. A script event also gets its line number, for example "script 3", which shows
    // where begin falls between the commands.
    std::vector<std::string> result;
    for (const auto& e : log.recorded()) {
        const std::string ev = e["ev"].get<std::string>();
        result.push_back(ev == "script" ? "script " + std::to_string(e["line"].get<int>()) : ev);
    }
    return result;
}
}  // namespace

TEST_F(ConsoleWorld, CommandsBeforeTheFirstFrameRunBeforeBegin) {
    EXPECT_EQ(run("setting Level int 3\n\nexpect setting Level = 3\nwait 0\nsetting Level int 4\n"), 0) << out.str();
    EXPECT_EQ(calls, std::vector<std::string>{"begin"});
    EXPECT_EQ(
        kinds(log),
        (std::vector<std::string>{"script 1", "setting", "script 3", "begin", "script 4", "script 5", "setting"}));
}

// The condition already holds and no frame is needed, yet until still ends the setup phase: begin
// is logged before script 2.
TEST_F(ConsoleWorld, UntilIsAFrameCommandForTheSetupPhaseToo) {
    EXPECT_EQ(run("setting Level int 3\nuntil setting Level = 3\n"), 0) << out.str();
    EXPECT_EQ(kinds(log), (std::vector<std::string>{"script 1", "setting", "begin", "script 2"}));
}

// Without a frame command nothing in the script ends the setup phase, so begin follows the last
// line. A script made of settings alone therefore still starts the game.
TEST_F(ConsoleWorld, BeginComesAtTheEndOfAScriptThatRunsNoFrame) {
    EXPECT_EQ(run("setting Level int 3\n"), 0);
    EXPECT_EQ(kinds(log), (std::vector<std::string>{"script 1", "setting", "begin"}));
}

TEST_F(ConsoleWorld, BeginIsNotCalledWhenASetupLineFails) {
    EXPECT_EQ(run("expect setting Level = 3\nwait 1\n"), 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(steps, 0);
}

TEST_F(ConsoleWorld, EveryCommandThatRunsIsLoggedWithItsLineAndText) {
    build();
    // build may write events of its own, so only entries from this index on belong to the script.
    const auto before = log.recorded().size();
    EXPECT_EQ(run("# start\nexpect Board.lives = 3   # three\nexpect Board.lives = 4\nexpect Board.lives = 5\n"), 1);
    std::vector<engine::Json> scripted;
    for (std::size_t i = before; i < log.recorded().size(); ++i) {
        const engine::Json& e = log.recorded()[i];
        // Other kinds of event may lie in between and are left out, so that the test does not
        // depend on them.
        if (e["ev"] == "script" || e["ev"] == "script_failed") {
            // Works on a copy, which leaves the log as it was. The three fields taken out are not
            // what this test is about, and the exact text comparison below would otherwise have to
            // know their values.
            engine::Json kept = e;
            kept.erase("f");
            kept.erase("t");
            kept.erase("scene");
            scripted.push_back(kept);
        }
    }
    // Two commands ran and the second failed, which makes two script entries and one
    // script_failed. Board.lives = 5 leaves no entry, because the run stops before it.
    ASSERT_EQ(scripted.size(), 3U);
    // The dump is compared as text, so the order of keys counts. ev, line, cmd is not
    // alphabetical, which means the Json type has to keep keys in the order they were added. cmd
    // is the command without its trailing comment.
    EXPECT_EQ(scripted[0].dump(), R"({"ev":"script","line":2,"cmd":"expect Board.lives = 3"})");
    EXPECT_EQ(scripted[1].dump(), R"({"ev":"script","line":3,"cmd":"expect Board.lives = 4"})");
    EXPECT_EQ(scripted[2].dump(), R"({"ev":"script_failed","line":3,"msg":"expected Board.lives = 4, found 3"})");
}

}  // namespace console_test::console_run_test
