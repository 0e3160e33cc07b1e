/*
 * Feeds a stream from a file descriptor, waiting for a stop signal or input before each read, so
 * that a stop looks like the end of input.
 */
#include "app/stoppable_input.h"

#include <cerrno>

#include <unistd.h>

#include "app/stop_signals.h"

namespace app {

StoppableInput::int_type StoppableInput::underflow() {
    while (gptr() == egptr()) {
        if (!wait_readable_unless_stopped(fd_)) {
            return traits_type::eof();
        }
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n > 0) {
            // The loop ends here, as the get area now holds n unread bytes.
            setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            return traits_type::eof();
        }
    }
    return traits_type::to_int_type(*gptr());
}

}  // namespace app
