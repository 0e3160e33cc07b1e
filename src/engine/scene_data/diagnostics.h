#pragma once
// Where a scene-data value was read from, and the list of everything wrong with a data set. Every
// error names its file (relative to the data folder), the line and column where the value starts,
// and a JSON pointer to it, so that a designer's editor can jump straight to the value.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::scene_data {

using Json = nlohmann::ordered_json;  // keeps keys in document order, so errors read top to bottom

// A data file's name as places keep it. Every value read from a file names it, so the name is
// shared, not copied for each.
class FileName {
public:
    FileName() = default;
    FileName(std::string name) : name_(std::make_shared<const std::string>(std::move(name))) {}  // NOLINT(google-explicit-constructor)
    FileName(const char* name) : FileName(std::string(name)) {}  // NOLINT(google-explicit-constructor)

    [[nodiscard]] const std::string& str() const { return name_ ? *name_ : none(); }
    operator const std::string&() const { return str(); }  // NOLINT(google-explicit-constructor): reads as its text
    [[nodiscard]] bool empty() const { return str().empty(); }
    [[nodiscard]] std::size_t size() const { return str().size(); }

private:
    static const std::string& none();
    std::shared_ptr<const std::string> name_;
};

struct Where {
    FileName file;        // "scene2.json", "levels/level3.json"
    std::string pointer;  // "/objects/3/components/0"; empty: the file's root value

    [[nodiscard]] Where operator/(std::string_view key) const;
    [[nodiscard]] Where operator/(std::size_t index) const;
};

// 1-based; columns count bytes.
struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};

class Errors {
public:
    // Finds the line and column of a value; without one, errors name the file and pointer only.
    using Locator = std::function<std::optional<TextPosition>(const Where&)>;
    void set_locator(Locator locator) { locate_ = std::move(locator); }

    // "scene2.json:12:7: /objects/3/components/0/fields/Levels: expected 10 entries, found 9"
    void add(const Where& where, const std::string& message);
    // An error found while parsing, where the value has no place in a document yet.
    void add_at(const std::string& file, TextPosition at, std::string_view pointer, const std::string& message);
    // An error about a file as a whole (missing, unreadable): "scene2.json: cannot read the file".
    void add_file(const std::string& file, const std::string& message);

    [[nodiscard]] bool empty() const { return list_.empty(); }
    [[nodiscard]] std::size_t size() const { return list_.size(); }
    [[nodiscard]] const std::vector<std::string>& list() const { return list_; }

private:
    void push(const std::string& file, std::optional<TextPosition> at, std::string_view pointer,
              const std::string& message);
    Locator locate_;
    // A template copied ten times, or a file included twice, would otherwise repeat its errors.
    std::set<std::string, std::less<>> seen_;
    std::vector<std::string> list_;
};

// RFC 6901: "~" and "/" inside a key are escaped so that the pointer still splits correctly.
[[nodiscard]] std::string escape_pointer_step(std::string_view key);
[[nodiscard]] std::string unescape_pointer_step(std::string_view step);

// A text as an error quotes it: in JSON quotes and escapes, cut to a readable length.
[[nodiscard]] std::string quote(std::string_view text);
// A text cut to a readable length, control characters escaped, without quotes (a number's
// spelling, say).
[[nodiscard]] std::string cut(std::string_view text);

// A text with its control characters escaped, whole: a message of our own that carries words
// from outside input.
[[nodiscard]] std::string escaped(std::string_view text);

// How a JSON value reads in an error: 3, 2.5, true, null, "text", [1,2], "an array of 12" or
// "an object".
[[nodiscard]] std::string found(const Json& value);

}  // namespace engine::scene_data
