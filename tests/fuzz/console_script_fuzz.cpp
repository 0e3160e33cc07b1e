// A console script's text, parsed whole as `busgame run --script` parses it, and each of its
// lines on its own as a console session reads them: a line a session refuses, the script's parse
// must refuse too.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "app/console/script.h"
#include "broken.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto whole = app::console::parse(text);
    std::set<int> wrong_in_whole;
    if (const auto* errors = std::get_if<std::vector<app::console::ParseError>>(&whole)) {
        for (const auto& error : *errors) {
            (void)app::console::describe(error);
            wrong_in_whole.insert(error.line);
        }
    }

    std::set<int> wrong_alone;
    int line_number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        ++line_number;
        // The first line is read without a byte-order mark, in a script as in piped console input.
        const std::string_view raw = text.substr(start, end - start);
        const auto line =
            app::console::parse_line(line_number == 1 ? app::console::without_byte_order_mark(raw) : raw, line_number);
        if (const auto* error = std::get_if<app::console::ParseError>(&line)) {
            (void)app::console::describe(*error);
            wrong_alone.insert(error->line);
        }
        start = end + 1;
    }
    for (const int line : wrong_alone) {
        if (!wrong_in_whole.contains(line)) {
            fuzz::broken("the script's parse passed over line " + std::to_string(line) + ", which cannot be read");
        }
    }
    return 0;
}
