#pragma once
// An exception no handler expected: a fault of the program, or memory running out. It is said in
// one line with an exit status of its own, never left to end the process with a core dump and the
// player's unsaved progress.

#include <string>
#include <string_view>

namespace app {

inline constexpr int unexpected_error_status = 70;

// What the exception being handled says ("an exception of unknown type" when it is no
// std::exception). Only inside a handler.
[[nodiscard]] std::string handled_exception_text();

// For a handler outside a run, where there is nothing to save: writes "PROGRAM: unexpected error:
// WHAT" on standard error and gives `unexpected_error_status`. Only inside a handler.
int say_unexpected_error(std::string_view program);

}  // namespace app
