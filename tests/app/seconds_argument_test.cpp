// The runner's --seconds: every time a run cannot honour is refused with one short line.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/seconds_argument.h"

namespace seconds_argument_test {

TEST(SecondsArgument, RefusesWhatNoRunCanLastWithAShortMessage) {
    struct Case {
        const char* text;
        std::string problem;
    };
    const std::string past = " is past the longest run, 10000000 seconds";
    const std::string none = " is not a length of run: give more than 0 seconds";
    const std::array cases{
        Case{"10", ""},
        Case{"0.5", ""},
        Case{"1e7", ""},
        Case{"10000000.5", "10000000.5" + past},
        Case{"2e17", "2e17" + past},
        Case{"inf", "inf" + past},
        Case{"1e400", "1e400" + past},
        Case{"0", "0" + none},
        Case{"-1", "-1" + none},
        Case{"-inf", "-inf" + none},
        Case{"nan", "nan" + none},
        Case{"ten", "ten is not a number of seconds"},
        // Decimal digits as a person writes them: no hex, no space, no sign a length needs not.
        Case{"0x10", "0x10 is not a number of seconds"},
        Case{"0x1p-2", "0x1p-2 is not a number of seconds"},
        Case{" 5", " 5 is not a number of seconds"},
        Case{"5 ", "5  is not a number of seconds"},
        Case{"+5", "+5 is not a number of seconds"},
        Case{"", " is not a number of seconds"},
        Case{"1e-400", "1e-400" + none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::seconds_argument_problem(c.text), c.problem) << c.text;
    }
}

}  // namespace seconds_argument_test
