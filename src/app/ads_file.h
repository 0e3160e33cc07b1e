#pragma once
// `--ads FILE`: the simulated ad network's configuration, read and checked whole before the run.

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "platform/ads/network.h"

namespace app {

// The configuration, or every problem as "FILE:LINE:COLUMN: POINTER: what is wrong".
[[nodiscard]] std::variant<platform::ads::NetworkConfig, std::vector<std::string>> read_ads_file(
    const std::filesystem::path& path);

}  // namespace app
