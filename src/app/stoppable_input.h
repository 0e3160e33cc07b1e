#pragma once
// A file descriptor read as a stream (the console's standard input) whose wait for more input a
// stop signal ends, as the end of input would. `std::cin` cannot do it: a signal that lands just
// before its read begins interrupts nothing, and the read waits on for a line nobody types.

#include <array>
#include <streambuf>

namespace app {

class StoppableInput : public std::streambuf {
public:
    explicit StoppableInput(int fd) : fd_(fd) {}

protected:
    int_type underflow() override;

private:
    int fd_;
    std::array<char, 4096> buffer_{};
};

}  // namespace app
