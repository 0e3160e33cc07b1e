#pragma once
// Where a scene-data value was read from, and the list of everything wrong with a data set. Every
// error names its file (relative to the data folder) and a JSON pointer into it, so a designer's
// editor can jump straight to the value.

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::scene_data {

using Json = nlohmann::ordered_json;  // keeps keys in document order, so errors read top to bottom

struct Where {
    std::string file;     // "scene2.json", "levels/level3.json"
    std::string pointer;  // "/objects/3/components/0"; empty: the file's root value

    [[nodiscard]] Where operator/(std::string_view key) const;
    [[nodiscard]] Where operator/(std::size_t index) const;
    // "scene2.json#/objects/3"
    [[nodiscard]] std::string text() const;
};

class Errors {
public:
    // "scene2.json#/objects/3/components/0/fields/Levels: expected 10 entries, found 9"
    void add(const Where& where, const std::string& message);
    // An error about a file as a whole (missing, not JSON): "scene2.json: line 3, column 5: ...".
    void add_file(const std::string& file, const std::string& message);

    [[nodiscard]] bool empty() const { return list_.empty(); }
    [[nodiscard]] std::size_t size() const { return list_.size(); }
    [[nodiscard]] const std::vector<std::string>& list() const { return list_; }

private:
    void push(std::string line);
    // A template copied ten times, or a file included twice, would otherwise repeat its errors.
    std::set<std::string, std::less<>> seen_;
    std::vector<std::string> list_;
};

// How a JSON value reads in an error: 3, 2.5, true, null, "text", [1,2], or "an object".
[[nodiscard]] std::string found(const Json& value);

}  // namespace engine::scene_data
