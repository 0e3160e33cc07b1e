#include "engine/scene_data/plain_json.h"

#include <charconv>
#include <cstdint>
#include <iterator>
#include <string>
#include <unordered_set>

#include "engine/scene_data/limits.h"

namespace engine::scene_data {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool continuation(unsigned char c, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return c >= low && c <= high;
}

// The length of the well-formed UTF-8 character of two bytes or more at `at`, as the careful
// parser accepts it; 0 for anything else.
std::size_t multibyte_length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0; };
    const unsigned char lead = byte(0);
    if (lead >= 0xC2 && lead <= 0xDF) {
        return continuation(byte(1)) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(byte(1), low, high) && continuation(byte(2)) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(byte(1), low, high) && continuation(byte(2)) && continuation(byte(3)) ? 4 : 0;
    }
    return 0;
}

class PlainReader {
public:
    PlainReader(std::string_view text, PlainJson& out)
        : text_(text), out_(out), members_(limits::json_depth), items_(limits::json_depth) {}

    bool read() {
        out_.line_starts.push_back(0);
        skip_space();
        if (!value(out_.root, 0)) {
            return false;
        }
        skip_space();
        return at_ == text_.size();
    }

private:
    // Between most tokens there is nothing to skip: that test stays at the call, the loop does not.
    void skip_space() {
        if (at_ < text_.size() && static_cast<unsigned char>(text_[at_]) > ' ') {
            return;
        }
        skip_space_run();
    }

    void skip_space_run() {
        while (at_ < text_.size()) {
            // Indentation first: a pretty-printed file is mostly runs of spaces.
            while (at_ < text_.size() && text_[at_] == ' ') {
                ++at_;
            }
            if (at_ == text_.size()) {
                return;
            }
            const char c = text_[at_];
            if (c == '\n') {
                out_.line_starts.push_back(at_ + 1);
            } else if (c != ' ' && c != '\t' && c != '\r') {
                return;
            }
            ++at_;
        }
    }

    [[nodiscard]] char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

    bool literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) {
            return false;
        }
        at_ += word.size();
        return true;
    }

    bool value(Json& into, std::size_t depth) {
        out_.value_starts.push_back(at_);
        switch (peek()) {
            case '{': return object(into, depth + 1);
            case '[': return array(into, depth + 1);
            case '"': {
                std::string text;
                if (!string(text)) {
                    return false;
                }
                into = std::move(text);
                return true;
            }
            case 't': into = true; return literal("true");
            case 'f': into = false; return literal("false");
            case 'n': into = nullptr; return literal("null");
            default: return number(into);
        }
    }

    // Members and items are gathered on a list kept for each depth, and moved into their
    // container at its end, which is then allocated once at its size. The lists of every depth
    // exist from the start: a list that moved would leave the reader of the level above it with
    // nothing.
    template <class List>
    static List& gathered(std::vector<List>& by_depth, std::size_t depth) {
        List& list = by_depth.at(depth);
        list.clear();
        return list;
    }

    // At a container's bracket: false past the depth the careful parser allows, else whether
    // the container closes straight away in `empty`.
    bool open(Json& into, Json container, char close, std::size_t depth, bool& empty) {
        if (depth >= limits::json_depth) {
            return false;
        }
        into = std::move(container);
        ++at_;
        skip_space();
        empty = peek() == close;
        if (empty) {
            ++at_;
        }
        return true;
    }

    enum class After { more, closed, broken };

    // After a member or an item: a comma, the container's end or anything else.
    After after_entry(char close) {
        skip_space();
        const char c = peek();
        if (c != close && c != ',') {
            return After::broken;
        }
        ++at_;
        if (c == close) {
            return After::closed;
        }
        skip_space();
        return After::more;
    }

    bool object(Json& into, std::size_t depth) {
        bool empty = false;
        if (!open(into, Json::object(), '}', depth, empty) || empty) {
            return empty;
        }
        auto& members = gathered(members_, depth);
        Keys keys;
        for (After after = After::more; after == After::more;) {
            if (peek() != '"') {
                return false;
            }
            const std::size_t key_start = at_;
            std::string key;
            // A key spelled with an escape could equal another spelled without: the careful
            // parser compares them.
            if (!string(key) || at_ - key_start != key.size() + 2 || !keys.insert(text_.substr(key_start + 1, key.size()))) {
                return false;
            }
            skip_space();
            if (peek() != ':') {
                return false;
            }
            ++at_;
            skip_space();
            members.emplace_back(std::move(key), nullptr);
            if (!value(members.back().second, depth)) {
                return false;
            }
            after = after_entry('}');
            if (after == After::broken) {
                return false;
            }
        }
        // Keys are known to be new: appending directly keeps a wide object linear to build (the
        // ordered map's own insert searches every key before it).
        auto& placed = into.get_ref<Json::object_t&>();
        placed.reserve(members.size());
        for (auto& [name, member] : members) {
            placed.Json::object_t::Container::emplace_back(std::move(name), std::move(member));
        }
        return true;
    }

    bool array(Json& into, std::size_t depth) {
        bool empty = false;
        if (!open(into, Json::array(), ']', depth, empty) || empty) {
            return empty;
        }
        auto& items = gathered(items_, depth);
        for (After after = After::more; after == After::more;) {
            items.emplace_back();
            if (!value(items.back(), depth)) {
                return false;
            }
            after = after_entry(']');
            if (after == After::broken) {
                return false;
            }
        }
        auto& placed = into.get_ref<Json::array_t&>();
        placed.reserve(items.size());
        std::move(items.begin(), items.end(), std::back_inserter(placed));
        return true;
    }

    // At the opening quote; the text of the string, its escapes undone.
    bool string(std::string& out) {
        ++at_;
        std::size_t run = at_;  // the start of the bytes not yet copied
        while (at_ < text_.size()) {
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                out.append(text_.substr(run, at_ - run));
                ++at_;
                return true;
            }
            if (c < 0x20) {
                return false;
            }
            if (c >= 0x80) {
                const std::size_t length = multibyte_length(text_, at_);
                if (length == 0) {
                    return false;
                }
                at_ += length;
                continue;
            }
            if (c != '\\') {
                ++at_;
                continue;
            }
            out.append(text_.substr(run, at_ - run));
            const char escaped = at_ + 1 < text_.size() ? text_[at_ + 1] : '\0';
            switch (escaped) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                default: return false;  // \u (surrogates and all) is left to the careful parser
            }
            at_ += 2;
            run = at_;
        }
        return false;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, as an unsigned, a signed or a double, the
    // careful parser's choice; a value out of range is left to it.
    bool number(Json& into) {
        const std::size_t start = at_;
        const bool negative = peek() == '-';
        if (negative) {
            ++at_;
        }
        if (peek() == '0') {
            ++at_;
        } else if (is_digit(peek())) {
            digits();
        } else {
            return false;
        }
        bool integer = true;
        if (peek() == '.') {
            integer = false;
            ++at_;
            if (!digits()) {
                return false;
            }
        }
        if (peek() == 'e' || peek() == 'E') {
            integer = false;
            ++at_;
            if (peek() == '+' || peek() == '-') {
                ++at_;
            }
            if (!digits()) {
                return false;
            }
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + at_;
        if (integer && negative) {
            std::int64_t v = 0;
            const auto [end, ec] = std::from_chars(first, last, v);
            into = v;
            return ec == std::errc{} && end == last;
        }
        if (integer) {
            std::uint64_t v = 0;
            const auto [end, ec] = std::from_chars(first, last, v);
            into = v;
            return ec == std::errc{} && end == last;
        }
        double v = 0.0;
        const auto [end, ec] = std::from_chars(first, last, v);
        into = v;
        return ec == std::errc{} && end == last;
    }

    bool digits() {
        const std::size_t start = at_;
        while (is_digit(peek())) {
            ++at_;
        }
        return at_ > start;
    }

    // An object's keys as written (without escapes, so spelling is identity): compared in place
    // while there are few, indexed once an object is wide, so that many keys stay linear to read.
    class Keys {
    public:
        bool insert(std::string_view key) {
            constexpr std::size_t compared_in_place = 16;
            if (wide_.empty()) {
                for (const std::string_view seen : few_) {
                    if (seen == key) {
                        return false;
                    }
                }
                few_.push_back(key);
                if (few_.size() > compared_in_place) {
                    wide_.insert(few_.begin(), few_.end());
                }
                return true;
            }
            return wide_.insert(key).second;
        }

    private:
        std::vector<std::string_view> few_;
        std::unordered_set<std::string_view> wide_;
    };

    std::string_view text_;
    PlainJson& out_;
    std::size_t at_ = 0;
    std::vector<std::vector<std::pair<std::string, Json>>> members_;  // by depth
    std::vector<std::vector<Json>> items_;                            // by depth
};

}  // namespace

bool read_plain_json(std::string_view text, PlainJson& out) { return PlainReader(text, out).read(); }

}  // namespace engine::scene_data
