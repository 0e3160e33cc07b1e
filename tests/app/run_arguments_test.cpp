// The runner's options as the command line gives them: every number is read by one rule (decimal
// digits, no space, no sign the option cannot take, no 0x), and what passes is the value it reads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/run_arguments.h"

namespace run_arguments_test {

namespace {

// What one command line came to. After a refusal only `error` is meaningful, so the tests check it
// before they trust a value in `args`.
struct Parsed {
    std::string error;  // CLI's message, "--level: ..."; empty when the arguments were taken
    app::RunArguments args;
};

// Runs the words through a fresh CLI::App, so no option carries over from one call to the next.
// The options are bound to `parsed.args`, which therefore has to exist before the parse and
// outlive it.
Parsed parse(const std::vector<std::string>& words) {
    Parsed parsed;
    CLI::App command{"run"};
    app::add_run_options(command, parsed.args);
    // CLI11 takes words from the back of the vector: {"--level", "5"} has to go in as {"5",
    // "--level"}.
    std::vector<std::string> reversed(words.rbegin(), words.rend());  // as CLI11 takes a vector
    try {
        // ParseError is the base of CLI11's parse failures, so a bad value and an unknown option
        // both end up as text in `error`.
        command.parse(reversed);
    } catch (const CLI::ParseError& e) {
        parsed.error = e.what();
    }
    return parsed;
}

}  // namespace

TEST(RunArguments, EveryWholeNumberOptionRefusesWhatIsNotPlainDecimalDigitsInItsRange) {
    struct Case {
        std::string option;
        std::string text;
        std::string range;  // "from 0 to 9"
    };
    // The upper end is 2^64 - 1, the largest 64-bit seed; the last case below is one past it.
    const std::string seeds = "from 0 to 18446744073709551615";
    // Some texts fail by their form ("-0" would be 0, yet its sign is refused), others by their
    // range. A number too big for 64 bits gets the same message as one just past the end.
    const std::vector<Case> cases{
        {"--level", "0x1", "from 0 to 9"},
        {"--level", " 5", "from 0 to 9"},
        {"--level", "5 ", "from 0 to 9"},
        {"--level", "+1", "from 0 to 9"},
        {"--level", "-0", "from 0 to 9"},
        {"--level", "10", "from 0 to 9"},
        {"--level", "1e0", "from 0 to 9"},
        {"--level", "", "from 0 to 9"},
        {"--start-scene", "0x1", "from 0 to 2"},
        {"--start-scene", "3", "from 0 to 2"},
        {"--ram", "0x10", "from 1 to 1048576"},
        {"--ram", " 5", "from 1 to 1048576"},
        {"--ram", "0", "from 1 to 1048576"},
        {"--ram", "1048577", "from 1 to 1048576"},
        {"--ram", "99999999999999999999", "from 1 to 1048576"},
        {"--seed", "0x10", seeds},
        {"--seed", " 5", seeds},
        {"--seed", "-1", seeds},
        {"--seed", "18446744073709551616", seeds},
    };
    for (const Case& c : cases) {
        // The message repeats the text as typed, blanks included, and ends in "found " for an
        // empty one. Text wrongly accepted leaves `error` empty and fails here too.
        EXPECT_EQ(parse({c.option, c.text}).error,
                  c.option + ": expected a whole number " + c.range + ", found " + c.text)
            << c.option << " '" << c.text << "'";
    }
}

// Read as octal, "010" would give 8 and "0016" 14, while "09" would not be a number at all.
TEST(RunArguments, AWholeNumberReadsAsItsDecimalDigitsSay) {
    // A leading zero is a digit like any other, never octal.
    const Parsed level = parse({"--level", "09"});
    ASSERT_EQ(level.error, "");
    EXPECT_EQ(level.args.run.level, 9);
    const Parsed seed = parse({"--seed", "010"});
    ASSERT_EQ(seed.error, "");
    EXPECT_EQ(seed.args.run.seed, 10U);
    // Three options in one command, with the seed and the start scene each at the top of its
    // range.
    const Parsed most = parse({"--seed", "18446744073709551615", "--ram", "0016", "--start-scene", "2"});
    ASSERT_EQ(most.error, "");
    EXPECT_EQ(most.args.run.seed, 18446744073709551615U);
    EXPECT_EQ(most.args.run.ram_mb, 16);
    EXPECT_EQ(most.args.run.start_scene, 2);
    EXPECT_EQ(parse({}).args.run.level, std::nullopt) << "no --level, no level";
}

TEST(RunArguments, TimesAreDecimalNumbersWithoutSpaceOrHex) {
    struct Case {
        std::string option;
        std::string text;
        std::string error;  // empty: taken
        double value = 0.0;
    };
    // The two options word their refusals differently: this one names its range, --seconds only
    // says that the text is no number.
    const std::string latency = ": expected real seconds from 0 to 10000000, found ";
    // Refused rows leave `value` at 0.0, which is not looked at. The accepted values are exact in
    // binary, so comparing them with == is sound.
    const std::vector<Case> cases{
        {"--seconds", "2.5", "", 2.5},
        {"--seconds", "1e3", "", 1000.0},
        {"--seconds", ".5", "", 0.5},
        {"--seconds", "0x10", "--seconds: 0x10 is not a number of seconds"},
        {"--seconds", " 5", "--seconds:  5 is not a number of seconds"},
        {"--seconds", "+5", "--seconds: +5 is not a number of seconds"},
        {"--consent-latency", "0.25", "", 0.25},
        {"--consent-latency", "0x1", "--consent-latency" + latency + "0x1"},
        {"--consent-latency", " 1", "--consent-latency" + latency + " 1"},
        {"--consent-latency", "-1", "--consent-latency" + latency + "-1"},
    };
    for (const Case& c : cases) {
        const Parsed parsed = parse({c.option, c.text});
        EXPECT_EQ(parsed.error, c.error) << c.option << " '" << c.text << "'";
        if (c.error.empty()) {
            // `seconds` is optional: -1.0 matches no row, so an option that was accepted but not
            // stored fails.
            EXPECT_EQ(c.option == "--seconds" ? parsed.args.run.seconds.value_or(-1.0) : parsed.args.run.consent.latency,
                      c.value)
                << c.option << " '" << c.text << "'";
        }
    }
}

}  // namespace run_arguments_test
