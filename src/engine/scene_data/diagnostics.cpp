#include "engine/scene_data/diagnostics.h"

#include <fmt/format.h>

#include "engine/scene_data/limits.h"

namespace engine::scene_data {

namespace {

// Long enough to cut: the first `limits::quoted_chars` bytes, never half a UTF-8 character.
std::string_view readable_part(std::string_view text, bool& was_cut) {
    was_cut = text.size() > limits::quoted_chars;
    if (!was_cut) {
        return text;
    }
    std::size_t end = limits::quoted_chars;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U) {
        --end;
    }
    return text.substr(0, end);
}

// Cut to a readable length, control characters escaped, so that an error stays one readable line.
std::string printable(std::string_view text) {
    bool was_cut = false;
    std::string out;
    for (const char c : readable_part(text, was_cut)) {
        if (static_cast<unsigned char>(c) < 0x20U) {
            out += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
        } else {
            out += c;
        }
    }
    return was_cut ? out + "..." : out;
}

// A pointer as an error line shows it, each step printable.
std::string shown_pointer(std::string_view pointer) {
    std::string out;
    while (!pointer.empty()) {
        pointer.remove_prefix(1);  // the "/"
        const std::string_view step = pointer.substr(0, pointer.find('/'));
        pointer.remove_prefix(step.size());
        out += '/' + printable(step);
    }
    return out;
}

// The value as compact JSON, written without recursion (a value may nest as deep as the parser
// allows); false as soon as the text grows past `limit`.
bool compact_text(const Json& value, std::size_t limit, std::string& out) {
    struct Open {
        const Json* container;
        Json::const_iterator next;
    };
    std::vector<Open> open;
    const Json* current = &value;
    while (true) {
        if (current != nullptr) {
            if (current->is_structured()) {
                out += current->is_array() ? '[' : '{';
                open.push_back(Open{current, current->cbegin()});
            } else {
                out += current->is_string() ? quote(current->get_ref<const std::string&>()) : current->dump();
            }
            current = nullptr;
        }
        if (out.size() > limit) {
            return false;
        }
        if (open.empty()) {
            return true;
        }
        Open& top = open.back();
        if (top.next == top.container->cend()) {
            out += top.container->is_array() ? ']' : '}';
            open.pop_back();
            continue;
        }
        if (top.next != top.container->cbegin()) {
            out += ',';
        }
        if (top.container->is_object()) {
            out += quote(top.next.key()) + ':';
        }
        current = &*top.next;
        ++top.next;
    }
}

}  // namespace

Where Where::operator/(std::string_view key) const { return Where{file, pointer + "/" + escape_pointer_step(key)}; }

Where Where::operator/(std::size_t index) const { return Where{file, fmt::format("{}/{}", pointer, index)}; }

void Errors::add(const Where& where, const std::string& message) {
    push(where.file, locate_ ? locate_(where) : std::nullopt, where.pointer, message);
}

void Errors::add_at(const std::string& file, TextPosition at, std::string_view pointer, const std::string& message) {
    push(file, at, pointer, message);
}

void Errors::add_file(const std::string& file, const std::string& message) { push(file, std::nullopt, "", message); }

void Errors::push(const std::string& file, std::optional<TextPosition> at, std::string_view pointer,
                  const std::string& message) {
    std::string line = file;
    if (at) {
        line += fmt::format(":{}:{}", at->line, at->column);
    }
    line += ": ";
    if (!pointer.empty()) {
        line += shown_pointer(pointer) + ": ";
    }
    line += message;
    if (seen_.insert(line).second) {
        list_.push_back(std::move(line));
    }
}

std::string escape_pointer_step(std::string_view key) {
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

std::string unescape_pointer_step(std::string_view step) {
    std::string out;
    out.reserve(step.size());
    for (std::size_t i = 0; i < step.size(); ++i) {
        if (step[i] == '~' && i + 1 < step.size() && (step[i + 1] == '0' || step[i + 1] == '1')) {
            out += step[i + 1] == '0' ? '~' : '/';
            ++i;
        } else {
            out += step[i];
        }
    }
    return out;
}

std::string quote(std::string_view text) {
    bool was_cut = false;
    const std::string_view part = readable_part(text, was_cut);
    // Invalid UTF-8 (a name read from a file's bytes) is shown replaced, never thrown about.
    std::string out = Json(std::string(part)).dump(-1, ' ', false, Json::error_handler_t::replace);
    if (was_cut) {
        out.insert(out.size() - 1, "...");
    }
    return out;
}

std::string cut(std::string_view text) { return printable(text); }

std::string found(const Json& value) {
    if (value.is_object()) {
        return "an object";
    }
    if (value.is_string()) {
        return quote(value.get_ref<const std::string&>());
    }
    if (!value.is_array()) {
        return value.dump();
    }
    // Long arrays would drown the message; the pointer already says where to look.
    std::string text;
    if (!compact_text(value, limits::quoted_chars, text)) {
        return fmt::format("an array of {}", value.size());
    }
    return text;
}

}  // namespace engine::scene_data
