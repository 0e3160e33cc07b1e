/*
 * Prints a table in two passes: the first measures every column over its heading and cells, the
 * second writes the heading and the rows through one shared row writer. All rows must therefore be
 * in memory before the first line goes out.
 */
#include "app/report/table.h"

#include <algorithm>
#include <ostream>

#include <fmt/format.h>

namespace app::report {

namespace {

void write_row(const std::vector<Column>& columns, const std::vector<std::size_t>& widths,
               const std::vector<std::string>& cells, std::ostream& out) {
    std::string line;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // A row shorter than the columns is filled up with empty cells; cells beyond the last
        // column are not printed.
        const std::string& cell = i < cells.size() ? cells[i] : std::string{};
        if (i > 0) {
            line += "  ";
        }
        line += columns[i].right_aligned ? fmt::format("{:>{}}", cell, widths[i])
                                         : fmt::format("{:<{}}", cell, widths[i]);
    }
    // In a line of blanks only, the search gives npos, and npos + 1 wraps to 0, so the whole line
    // is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << '\n';
}

}  // namespace

void write_table(const std::vector<Column>& columns, const std::vector<std::vector<std::string>>& rows,
                 std::ostream& out) {
    std::vector<std::size_t> widths;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        std::size_t width = columns[i].heading.size();
        for (const auto& row : rows) {
            if (i < row.size()) {
                width = std::max(width, row[i].size());
            }
        }
        widths.push_back(width);
    }
    std::vector<std::string> headings;
    headings.reserve(columns.size());
    for (const auto& column : columns) {
        headings.push_back(column.heading);
    }
    write_row(columns, widths, headings, out);
    for (const auto& row : rows) {
        write_row(columns, widths, row, out);
    }
}

}  // namespace app::report
