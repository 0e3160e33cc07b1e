#pragma once
// The runner's --seconds, checked before anything runs.

#include <string>
#include <string_view>

namespace app {

// Empty when `text` is a length of run the runner can honour (more than 0 seconds, at most the
// longest run); otherwise the message that refuses it, without the option's name.
[[nodiscard]] std::string seconds_argument_problem(std::string_view text);

}  // namespace app
