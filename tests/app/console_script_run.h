#pragma once
// Runs a console script on a test's world, as the runner does: a script that cannot be parsed
// fails the test, with every parse error, and runs nothing.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string_view>
#include <variant>
#include <vector>

#include "app/console/script.h"
#include "engine/core/world.h"

namespace console_fixtures {

inline int run_script(std::string_view text, engine::World& world, std::ostream& out,
                      const std::function<void()>& begin, const std::function<bool()>& step) {
    auto parsed = app::console::parse(text);
    if (auto* errors = std::get_if<std::vector<app::console::ParseError>>(&parsed)) {
        for (const auto& e : *errors) {
            ADD_FAILURE() << app::console::describe(e);
        }
        return -1;
    }
    return app::console::run(std::get<app::console::Script>(parsed), world, out, begin, step);
}

}  // namespace console_fixtures
