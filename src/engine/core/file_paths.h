#pragma once
// Where a file lies relative to a folder. Both the data loader and the settings store refuse what a
// symbolic link takes out of its folder, and must agree on what "out" means.

#include <filesystem>

namespace engine {

// True when `path` names something strictly below `folder`. Both are taken as written, so resolve
// links first (std::filesystem::canonical) when a link may lead elsewhere.
[[nodiscard]] bool lies_below(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace engine
