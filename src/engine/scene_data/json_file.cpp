#include "engine/scene_data/json_file.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <iterator>
#include <optional>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/scene_data/limits.h"
#include "engine/scene_data/plain_json.h"

namespace engine::scene_data {

namespace {

// Hands nlohmann's lexer one byte at a time and keeps count, so that each SAX event knows how far
// the lexer has read: the value it reports ends there.
class CountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator(const char* at, std::size_t* read) : at_(at), read_(read) {}
    reference operator*() const { return *at_; }
    CountingIterator& operator++() {
        ++at_;
        ++*read_;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingIterator& other) const { return at_ == other.at_; }

private:
    const char* at_;
    std::size_t* read_;
};

bool in_number(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// nlohmann says "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ...";
// the position is given by our own count, so only the part after it stays.
std::string syntax_text(std::string_view what) {
    constexpr std::string_view marker = "parse error at ";
    if (const auto at = what.find(marker); at != std::string_view::npos) {
        what.remove_prefix(at + marker.size());
        if (what.starts_with("line ")) {
            if (const auto colon = what.find(": "); colon != std::string_view::npos) {
                what.remove_prefix(colon + 2);
            }
        }
    }
    // nlohmann quotes the whole token it stopped in: an unclosed string runs to the end of the file.
    constexpr std::string_view last_read = "; last read: '";
    if (const auto at = what.find(last_read); at != std::string_view::npos && what.ends_with('\'')) {
        const std::string_view token = what.substr(at + last_read.size(), what.size() - at - last_read.size() - 1);
        return fmt::format("{}{}{}'", what.substr(0, at), last_read, cut(token));
    }
    return std::string(what);
}

// `line_starts` holds the offset of each line's first byte, the first line's (0) included.
TextPosition position_in(const std::vector<std::size_t>& line_starts, std::size_t offset) {
    const auto line = std::upper_bound(line_starts.begin(), line_starts.end(), offset) - 1;
    return TextPosition{static_cast<std::size_t>(line - line_starts.begin()) + 1, offset - *line + 1};
}

// Builds the document from nlohmann's SAX events, as nlohmann's own DOM builder does, and records
// where each value starts, in document order.
class DocumentBuilder {
public:
    DocumentBuilder(std::string_view text, const std::size_t& read, Json& root, std::vector<std::size_t>& starts,
                    std::vector<ParseProblem>& problems, const std::vector<std::size_t>& line_starts)
        : text_(text), read_(read), root_(root), starts_(starts), problems_(problems), line_starts_(line_starts) {}

    bool null() { return scalar(nullptr, read_ - 4); }
    bool boolean(bool value) { return scalar(value, read_ - (value ? 4 : 5)); }
    bool number_integer(Json::number_integer_t value) { return scalar(value, number_start()); }
    bool number_unsigned(Json::number_unsigned_t value) { return scalar(value, number_start()); }
    bool number_float(Json::number_float_t value, const std::string& /*text*/) { return scalar(value, number_start()); }
    bool string(std::string& value) { return scalar(std::move(value), string_start()); }
    bool binary(Json::binary_t& /*value*/) { return true; }  // the JSON grammar has none
    bool start_object(std::size_t /*size*/) { return open(Json::object()); }
    bool start_array(std::size_t /*size*/) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(std::string& key) {
        if (skipped_ > 0) {
            return true;
        }
        Open& top = open_.back();
        const std::size_t at = string_start();
        const std::optional<std::size_t> first = first_start(top, key);
        top.key = std::move(key);
        if (!first) {
            top.key_starts.push_back(at);
        } else {
            const TextPosition was = to_position(*first);
            problems_.push_back(ParseProblem{to_position(at), pointer(),
                                             fmt::format("the key {} is given twice; the first is at {}:{}",
                                                         quote(top.key), was.line, was.column)});
            skip_next_ = true;
        }
        return true;
    }

    bool parse_error(std::size_t position, const std::string& token, const Json::exception& e) {
        constexpr int number_overflow = 406;
        if (e.id == number_overflow) {
            problems_.push_back(ParseProblem{to_position(number_start()), pointer(),
                                             fmt::format("{} is beyond the range of a number", cut(token))});
        } else {
            problems_.push_back(ParseProblem{to_position(position == 0 ? 0 : position - 1), "", syntax_text(e.what())});
        }
        return false;
    }

private:
    struct Open {
        Json* container = nullptr;
        std::string key;  // objects: the key whose value is being read
        std::vector<std::size_t> key_starts;  // objects: each member's key offset, in member order
        // Objects wider than a few keys: each member's key offset by key, filled as needed.
        std::unordered_map<std::string, std::size_t> wide;
    };

    // Where the object's member `key` was given, when it already has one. Most objects hold a few
    // keys, which are compared in place; a wide one gets an index, so that a hostile file of many
    // keys stays linear to read.
    static std::optional<std::size_t> first_start(Open& top, const std::string& key) {
        constexpr std::size_t compared_in_place = 16;
        // The ordered map is a vector of members underneath; its own operator[] looks a key up.
        const Json::object_t::Container& members = top.container->get_ref<const Json::object_t&>();
        if (members.size() <= compared_in_place) {
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (members[i].first == key) {
                    return top.key_starts[i];
                }
            }
            return std::nullopt;
        }
        for (std::size_t i = top.wide.size(); i < members.size(); ++i) {
            top.wide.emplace(members[i].first, top.key_starts[i]);
        }
        const auto it = top.wide.find(key);
        return it != top.wide.end() ? std::optional<std::size_t>(it->second) : std::nullopt;
    }

    [[nodiscard]] TextPosition to_position(std::size_t offset) const { return position_in(line_starts_, offset); }

    // The lexer reads one byte past a number (unless the text ends there) before it reports it.
    [[nodiscard]] std::size_t number_start() const {
        std::size_t end = std::min(read_, text_.size());
        if (end > 0 && !in_number(text_[end - 1])) {
            --end;
        }
        while (end > 0 && in_number(text_[end - 1])) {
            --end;
        }
        return end;
    }

    // A string ends at the byte just read; it starts at the quote no backslash escapes.
    [[nodiscard]] std::size_t string_start() const {
        std::size_t at = read_ - 1;
        while (at > 0) {
            --at;
            if (text_[at] != '"') {
                continue;
            }
            std::size_t backslashes = 0;
            while (backslashes < at && text_[at - 1 - backslashes] == '\\') {
                ++backslashes;
            }
            if (backslashes % 2 == 0) {
                return at;
            }
        }
        return 0;
    }

    [[nodiscard]] std::string pointer() const {
        std::string out;
        for (std::size_t i = 0; i < open_.size(); ++i) {
            const Json& container = *open_[i].container;
            if (container.is_array()) {
                // An outer array already holds the value that is open inside it; the innermost one
                // does not hold the coming value yet.
                const bool innermost = i + 1 == open_.size();
                out += fmt::format("/{}", innermost ? container.size() : container.size() - 1);
            } else {
                out += "/" + escape_pointer_step(open_[i].key);
            }
        }
        return out;
    }

    // The place the next value goes; null when it is skipped (the second value of a repeated key).
    Json* place(Json value) {
        if (skip_next_) {
            skip_next_ = false;
            return nullptr;
        }
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& parent = *open_.back().container;
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        // Keys are known to be new: appending directly keeps a wide object linear to build (the
        // ordered map's own insert searches every key before it).
        auto& members = parent.get_ref<Json::object_t&>();
        members.Json::object_t::Container::emplace_back(open_.back().key, std::move(value));
        return &members.back().second;
    }

    bool scalar(Json value, std::size_t start) {
        if (skipped_ > 0) {
            return true;
        }
        if (place(std::move(value)) != nullptr) {
            starts_.push_back(start);
        }
        return true;
    }

    bool open(Json container) {
        const std::size_t start = read_ - 1;
        if (open_.size() + skipped_ >= limits::json_depth) {
            problems_.push_back(ParseProblem{to_position(start), pointer(),
                                             fmt::format("arrays and objects nest deeper than {} levels here",
                                                         limits::json_depth)});
            return false;
        }
        if (skipped_ > 0) {
            ++skipped_;
            return true;
        }
        Json* placed = place(std::move(container));
        if (placed == nullptr) {
            skipped_ = 1;
            return true;
        }
        starts_.push_back(start);
        open_.push_back(Open{placed, {}, {}, {}});
        return true;
    }

    bool close() {
        if (skipped_ > 0) {
            --skipped_;
        } else {
            open_.pop_back();
        }
        return true;
    }

    std::string_view text_;
    const std::size_t& read_;
    Json& root_;
    std::vector<std::size_t>& starts_;
    std::vector<ParseProblem>& problems_;
    const std::vector<std::size_t>& line_starts_;
    std::vector<Open> open_;
    bool skip_next_ = false;
    std::size_t skipped_ = 0;  // depth inside a skipped value
};

// Addresses of unrelated values are ordered only through std::less.
struct ByAddress {
    using Start = std::pair<const Json*, std::size_t>;
    bool operator()(const Start& a, const Start& b) const { return std::less<const Json*>{}(a.first, b.first); }
    bool operator()(const Start& a, const Json* b) const { return std::less<const Json*>{}(a.first, b); }
};

// Every value of the document in document order, the order in which the builder met them.
std::vector<const Json*> in_document_order(const Json& root) {
    std::vector<const Json*> order;
    std::vector<const Json*> pending{&root};
    while (!pending.empty()) {
        const Json* value = pending.back();
        pending.pop_back();
        order.push_back(value);
        if (value->is_structured()) {
            const auto first_child = static_cast<std::ptrdiff_t>(pending.size());
            for (const Json& child : *value) {
                pending.push_back(&child);
            }
            std::reverse(pending.begin() + first_child, pending.end());
        }
    }
    return order;
}

}  // namespace

// The library's own teardown moves every container's members onto a stack it allocates for
// that container; emptied from the leaves up, each container goes without one. A walk with a
// stack of its own, so that depth costs no recursion.
JsonFile::~JsonFile() {  // NOLINT(bugprone-exception-escape): see the declaration
    std::vector<std::pair<Json*, bool>> pending{{&json_, false}};  // the flag: its members are emptied
    while (!pending.empty()) {
        auto& [value, emptied] = pending.back();
        if (!value->is_structured() || value->empty()) {
            pending.pop_back();
            continue;
        }
        if (emptied) {
            Json* done = value;
            pending.pop_back();
            if (done->is_array()) {
                done->get_ref<Json::array_t&>().clear();
            } else {
                done->get_ref<Json::object_t&>().clear();
            }
            continue;
        }
        emptied = true;
        Json* parent = value;  // the reference dies as the stack grows
        for (Json& member : *parent) {
            if (member.is_structured() && !member.empty()) {
                pending.emplace_back(&member, false);
            }
        }
    }
}

JsonFile::Parsed JsonFile::parse(std::string_view text) {
    Parsed parsed;
    std::unique_ptr<JsonFile> file(new JsonFile());
    // Nearly every file is plain JSON, which one quick pass reads whole; only a file with
    // something to report goes through the parser that words it.
    if (PlainJson plain; read_plain_json(text, plain)) {
        file->json_ = std::move(plain.root);
        file->starts_ = std::move(plain.value_starts);
        file->line_starts_ = std::move(plain.line_starts);
        parsed.file = std::move(file);
        return parsed;
    }
    file->line_starts_.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            file->line_starts_.push_back(i + 1);
        }
    }
    // The JSON library takes a NUL byte for the end of its input, so what follows one would go
    // unread: a file cut short would pass, or the error would say the file ended where it did not.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        parsed.problems.push_back(ParseProblem{position_in(file->line_starts_, nul), "",
                                               "syntax error - a NUL byte, which a JSON text never holds"});
        return parsed;
    }
    std::size_t read = 0;
    DocumentBuilder builder(text, read, file->json_, file->starts_, parsed.problems, file->line_starts_);
    const bool complete = Json::sax_parse(CountingIterator(text.data(), &read),
                                          CountingIterator(text.data() + text.size(), &read), &builder);
    if (!complete) {
        return parsed;
    }
    parsed.file = std::move(file);
    return parsed;
}

const std::vector<std::pair<const Json*, std::size_t>>& JsonFile::starts_by_address() const {
    if (by_address_.empty()) {
        const std::vector<const Json*> order = in_document_order(json_);
        by_address_.reserve(order.size());
        for (std::size_t i = 0; i < order.size() && i < starts_.size(); ++i) {
            by_address_.emplace_back(order[i], starts_[i]);
        }
        std::sort(by_address_.begin(), by_address_.end(), ByAddress{});
    }
    return by_address_;
}

const Json* JsonFile::member_of(const Json& object, const std::string& key) const {
    constexpr std::size_t searched_in_place = 16;
    const auto& members = object.get_ref<const Json::object_t&>();
    if (members.size() <= searched_in_place) {
        const auto it = object.find(key);
        return it != object.end() ? &*it : nullptr;
    }
    auto [indexed, is_new] = wide_objects_.try_emplace(&object);
    if (is_new) {
        indexed->second.reserve(members.size());
        for (const auto& [name, value] : members) {
            indexed->second.emplace(name, &value);  // a document holds each key once
        }
    }
    const auto it = indexed->second.find(key);
    return it != indexed->second.end() ? it->second : nullptr;
}

std::optional<TextPosition> JsonFile::locate(std::string_view pointer) const {
    const Json* value = &json_;
    while (pointer.starts_with('/')) {
        pointer.remove_prefix(1);
        const std::string_view step = pointer.substr(0, pointer.find('/'));
        pointer.remove_prefix(step.size());
        const Json* next = nullptr;
        if (value->is_object()) {
            next = member_of(*value, unescape_pointer_step(step));
        } else if (value->is_array()) {
            std::size_t index = 0;
            const auto [end, ec] = std::from_chars(step.data(), step.data() + step.size(), index);
            next = ec == std::errc{} && end == step.data() + step.size() && index < value->size() ? &(*value)[index]
                                                                                                 : nullptr;
        }
        if (next == nullptr) {
            break;
        }
        value = next;
    }
    const auto& starts = starts_by_address();
    const auto found_at = std::lower_bound(starts.begin(), starts.end(), value, ByAddress{});
    if (found_at == starts.end() || found_at->first != value) {
        return std::nullopt;
    }
    return position_in(line_starts_, found_at->second);
}

}  // namespace engine::scene_data
