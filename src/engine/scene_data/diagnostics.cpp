#include "engine/scene_data/diagnostics.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "engine/scene_data/limits.h"

namespace engine::scene_data {

namespace {

// The parts of a text an error shows: all of it, or its head and its tail when it is long (the
// start says what it is, the end where a path or a name goes wrong). Never half a UTF-8 character.
struct Shown {
    std::string_view head;
    std::string_view tail;
    bool cut = false;
};

bool continues_a_character(char c) { return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U; }

Shown shown_parts(std::string_view text) {
    if (text.size() <= limits::quoted_chars) {
        return Shown{text, {}, false};
    }
    std::size_t head_end = limits::quoted_head;
    while (head_end > 0 && continues_a_character(text[head_end])) {
        --head_end;
    }
    std::size_t tail_start = text.size() - limits::quoted_tail;
    while (tail_start < text.size() && continues_a_character(text[tail_start])) {
        ++tail_start;
    }
    return Shown{text.substr(0, head_end), text.substr(tail_start), true};
}

// The length of the well-formed UTF-8 character at the start of `text`, or 0 when it is not one.
std::size_t utf8_length(std::string_view text, char32_t& code_point) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t least = 0;
    if (lead < 0x80U) {
        code_point = lead;
        return 1;
    }
    if ((lead & 0xE0U) == 0xC0U) {
        length = 2;
        code_point = lead & 0x1FU;
        least = 0x80;
    } else if ((lead & 0xF0U) == 0xE0U) {
        length = 3;
        code_point = lead & 0x0FU;
        least = 0x800;
    } else if ((lead & 0xF8U) == 0xF0U) {
        length = 4;
        code_point = lead & 0x07U;
        least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!continues_a_character(text[i])) {
            return 0;
        }
        code_point = (code_point << 6U) | (static_cast<unsigned char>(text[i]) & 0x3FU);
    }
    const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
    return code_point < least || code_point > 0x10FFFF || surrogate ? 0 : length;
}

// Appends `text` with everything a terminal would act on escaped (control characters, DEL and the
// C1 controls) and invalid UTF-8 replaced, so that an error stays one readable line; inside quotes,
// quotes and backslashes are escaped too, so that a quoted value reads as JSON.
void append_escaped(std::string& out, std::string_view text, bool quoted) {
    while (!text.empty()) {
        char32_t code_point = 0;
        const std::size_t length = utf8_length(text, code_point);
        if (length == 0) {
            out += "\uFFFD";  // the replacement character, as JSON writers put it for a broken byte
            text.remove_prefix(1);
            continue;
        }
        const bool control = code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F);
        if (quoted && (code_point == '"' || code_point == '\\')) {
            out += '\\';
            out += static_cast<char>(code_point);
        } else if (code_point == '\n') {
            out += "\\n";
        } else if (code_point == '\t') {
            out += "\\t";
        } else if (code_point == '\r') {
            out += "\\r";
        } else if (control) {
            out += fmt::format("\\u{:04x}", static_cast<std::uint32_t>(code_point));
        } else {
            out += text.substr(0, length);
        }
        text.remove_prefix(length);
    }
}

// The shown parts of a text, escaped, with "..." where it was cut.
std::string shown(std::string_view text, bool quoted) {
    const Shown parts = shown_parts(text);
    std::string out;
    append_escaped(out, parts.head, quoted);
    if (parts.cut) {
        out += "...";
        append_escaped(out, parts.tail, quoted);
    }
    return out;
}

std::string printable(std::string_view text) { return shown(text, false); }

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

const std::string& FileName::none() {
    static const std::string empty;
    return empty;
}

// Every value read makes one of these, so each is built in one allocation.
Where Where::operator/(std::string_view key) const {
    // Tested byte by byte: find_first_of searches its set once for every byte of the key.
    const bool plain = std::none_of(key.begin(), key.end(), [](char c) { return c == '~' || c == '/'; });
    const std::string escaped = plain ? std::string() : escape_pointer_step(key);
    const std::string_view step = plain ? key : std::string_view(escaped);
    Where next{file, std::string(pointer.size() + 1 + step.size(), '/')};
    pointer.copy(next.pointer.data(), pointer.size());
    step.copy(next.pointer.data() + pointer.size() + 1, step.size());
    return next;
}

Where Where::operator/(std::size_t index) const {
    std::array<char, std::numeric_limits<std::size_t>::digits10 + 1> digits{};
    const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), index);
    const auto length = static_cast<std::size_t>(end - digits.data());
    Where next{file, std::string(pointer.size() + 1 + length, '/')};
    pointer.copy(next.pointer.data(), pointer.size());
    std::copy(digits.data(), end, next.pointer.data() + pointer.size() + 1);
    return next;
}

void Errors::add(const Where& where, const std::string& message) {
    push(where.file, locate_ ? locate_(where) : std::nullopt, where.pointer, message);
}

void Errors::add_at(const std::string& file, TextPosition at, std::string_view pointer, const std::string& message) {
    push(file, at, pointer, message);
}

void Errors::add_file(const std::string& file, const std::string& message) { push(file, std::nullopt, "", message); }

void Errors::push(const std::string& file, std::optional<TextPosition> at, std::string_view pointer,
                  const std::string& message) {
    // A file's name is the data folder's, and a name may hold any byte but "/" and NUL.
    std::string line = printable(file);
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

std::string quote(std::string_view text) { return '"' + shown(text, true) + '"'; }

std::string cut(std::string_view text) { return printable(text); }

std::string escaped(std::string_view text) {
    std::string out;
    append_escaped(out, text, false);
    return out;
}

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
