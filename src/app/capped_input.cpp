/*
 * Reads a stream at most one byte past a caller's cap, whole or by the line, and words such a cap
 * for messages. The line reader works on the stream's buffer directly, so it sets the stream's end
 * state itself.
 */
#include "app/capped_input.h"

#include <algorithm>
#include <array>
#include <istream>
#include <string>

#include <fmt/format.h>

namespace app {

std::optional<std::string> read_capped(std::istream& in, std::size_t cap) {
    std::string text;
    std::array<char, std::size_t{64} << 10U> chunk{};
    while (in && text.size() <= cap) {
        // One byte past the cap tells a full input from an oversized one: with a cap of 100 and
        // 100 bytes held, this asks for 1 more and gets 0 at the end.
        const std::size_t wanted = std::min(chunk.size(), cap + 1 - text.size());
        in.read(chunk.data(), static_cast<std::streamsize>(wanted));
        text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (text.size() > cap) {
        return std::nullopt;
    }
    return text;
}

LineRead read_capped_line(std::istream& in, std::string& line, std::size_t cap) {
    line.clear();
    const std::istream::sentry readable(in, true);
    if (!readable) {
        return LineRead::end;
    }
    std::streambuf& buffer = *in.rdbuf();
    bool any = false;
    while (true) {
        const int c = buffer.sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(any ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
            return any ? LineRead::line : LineRead::end;
        }
        any = true;
        if (c == '\n') {
            return LineRead::line;
        }
        // Tested after the newline, so a line of exactly `cap` bytes still passes; the byte that
        // breaks the cap is already consumed.
        if (line.size() == cap) {
            return LineRead::too_long;
        }
        line.push_back(std::char_traits<char>::to_char_type(c));
    }
}

std::string cap_text(std::size_t bytes) {
    constexpr std::size_t kibibyte = 1024;
    if (bytes % (kibibyte * kibibyte) == 0) {
        return fmt::format("{} MiB", bytes / (kibibyte * kibibyte));
    }
    if (bytes % kibibyte == 0) {
        return fmt::format("{} KiB", bytes / kibibyte);
    }
    return fmt::format("{} bytes", bytes);
}

}  // namespace app
