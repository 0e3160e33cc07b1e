#pragma once
// The quick way through a data file: one pass over text that is plain, well-formed JSON, which
// builds the document and notes where each value and each line starts. Anything out of the
// ordinary (a syntax error, a key given twice, nesting at the limit, a number a double cannot
// hold, a \u escape) makes it give up, and the careful parser reads the file instead, with the
// errors it words; so the quick way never has to say what is wrong, only to agree with the
// careful one on everything it accepts.

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/scene_data/diagnostics.h"

namespace engine::scene_data {

struct PlainJson {  // NOLINT(bugprone-exception-escape): a false finding on the JSON member
    Json root;
    std::vector<std::size_t> value_starts;  // each value's first byte, in document order
    std::vector<std::size_t> line_starts;   // each line's first byte, the first line's (0) included
};

// False when the text is not plain: `out` is then unspecified, and the careful parser decides.
[[nodiscard]] bool read_plain_json(std::string_view text, PlainJson& out);

}  // namespace engine::scene_data
