#include "engine/core/file_paths.h"

namespace engine {

bool lies_below(const std::filesystem::path& path, const std::filesystem::path& folder) {
    // Normal forms, so that "a/./b" and a trailing "/" on the folder do not count as steps.
    const std::filesystem::path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

}  // namespace engine
