#pragma once
// A plain fixed-width table: each column as wide as its widest cell, two blanks between columns,
// no blanks at the end of a line.

#include <iosfwd>
#include <string>
#include <vector>

namespace app::report {

struct Column {
    std::string heading;
    bool right_aligned = false;  // numbers line up on their last digit
};

void write_table(const std::vector<Column>& columns, const std::vector<std::vector<std::string>>& rows,
                 std::ostream& out);

}  // namespace app::report
