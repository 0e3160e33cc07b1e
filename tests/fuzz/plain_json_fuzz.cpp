// The quick reader of plain data files against the JSON library's own: whatever text the quick
// reader accepts, the library must accept too and read as the same document, number types and
// key order included, or a scene would load differently from how its errors are worded.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/scene_data/plain_json.h"
#include "broken.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::scene_data::PlainJson quick;
    if (!engine::scene_data::read_plain_json(text, quick)) {
        return 0;
    }
    const auto careful = engine::scene_data::Json::parse(text.begin(), text.end(), nullptr, false);
    if (careful.is_discarded()) {
        fuzz::broken("the quick reader accepted a text the library refuses");
    }
    if (careful.dump() != quick.root.dump()) {
        fuzz::broken("the quick reader read another document than the library");
    }
    if (quick.line_starts.empty() || quick.line_starts.front() != 0) {
        fuzz::broken("the first line starts at the first byte");
    }
    for (std::size_t i = 1; i < quick.value_starts.size(); ++i) {
        if (quick.value_starts[i] <= quick.value_starts[i - 1] || quick.value_starts[i] >= size) {
            fuzz::broken("values start in document order, inside the text");
        }
    }
    return 0;
}
