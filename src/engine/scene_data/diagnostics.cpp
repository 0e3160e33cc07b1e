#include "engine/scene_data/diagnostics.h"

#include <fmt/format.h>

namespace engine::scene_data {

namespace {
// RFC 6901: "~" and "/" inside a key are escaped so that the pointer still splits correctly.
std::string escape_key(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (const char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace

Where Where::operator/(std::string_view key) const { return Where{file, pointer + "/" + escape_key(key)}; }

Where Where::operator/(std::size_t index) const { return Where{file, fmt::format("{}/{}", pointer, index)}; }

std::string Where::text() const { return file + "#" + pointer; }

void Errors::add(const Where& where, const std::string& message) { push(where.text() + ": " + message); }

void Errors::add_file(const std::string& file, const std::string& message) { push(file + ": " + message); }

void Errors::push(std::string line) {
    if (seen_.insert(line).second) {
        list_.push_back(std::move(line));
    }
}

std::string found(const Json& value) {
    if (value.is_object()) {
        return "an object";
    }
    std::string text = value.dump();
    // Long arrays and strings would drown the message; the pointer already says where to look.
    constexpr std::size_t longest = 40;
    if (text.size() > longest) {
        if (value.is_array()) {
            return fmt::format("an array of {}", value.size());
        }
        text = text.substr(0, longest - 4) + "...\"";
    }
    return text;
}

}  // namespace engine::scene_data
