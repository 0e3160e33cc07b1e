#pragma once
// The runner's frame dumps (--frame-dump-at SECONDS:FILE): the render frame at a simulated time,
// written as JSON once that frame has been stepped. A run that asks for none pays nothing.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/run_options.h"

namespace engine {
class World;
}

namespace app {

// The request SECONDS:FILE reads as, or the message that refuses it (without the option's name).
[[nodiscard]] std::variant<FrameDumpRequest, std::string> read_frame_dump(std::string_view written);

class FrameDumps {
public:
    explicit FrameDumps(const std::vector<FrameDumpRequest>& requests);

    // Why the run cannot honour the dumps, before anything runs: a time after the run's last frame
    // or a file that cannot be written; nothing when it can.
    [[nodiscard]] std::optional<std::string> problem(std::int64_t last_frame) const;
    // Writes every dump due at the frame the world has just stepped.
    void write_due(const engine::World& world);
    // Says on `errors` each dump that was not written, and why; whether every one was.
    [[nodiscard]] bool all_written(const engine::World& world, std::ostream& errors) const;

private:
    struct Dump {
        FrameDumpRequest request;
        std::int64_t frame = 0;
        bool written = false;
        std::string failure;  // why the write failed, when it did
    };
    std::vector<Dump> dumps_;
};

}  // namespace app
