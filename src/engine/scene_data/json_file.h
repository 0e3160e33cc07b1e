#pragma once
// One data file's JSON, parsed with the checks that nlohmann leaves to its caller (keys given
// twice, nesting too deep for the reader, numbers beyond a double's range) and with the place each
// value starts, so that an error about a value names its line and column.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/scene_data/diagnostics.h"

namespace engine::scene_data {

struct ParseProblem {
    TextPosition at;
    std::string pointer;  // where the problem stands; empty for syntax errors and the root
    std::string message;
};

class JsonFile {
public:
    struct Parsed {
        std::unique_ptr<const JsonFile> file;  // null when the text cannot be used at all
        std::vector<ParseProblem> problems;    // a file with problems is never built, even when it was usable
    };
    // A key given twice keeps its first value, so the rest of the file is still checked; a syntax
    // error, a nesting too deep or a number out of range ends the parse.
    [[nodiscard]] static Parsed parse(std::string_view text);

    // Values inside the document are found again by their address, so the document never moves.
    JsonFile(const JsonFile&) = delete;
    JsonFile& operator=(const JsonFile&) = delete;
    JsonFile(JsonFile&&) = delete;
    JsonFile& operator=(JsonFile&&) = delete;
    // NOLINTNEXTLINE(bugprone-exception-escape): only an allocation can fail, as in the library's own teardown
    ~JsonFile();

    [[nodiscard]] const Json& json() const { return json_; }
    // Where the value at `pointer` starts; a pointer that leads past the document (to a key that is
    // missing) gives the deepest value it reaches.
    [[nodiscard]] std::optional<TextPosition> locate(std::string_view pointer) const;

private:
    JsonFile() = default;  // NOLINT(bugprone-exception-escape): a false finding on the JSON member

    // Each value's first byte, by address: made on the first locate(), since data that holds
    // has no error to place and the values' addresses are known only once the document is whole.
    [[nodiscard]] const std::vector<std::pair<const Json*, std::size_t>>& starts_by_address() const;
    // The member `key` of `object`, or null. The ordered map searches its members one by one, so
    // a wide object is indexed by key on the first look into it: a file of many keys, each with
    // an error to place, stays linear to report.
    [[nodiscard]] const Json* member_of(const Json& object, const std::string& key) const;

    Json json_;
    std::vector<std::size_t> line_starts_;
    std::vector<std::size_t> starts_;  // each value's first byte, in document order
    mutable std::vector<std::pair<const Json*, std::size_t>> by_address_;
    mutable std::unordered_map<const Json*, std::unordered_map<std::string_view, const Json*>> wide_objects_;
};

}  // namespace engine::scene_data
