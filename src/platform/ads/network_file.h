#pragma once
// The simulated network's configuration as a JSON document (the runner's `--ads FILE`), checked
// whole: every problem is named with its JSON pointer, and unknown keys are refused by name.
// Whatever the document leaves out keeps its default. docs/console.md describes the format.

#include <string>
#include <variant>
#include <vector>

#include "engine/core/event_log.h"
#include "platform/ads/network.h"

namespace platform::ads {

struct ConfigProblem {
    std::string pointer;  // "/formats/banner/outcome"; empty for the root
    std::string message;
};

[[nodiscard]] std::variant<NetworkConfig, std::vector<ConfigProblem>> read_network_config(const engine::Json& document);

}  // namespace platform::ads
