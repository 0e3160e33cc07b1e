// The console a person types into: each line is read, run and answered before the next, and the
// game's frames advance only when a line asks for them.

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "app/capped_input.h"
#include "app/console/script.h"
#include "app/console/session.h"
#include "app/input_limits.h"

namespace app::console {

int interact(std::istream& in, engine::World& world, std::ostream& out, bool prompt,
             const std::function<void()>& begin, const std::function<bool()>& step) {
    Session session(world, out, begin, step);
    if (prompt) {
        out << "busgame console: type help for the commands; the first scene is built at the first wait, "
               "frames or until; quit or end of input leaves\n";
    }
    int status = 0;
    std::string line;
    for (int number = 1;; ++number) {
        if (prompt) {
            out << "> ";
        }
        // Every answer is out before the next line is waited for, whatever the last line was: a
        // program driving the console through a pipe reads each answer before it writes again.
        out.flush();
        const LineRead read = read_capped_line(in, line, limits::command_line_bytes);
        if (read == LineRead::end) {
            break;
        }
        if (read == LineRead::too_long) {
            // The rest of the line is never read: a line without end (/dev/zero) would never
            // reach the next one.
            out << fmt::format("line {}: {}; the console stops here\n", number, long_line_message());
            status = 2;
            break;
        }
        auto parsed = parse_line(number == 1 ? without_byte_order_mark(line) : std::string_view(line), number);
        if (const auto* error = std::get_if<ParseError>(&parsed)) {
            out << describe(*error) << '\n';
            status = 1;
            continue;
        }
        const auto& command = std::get<std::optional<Command>>(parsed);
        if (!command) {
            continue;
        }
        const Session::Outcome outcome = session.execute(*command);
        if (outcome == Session::Outcome::failed) {
            status = 1;
        } else if (outcome == Session::Outcome::run_over) {
            if (!std::holds_alternative<Quit>(command->action)) {
                out << "The run is over: " << session.ended() << '\n';
            }
            out.flush();
            return status;
        }
    }
    if (prompt) {
        out << '\n';
    }
    session.ensure_begun();
    out.flush();
    return status;
}

}  // namespace app::console
