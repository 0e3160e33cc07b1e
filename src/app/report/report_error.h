#pragma once
// What makes a file unfit for the ad report: the runner prints it and stops with exit status 2.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace app::report {

class ReportInputError : public std::runtime_error {
public:
    // `line` is the file's line the problem is on, counting from 1; 0 when it is the whole file's.
    ReportInputError(std::size_t line, const std::string& what) : std::runtime_error(what), line_(line) {}
    [[nodiscard]] std::size_t line() const { return line_; }

private:
    std::size_t line_;
};

}  // namespace app::report
