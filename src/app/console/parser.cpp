// Parsing a whole script: every line is read, every error is kept, and only an error-free text
// becomes a Script.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>

#include <fmt/format.h>

#include "app/capped_input.h"
#include "app/console/ads_commands.h"
#include "app/console/script.h"
#include "app/console/words.h"
#include "app/input_limits.h"
#include "engine/scene_data/diagnostics.h"

namespace app::console {

namespace {

// Script time is counted in frames at this fixed rate, so `wait 2` and `frames 120` parse to the
// same action.
constexpr double frames_per_second = 60.0;
// Ten fingers, 0 to 9: a hand's worth twice over.
constexpr std::int64_t most_finger = 9;

// Rounds to the nearest frame: 0.5 s gives 30, 0.01 s is 0.6 of a frame and gives 1, and 0.005 s
// is 0.3 of a frame and gives 0.
std::int64_t seconds_to_frames(double seconds) { return std::llround(seconds * frames_per_second); }

// Reads one line's words from left to right; the first problem stops it.
class LineParser {
public:
    // Both arguments are kept by reference, so they must outlive the parser, and the word list
    // must not change while pointers from next or peek are in use. The list must hold at least one
    // word, because command takes the front; parse_line returns early on an empty one.
    LineParser(const std::vector<std::string>& words, std::string& error) : words_(words), error_(error) {}

    [[nodiscard]] const std::string& command() const { return words_.front(); }
    [[nodiscard]] bool at_end() const { return pos_ >= words_.size(); }
    // Looks at the next word without taking it, for places where that word decides what to read or
    // may belong to nobody.
    [[nodiscard]] const std::string* peek() const { return at_end() ? nullptr : &words_[pos_]; }

    // The readers below take their words through here, so a line that ends too soon is reported in
    // one form: `tap 5` gives "tap: missing y". The position moves on success and stays put at the
    // end of the line.
    const std::string* next(std::string_view what) {
        if (at_end()) {
            error_ = fmt::format("{}: missing {}", command(), what);
            return nullptr;
        }
        return &words_[pos_++];
    }
    // Returns false so that a bool reader can report and return in one statement; readers that
    // return an optional ignore the result. The message replaces whatever the error held, which is
    // why a caller must stop after the first failure.
    bool fail(std::string message) {
        error_ = fmt::format("{}: {}", command(), std::move(message));
        return false;
    }
    // Turns leftover words into an error: `quit now` gives "quit: unexpected now".
    bool finish() {
        if (!at_end()) {
            return fail(fmt::format("unexpected {}", words_[pos_]));
        }
        return true;
    }

    // Sets the pattern for the readers that follow: an empty result means the error text is
    // already filled in, so callers pass the emptiness on and add no message of their own.
    std::optional<Target> target() {
        const std::string* word = next("target");
        if (word == nullptr) {
            return std::nullopt;
        }
        std::string why;
        auto t = read_target(*word, why);
        if (!t) {
            fail(why);
        }
        return t;
    }
    std::optional<float> number(std::string_view what) {
        const std::string* word = next(what);
        if (word == nullptr) {
            return std::nullopt;
        }
        std::string why;
        auto v = read_float(*word, why);
        if (!v) {
            fail(why);
        }
        return v;
    }
    std::optional<Literal> literal(std::string_view what) {
        const std::string* word = next(what);
        if (word == nullptr) {
            return std::nullopt;
        }
        std::string why;
        auto l = read_literal(*word, why);
        if (!l) {
            fail(why);
        }
        return l;
    }
    std::optional<std::string> quoted(std::string_view what) {
        const std::string* word = next(what);
        if (word == nullptr) {
            return std::nullopt;
        }
        std::string why;
        auto text = read_quoted(*word, why);
        if (!text) {
            fail(why);
        }
        return text;
    }
    std::optional<std::string> name(std::string_view what) {
        const std::string* word = next(what);
        if (word == nullptr) {
            return std::nullopt;
        }
        std::string why;
        auto text = read_name(*word, why);
        if (!text) {
            fail(why);
        }
        return text;
    }
    std::optional<double> seconds(std::string_view what) {
        const std::string* word = next(what);
        if (word == nullptr) {
            return std::nullopt;
        }
        // read_number gives no reason when it fails, so the message is made here.
        auto s = read_number(*word);
        if (!s) {
            fail(fmt::format("bad number \"{}\"", *word));
            return std::nullopt;
        }
        if (*s < 0.0) {
            fail(fmt::format("bad number \"{}\": seconds cannot be negative", *word));
            return std::nullopt;
        }
        // Zero and max_seconds itself are both accepted. The bound also keeps the product in
        // seconds_to_frames within range for what a script writes.
        if (*s > max_seconds) {
            fail(fmt::format("bad number \"{}\": at most {:.0f} seconds", *word, max_seconds));
            return std::nullopt;
        }
        return s;
    }
    // A whole number from 0 to `most`; `unit` follows the bound in the message ("frames").
    std::optional<std::int32_t> count(std::string_view what,
                                      std::int64_t most = std::numeric_limits<std::int32_t>::max(),
                                      std::string_view unit = {}) {
        const std::string* word = next(what);
        if (word == nullptr) {
            return std::nullopt;
        }
        auto n = read_int(*word);
        // Digits that do not fit an int are a number all the same, only too large.
        const std::string_view digits = word->starts_with('+') ? std::string_view(*word).substr(1) : *word;
        const bool whole = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) {
            return c >= '0' && c <= '9';
        });
        // Has to come before the next test, or a huge number would be told that it is not a whole
        // number. With a limit of 9, `12` is read and exceeds it, and `99999999999` fails to read
        // but is all digits; both get "too large, at most 9". `-3` and `2.5` pass by and are
        // caught below.
        if ((!n && whole) || (n && *n > most)) {
            fail(fmt::format("bad number \"{}\": too large, at most {}{}", *word, most, unit));
            return std::nullopt;
        }
        if (!n || *n < 0) {
            fail(fmt::format("bad number \"{}\": expected a whole number, 0 or more", *word));
            return std::nullopt;
        }
        return n;
    }
    // Takes one fixed word; anything else is an error, and a missing word is named in quotes in
    // the message.
    bool keyword(std::string_view expected) {
        const std::string* word = next(fmt::format("\"{}\"", expected));
        if (word == nullptr) {
            return false;
        }
        if (*word != expected) {
            return fail(fmt::format("expected \"{}\", found {}", expected, *word));
        }
        return true;
    }

    // Reads what should hold of a target. The plain states take one word, while `=` and `text`
    // take a second one as their value.
    std::optional<Check> check() {
        const std::string* word = next("check");
        if (word == nullptr) {
            return std::nullopt;
        }
        static const std::map<std::string, Check::Kind, std::less<>> plain{
            {"active", Check::Kind::active},
            {"inactive", Check::Kind::inactive},
            {"visible", Check::Kind::visible},
            {"hidden", Check::Kind::hidden},
            {"interactable", Check::Kind::interactable},
            {"not-interactable", Check::Kind::not_interactable},
            {"gone", Check::Kind::gone},
        };
        Check c;
        // `= null` is a kind of its own, so it must be tested before the general `=` branch, which
        // would hand null to the literal reader. A lone `=` at the end of the line fails this
        // test, falls to the next branch and is reported there as a missing value.
        if (auto it = plain.find(*word); it != plain.end()) {
            c.kind = it->second;
        } else if (*word == "=" && peek() != nullptr && *peek() == "null") {
            // peek has already seen the word, so stepping past it is enough.
            ++pos_;
            c.kind = Check::Kind::null;
        } else if (*word == "=") {
            c.kind = Check::Kind::equals;
            auto value = literal("value after =");
            if (!value) {
                return std::nullopt;
            }
            c.value = std::move(*value);
        } else if (*word == "text") {
            c.kind = Check::Kind::text;
            auto text = quoted("\"text\" after text");
            if (!text) {
                return std::nullopt;
            }
            c.text = std::move(*text);
        } else {
            fail(
                fmt::format("bad check \"{}\" (active, inactive, visible, hidden, interactable, not-interactable, "
                            "gone, = VALUE, = null or text \"...\")",
                            *word));
            return std::nullopt;
        }
        return c;
    }

    // The first word picks the form. The words setting, log, no-log, analytics and count are
    // tested before targets, so a component type with one of those names cannot stand bare at the
    // start of an expectation. Whatever is left is read as a target and a check.
    std::optional<Expectation> expectation() {
        const std::string* first = peek();
        if (first == nullptr) {
            // Called for its error message alone; at the end of the line it has no word to return.
            next("what to expect");
            return std::nullopt;
        }
        if (*first == "setting") {
            ++pos_;
            auto key = name("setting key");
            if (!key) {
                return std::nullopt;
            }
            const std::string* word = next("= VALUE or absent");
            if (word == nullptr) {
                return std::nullopt;
            }
            if (*word == "absent") {
                // No value stands for absent, which sets it apart from a setting compared with a
                // literal.
                return SettingExpectation{std::move(*key), std::nullopt};
            }
            if (*word != "=") {
                fail(fmt::format("expected = VALUE or absent, found {}", *word));
                return std::nullopt;
            }
            auto value = literal("value after =");
            if (!value) {
                return std::nullopt;
            }
            return SettingExpectation{std::move(*key), std::move(*value)};
        }
        if (*first == "log" || *first == "no-log") {
            ++pos_;
            auto text = quoted("\"text\" to look for");
            if (!text) {
                return std::nullopt;
            }
            // The word behind first stays readable after the position has moved, because the
            // pointer leads into the word list. The 0 fills the count, which these two kinds do
            // not ask for.
            return LogExpectation{*first == "log" ? LogExpectation::Kind::present : LogExpectation::Kind::absent,
                                  std::move(*text), 0};
        }
        if (*first == "analytics") {
            ++pos_;
            auto event = quoted("\"event name\"");
            if (!event) {
                return std::nullopt;
            }
            // The empty count tells this form from `count analytics`, which stores a number, and
            // that number may be 0.
            return AnalyticsExpectation{std::move(*event), std::nullopt};
        }
        if (*first == "count") {
            ++pos_;
            const std::string* what = next("log or analytics");
            if (what == nullptr) {
                return std::nullopt;
            }
            if (*what != "log" && *what != "analytics") {
                fail(fmt::format("expected log or analytics after count, found {}", *what));
                return std::nullopt;
            }
            auto text = quoted(*what == "log" ? "\"text\" to count" : "\"event name\"");
            // The `||` stops at the first failure, so a bad text keeps its own error and is not
            // overwritten by a complaint about the missing `=`.
            if (!text || !keyword("=")) {
                return std::nullopt;
            }
            auto n = count("count after =");
            if (!n) {
                return std::nullopt;
            }
            if (*what == "log") {
                return LogExpectation{LogExpectation::Kind::count, std::move(*text), *n};
            }
            return AnalyticsExpectation{std::move(*text), *n};
        }
        auto t = target();
        if (!t) {
            return std::nullopt;
        }
        auto c = check();
        if (!c) {
            return std::nullopt;
        }
        return TargetExpectation{std::move(*t), std::move(*c)};
    }

private:
    const std::vector<std::string>& words_;
    std::string& error_;
    std::size_t pos_ = 1;  // past the command word
};

// Handles `list` with its own end-of-line check, so parse_action returns the result as it is.
std::optional<Action> parse_list(LineParser& p) {
    const std::string* subject = p.next("types, ops TYPE, fields TYPE or objects [TARGET]");
    if (subject == nullptr) {
        return std::nullopt;
    }
    List list;
    if (*subject == "types") {
        list.subject = List::Subject::types;
    } else if (*subject == "ops" || *subject == "fields") {
        list.subject = *subject == "ops" ? List::Subject::operations : List::Subject::fields;
        // The type goes through the target reader and is then narrowed: a path, name or tag, a
        // step such as .field, or an ordinal other than 1 is refused. Whether the type exists is
        // left to print_list, since no world is at hand here.
        auto type = p.target();
        if (!type) {
            return std::nullopt;
        }
        if (type->head != Target::Head::type || !type->steps.empty() || type->ordinal != 1) {
            p.fail(fmt::format("expected TYPE, found {}", type->written));
            return std::nullopt;
        }
        list.type = std::move(type->key);
    } else if (*subject == "objects") {
        list.subject = List::Subject::objects;
        // Testing for the end first keeps two cases apart: no parent was written, which is
        // allowed, and a parent was written but could not be read, which is an error.
        if (!p.at_end()) {
            list.parent = p.target();
            if (!list.parent) {
                return std::nullopt;
            }
        }
    } else {
        p.fail(fmt::format("expected types, ops, fields or objects, found {}", *subject));
        return std::nullopt;
    }
    if (!p.finish()) {
        return std::nullopt;
    }
    return list;
}

// Tries the commands one after another, and the branch that matches returns. Each branch reads its
// words in the order they are written and gives up at the first one that fails, leaving the reason
// in the parser's error.
std::optional<Action> parse_action(LineParser& p) {
    const std::string& cmd = p.command();
    // Wraps an action once the line has been used up. Branches with a fixed number of words end
    // through it; `call` consumes the whole rest of the line, and `list` makes the check itself.
    auto done = [&](Action a) -> std::optional<Action> {
        if (!p.finish()) {
            return std::nullopt;
        }
        return a;
    };
    if (cmd == "wait") {
        auto s = p.seconds("seconds");
        return s ? done(RunFrames{seconds_to_frames(*s)}) : std::nullopt;
    }
    if (cmd == "frames") {
        // The unit text is a temporary that count sees through a string_view. It lives until the
        // call is over, so count must not keep the view.
        auto n = p.count("frame count", max_frames, fmt::format(" frames ({:.0f} seconds)", max_seconds));
        return n ? done(RunFrames{*n}) : std::nullopt;
    }
    if (cmd == "until") {
        auto what = p.expectation();
        if (!what) {
            return std::nullopt;
        }
        Until u{std::move(*what)};
        // Peeking leaves any other word in place for done to refuse: `until Door active soon` ends
        // in "until: unexpected soon". Without `within`, the seconds stay at the value that Until
        // starts with.
        if (const std::string* word = p.peek(); word != nullptr && *word == "within") {
            p.next("within");
            auto s = p.seconds("seconds after within");
            if (!s) {
                return std::nullopt;
            }
            u.seconds = *s;
        }
        // Worked out after the optional part, so the frames match the seconds whether they were
        // written or left at the default.
        u.frames = seconds_to_frames(u.seconds);
        return done(std::move(u));
    }
    if (cmd == "call") {
        auto type = p.target();
        if (!type) {
            return std::nullopt;
        }
        // Unlike `list ops`, an ordinal is welcome here, since a call goes to one particular
        // component.
        if (type->head != Target::Head::type || !type->steps.empty()) {
            p.fail(fmt::format("expected TYPE or TYPE#N, found {}", type->written));
            return std::nullopt;
        }
        auto operation = p.name("operation");
        if (!operation) {
            return std::nullopt;
        }
        Call c{type->key, type->ordinal, std::move(*operation), {}};
        // Every remaining word must read as a literal. How many arguments the operation takes, and
        // of what kind, is not checked at this point.
        while (!p.at_end()) {
            auto arg = p.literal("argument");
            if (!arg) {
                return std::nullopt;
            }
            c.args.push_back(std::move(*arg));
        }
        return c;
    }
    if (cmd == "click" || cmd == "collide") {
        auto t = p.target();
        if (!t) {
            return std::nullopt;
        }
        return cmd == "click" ? done(Click{std::move(*t)}) : done(Collide{std::move(*t)});
    }
    if (cmd == "enter" || cmd == "stay" || cmd == "exit") {
        auto t = p.target();
        if (!t) {
            return std::nullopt;
        }
        // The enclosing test lets three words in, so the last arm can stand for exit without
        // looking.
        const auto phase = cmd == "enter"  ? engine::TriggerPhase::enter
                           : cmd == "stay" ? engine::TriggerPhase::stay
                                           : engine::TriggerPhase::exit;
        return done(SendTrigger{std::move(*t), phase});
    }
    if (cmd == "tap") {
        const auto x = p.number("x");
        // y is read only when x was, so a y in hand proves that both are there and the single test
        // below is enough. It also keeps the error from x from being replaced.
        const auto y = x ? p.number("y") : std::nullopt;
        if (!y) {
            return std::nullopt;
        }
        return done(Tap{*x, *y});
    }
    if (cmd == "press" || cmd == "move") {
        // The same chain with three links: finger, then x, then y. A finger above most_finger is
        // refused by count.
        const auto finger = p.count("finger", most_finger);
        const auto x = finger ? p.number("x") : std::nullopt;
        const auto y = x ? p.number("y") : std::nullopt;
        if (!y) {
            return std::nullopt;
        }
        return cmd == "press" ? done(PressFinger{*finger, *x, *y}) : done(MoveFinger{*finger, *x, *y});
    }
    if (cmd == "release") {
        const auto finger = p.count("finger", most_finger);
        return finger ? done(ReleaseFinger{*finger}) : std::nullopt;
    }
    if (cmd == "slide") {
        auto t = p.target();
        if (!t) {
            return std::nullopt;
        }
        const auto v = p.number("value");
        if (!v) {
            return std::nullopt;
        }
        return done(Slide{std::move(*t), *v});
    }
    if (cmd == "type") {
        auto t = p.target();
        if (!t) {
            return std::nullopt;
        }
        auto text = p.quoted("\"text\"");
        return text ? done(TypeText{std::move(*t), std::move(*text)}) : std::nullopt;
    }
    if (cmd == "spawn-trigger") {
        auto name = p.name("name");
        if (!name) {
            return std::nullopt;
        }
        // This check comes before the tag is read, so a bad name is the error reported even if the
        // tag is missing too.
        if (name->empty() || name->find('/') != std::string::npos) {
            p.fail(fmt::format("bad name \"{}\": a root object's name has no /", *name));
            return std::nullopt;
        }
        auto tag = p.quoted("\"tag\"");
        return tag ? done(SpawnTrigger{std::move(*name), std::move(*tag)}) : std::nullopt;
    }
    if (cmd == "set") {
        auto t = p.target();
        if (!t) {
            return std::nullopt;
        }
        // The literal is kept as written. Whether it suits the field cannot be decided here,
        // because parsing has no world to look the target up in.
        auto v = p.literal("value");
        return v ? done(Set{std::move(*t), std::move(*v)}) : std::nullopt;
    }
    if (cmd == "setting") {
        auto key = p.name("key");
        if (!key) {
            return std::nullopt;
        }
        const std::string* kind = p.next("int, float or string");
        if (kind == nullptr) {
            return std::nullopt;
        }
        // The value is taken before the kind is examined, so `setting volume double` reports a
        // missing value, and the bad type shows up once a value follows it.
        const std::string* word = p.next("value");
        if (word == nullptr) {
            return std::nullopt;
        }
        // The kind chooses the reader and with it the type stored in the action. An int may be
        // negative here, unlike the numbers that count reads.
        if (*kind == "int") {
            auto i = read_int(*word);
            if (!i) {
                p.fail(fmt::format("bad number \"{}\": expected a whole number", *word));
                return std::nullopt;
            }
            return done(WriteSetting{std::move(*key), *i});
        }
        if (*kind == "float") {
            std::string why;
            auto f = read_float(*word, why);
            if (!f) {
                p.fail(why);
                return std::nullopt;
            }
            return done(WriteSetting{std::move(*key), *f});
        }
        if (*kind == "string") {
            std::string why;
            auto text = read_quoted(*word, why);
            if (!text) {
                p.fail(why);
                return std::nullopt;
            }
            return done(WriteSetting{std::move(*key), std::move(*text)});
        }
        p.fail(fmt::format("bad type \"{}\" (int, float or string)", *kind));
        return std::nullopt;
    }
    if (cmd == "expect") {
        auto what = p.expectation();
        return what ? done(Expect{std::move(*what)}) : std::nullopt;
    }
    if (cmd == "app") {
        const std::string* state = p.next("background or foreground");
        if (state == nullptr) {
            return std::nullopt;
        }
        // Both words are checked first, so the comparison below can turn the word into a bool:
        // true for background, false for foreground.
        if (*state != "background" && *state != "foreground") {
            p.fail(fmt::format("expected background or foreground, found {}", *state));
            return std::nullopt;
        }
        return done(AppState{*state == "background"});
    }
    if (cmd == "quit") {
        // That nothing may come after quit is a rule between lines, so parse enforces it and not
        // this branch.
        return done(Quit{});
    }
    if (cmd == "autopilot") {
        const std::string* state = p.next("on or off");
        if (state == nullptr) {
            return std::nullopt;
        }
        if (*state != "on" && *state != "off") {
            p.fail(fmt::format("expected on or off, found {}", *state));
            return std::nullopt;
        }
        return done(SwitchAutopilot{*state == "on"});
    }
    if (cmd == "help") {
        return done(Help{});
    }
    if (cmd == "list") {
        return parse_list(p);
    }
    // parse_line has already refused unknown words. Getting here means that a command stands in
    // its table but has no branch above and was not taken as an ads command.
    p.fail("not a command");
    return std::nullopt;
}

}  // namespace

// The message quotes the line's own words, which may hold control characters a terminal would act on.
std::string describe(const ParseError& error) {
    return fmt::format("line {}: {}", error.line, engine::scene_data::escaped(error.message));
}

// Has three outcomes: a command, an empty optional for a line without words, or an error carrying
// the line number. It knows nothing of other lines, so rules that span lines belong to parse.
std::variant<std::optional<Command>, ParseError> parse_line(std::string_view line, int line_number) {
    std::string error;
    auto split = split_line(line, error);
    if (!split) {
        return ParseError{line_number, error};
    }
    if (split->words.empty()) {
        return std::nullopt;
    }
    // The parser holds references to the words and to error. What it reports therefore arrives in
    // the local string, and the words must stay in place until parsing is done; the text of the
    // line is moved out only at the end.
    LineParser p(split->words, error);
    // Checked before any parsing so that an unknown word gets its own message. A new command needs
    // an entry here as well as its branch in parse_action or its ads parsing; with the branch
    // alone it would be refused as unknown.
    static const char* const known[] = {"wait", "frames", "until", "call", "click", "tap", "press", "move",
                                        "release", "slide", "type",
                                        "spawn-trigger", "enter", "stay", "exit", "collide", "set", "setting",
                                        "expect", "app", "quit", "autopilot", "help", "list", "adnet", "ad", "clock"};
    if (std::find(std::begin(known), std::end(known), p.command()) == std::end(known)) {
        return ParseError{line_number, fmt::format("unknown command \"{}\"", p.command())};
    }
    // Ads commands are parsed from the plain word list, not through p, and come back as either an
    // action or a message. The message is passed on as it is, without the prefix that fail adds.
    if (is_ads_command(p.command())) {
        auto ads = parse_ads_command(split->words);
        if (auto* why = std::get_if<std::string>(&ads)) {
            return ParseError{line_number, *why};
        }
        return Command{line_number, std::move(split->text), std::get<Action>(std::move(ads))};
    }
    auto action = parse_action(p);
    if (!action) {
        return ParseError{line_number, error};
    }
    return Command{line_number, std::move(split->text), std::move(*action)};
}

std::string long_line_message() {
    return fmt::format("longer than a line may be ({})", cap_text(limits::command_line_bytes));
}

// Removes one UTF-8 mark if it is there; left in, its three bytes would become part of the first
// line's first word. The result is a view into the caller's text, which must outlive it.
std::string_view without_byte_order_mark(std::string_view text) {
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    if (text.starts_with(byte_order_mark)) {
        text.remove_prefix(byte_order_mark.size());
    }
    return text;
}

// Goes through the whole text even after an error, so one run reports all the faulty lines in
// order.
std::variant<Script, std::vector<ParseError>> parse(std::string_view text) {
    text = without_byte_order_mark(text);
    Script script;
    std::vector<ParseError> errors;
    int line_number = 0;
    int quit_line = 0;
    // The second condition sends an empty text round once, as a single blank line, and the result
    // is an empty script. For "wait 1\nquit\n" the loop runs twice: after the last newline nothing
    // is left, so no third line is counted.
    while (!text.empty() || line_number == 0) {
        ++line_number;
        const auto newline = text.find('\n');
        // Without a newline, find gives npos, and substr then takes everything that is left; the
        // next statement empties the text so that the loop ends.
        const std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);

        // Measured before parsing and without the newline, so an overlong line is not split into
        // words. The line number has already moved on, which keeps later messages correct.
        if (line.size() > limits::command_line_bytes) {
            errors.push_back({line_number, long_line_message()});
            continue;
        }
        auto parsed = parse_line(line, line_number);
        if (auto* error = std::get_if<ParseError>(&parsed)) {
            errors.push_back(std::move(*error));
            continue;
        }
        auto& command = std::get<std::optional<Command>>(parsed);
        // Blank lines are dropped before the quit check, so they may follow quit.
        if (!command) {
            continue;
        }
        if (quit_line != 0) {
            errors.push_back({line_number, fmt::format("nothing may follow quit (line {})", quit_line)});
            continue;
        }
        if (std::holds_alternative<Quit>(command->action)) {
            quit_line = line_number;
        }
        script.commands.push_back(std::move(*command));
    }
    // A single error is enough to discard the commands gathered so far, so a script cannot be run
    // in part.
    if (!errors.empty()) {
        return errors;
    }
    return script;
}

}  // namespace app::console
