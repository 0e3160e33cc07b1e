/*
 * Rethrows the exception being handled so that ordinary catch clauses can sort it by type; with
 * none being handled, the bare throw would call std::terminate.
 */
#include "app/unexpected_error.h"

#include <exception>
#include <iostream>

#include <fmt/format.h>

namespace app {

std::string handled_exception_text() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception of unknown type";
    }
}

int say_unexpected_error(std::string_view program) {
    std::cerr << fmt::format("{}: unexpected error: {}\n", program, handled_exception_text());
    return unexpected_error_status;
}

}  // namespace app
