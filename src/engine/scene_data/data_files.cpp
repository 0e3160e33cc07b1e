#include "engine/scene_data/data_files.h"

#include <fstream>
#include <iterator>

namespace engine::scene_data {

namespace {
// nlohmann says "[json.exception.parse_error.101] parse error at line 3, column 5: ..."; the
// file name replaces the library's own prefix.
std::string syntax_message(const Json::parse_error& e) {
    std::string_view text = e.what();
    constexpr std::string_view marker = "parse error at ";
    if (const auto at = text.find(marker); at != std::string_view::npos) {
        text.remove_prefix(at + marker.size());
    }
    return std::string(text);
}
}  // namespace

DataFiles::Read DataFiles::read(const std::string& relative) {
    auto it = cache_.find(relative);
    if (it == cache_.end()) {
        Entry entry;
        std::ifstream in(root_ / relative, std::ios::binary);
        std::error_code ec;
        if (!in || !std::filesystem::is_regular_file(root_ / relative, ec)) {
            entry.missing = true;
        } else {
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            try {
                entry.json = Json::parse(text);
            } catch (const Json::parse_error& e) {
                errors_.add_file(relative, syntax_message(e));
            }
        }
        it = cache_.emplace(relative, std::move(entry)).first;
    }
    return Read{it->second.json ? &*it->second.json : nullptr, it->second.missing};
}

}  // namespace engine::scene_data
