#pragma once
// The parsed form of a runner script's lines: what each command names, before anything in the
// world is looked up. Looking up happens when the line runs, so a script parses without a world.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/physics/physics.h"
#include "platform/ads/network.h"

namespace app::console {

// (1, 0.5, 0): a vector, a colour or a texture offset, decided by what it is compared with.
struct Tuple {
    std::vector<float> numbers;
};
// A value as written: true, 3, 0.5, "text" or a tuple.
using Literal = std::variant<bool, std::int32_t, float, std::string, Tuple>;
// How a literal reads in messages, in the event log's style.
[[nodiscard]] std::string describe(const Literal& literal);

// One step of a walk: `.NAME` or `[INDEX]`.
struct Step {
    std::string name;  // empty for an index step
    std::int32_t index = 0;
    [[nodiscard]] bool is_index() const { return name.empty(); }
};

// Where a walk starts: a component type (or `Engine`), a hierarchy path, the first active object
// of a name, or the first active object with a tag.
struct Target {
    enum class Head { type, path, name, tag };
    Head head = Head::type;
    std::string key;  // the type name, the "/a/b" path, the name or the tag
    int ordinal = 1;  // TYPE#N
    std::vector<Step> steps;
    std::string written;  // as the script wrote it, for messages
};

struct Check {
    // null: `= null`, an empty reference, list entry or nullable value.
    enum class Kind { active, inactive, visible, hidden, interactable, not_interactable, gone, equals, text, null };
    Kind kind = Kind::active;
    Literal value;     // for `= VALUE`
    std::string text;  // for `text "..."`
};

// What an `expect` (or an `until`) asks of the world.
struct TargetExpectation {
    Target target;
    Check check;
};
struct SettingExpectation {
    std::string key;
    std::optional<Literal> value;  // empty: the key must be absent
};
struct LogExpectation {
    enum class Kind { present, absent, count };
    Kind kind = Kind::present;
    std::string text;
    int count = 0;
};
struct AnalyticsExpectation {
    std::string name;
    std::optional<int> count;  // empty: at least one
};
using Expectation = std::variant<TargetExpectation, SettingExpectation, LogExpectation, AnalyticsExpectation>;

// The longest stretch of simulated time a script (or the runner's --seconds) may ask for: about
// 116 days, far past any run, and far inside what a frame count holds.
inline constexpr double max_seconds = 1e7;
inline constexpr std::int64_t max_frames = static_cast<std::int64_t>(max_seconds) * 60;

// ---- commands -----------------------------------------------------------------------------------

struct RunFrames {  // wait S, frames N
    std::int64_t frames = 0;
};
struct Until {
    Expectation what;
    double seconds = 120.0;
    std::int64_t frames = 7200;
};
struct Call {
    std::string type;
    int ordinal = 1;
    std::string operation;
    std::vector<Literal> args;
};
struct Click {
    Target target;
};
// tap X Y: a finger on the screen at a point in reference pixels, through hit testing.
struct Tap {
    float x = 0.0F;
    float y = 0.0F;
};
// press F X Y / move F X Y / release F: finger F (0 to 9) goes down, slides, lifts; several can be
// down at once, each holding the control (a pedal, a steering wheel) it went down on.
struct PressFinger {
    std::int32_t finger = 0;
    float x = 0.0F;
    float y = 0.0F;
};
struct MoveFinger {
    std::int32_t finger = 0;
    float x = 0.0F;
    float y = 0.0F;
};
struct ReleaseFinger {
    std::int32_t finger = 0;
};
struct Slide {
    Target target;
    float value = 0.0F;
};
struct TypeText {
    Target target;
    std::string text;
};
struct SpawnTrigger {
    std::string name;
    std::string tag;
};
struct SendTrigger {
    Target target;
    engine::TriggerPhase phase = engine::TriggerPhase::enter;
};
struct Collide {
    Target target;
};
struct Set {
    Target target;
    Literal value;
};
struct WriteSetting {
    std::string key;
    Literal value;  // already of the written type: int, float or string
};
struct Expect {
    Expectation what;
};
struct AppState {
    bool background = false;
};
struct Quit {};
struct SwitchAutopilot {  // autopilot on, autopilot off
    bool on = false;
};

// adnet ...: a change of the simulated ad network or viewer, mid-run.
struct AdNetwork {
    enum class Setting { outcome, latency, start_latency, start_fails, viewer, watch, reward, show_failure, paid };
    Setting setting = Setting::outcome;
    std::vector<platform::ads::AdFormat> formats;  // for outcome and latency
    platform::ads::LoadOutcome outcome;
    double seconds = 0.0;
    bool fails = false;
    platform::ads::ViewerMode viewer = platform::ads::ViewerMode::automatic;
    platform::ads::RewardTiming reward = platform::ads::RewardTiming::before_close;
    std::optional<platform::ads::ShowErrorCode> show_failure;
    std::int64_t micros = 0;
    std::string currency;
};
// ad reward | ad close | ad fail-show | ad paid MICROS CURRENCY: the console as the manual viewer.
struct AdViewer {
    enum class Kind { reward, close, fail_show, paid };
    Kind kind = Kind::close;
    std::int64_t micros = 0;
    std::string currency;
};
// clock +SECONDS: the device's local clock moves on, without frames.
struct MoveClock {
    std::int64_t seconds = 0;
};

// help, and list types / ops TYPE / fields TYPE / objects [TARGET]: for a person finding their way.
struct Help {};
struct List {
    enum class Subject { types, operations, fields, objects };
    Subject subject = Subject::types;
    std::string type;              // for operations and fields
    std::optional<Target> parent;  // for objects: whose children; empty for the roots
};

using Action = std::variant<RunFrames, Until, Call, Click, Tap, PressFinger, MoveFinger, ReleaseFinger, Slide, TypeText, SpawnTrigger, SendTrigger, Collide, Set,
                            WriteSetting, Expect, AppState, Quit, SwitchAutopilot, Help, List, AdNetwork, AdViewer,
                            MoveClock>;

struct Command {
    int line = 0;
    std::string text;  // the line without its comment, for the event log
    Action action;
    // wait, frames and until advance frames; the commands before the first of them set up the run.
    [[nodiscard]] bool advances_frames() const {
        return std::holds_alternative<RunFrames>(action) || std::holds_alternative<Until>(action);
    }
};

}  // namespace app::console
