/*
 * Converts requested times to frame numbers and writes the world's render frame as JSON when its
 * clock reaches one. Requests are parsed first, then problem() vets them before the run,
 * write_due() is called after each stepped frame, and all_written() reports at the end. The last
 * two meet in the written flag and failure text of each dump.
 */
#include "app/frame_dumps.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>

#include <fmt/format.h>

#include "app/argument_rules.h"
#include "app/console/commands.h"
#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/render/extract_frame.h"
#include "engine/render/frame_json.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// Rounds to the nearest frame. Were a frame 0.02 s long, 1.015 s would be 50.75 frames and so
// frame 51.
std::int64_t frame_at(double seconds) { return std::llround(seconds / engine::Clock::frame_seconds); }

double seconds_of(std::int64_t frame) { return static_cast<double>(frame) * engine::Clock::frame_seconds; }

// Why `file` cannot be written, asked without creating or emptying it (the dump is written later);
// its folder is made, as the event log's is.
std::optional<std::string> unwritable(const fs::path& file) {
    std::error_code ec;
    // A bare file name has an empty parent path and needs no folder made.
    if (const fs::path folder = file.parent_path(); !folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            return ec.message();
        }
        if (!fs::is_directory(folder, ec)) {
            return std::string(std::strerror(ENOTDIR));
        }
    }
    const fs::file_status status = fs::status(file, ec);
    if (fs::is_directory(status)) {
        return std::string(std::strerror(EISDIR));
    }
    // Append mode opens an existing file without emptying it, but would create an absent one,
    // hence the test. An absent file passes here, and a failure to create it shows in write_due().
    if (fs::exists(status)) {
        const std::ofstream probe(file, std::ios::binary | std::ios::app);
        if (!probe) {
            return std::string(std::strerror(errno));
        }
    }
    return std::nullopt;
}

}  // namespace

std::variant<FrameDumpRequest, std::string> read_frame_dump(std::string_view written) {
    // A time holds no colon, a file name may.
    const auto colon = written.find(':');
    const auto seconds = colon == std::string_view::npos ? std::nullopt : read_real(written.substr(0, colon));
    // The negated comparison also refuses NaN, which a plain test for below zero would let
    // through.
    if (!seconds || !(*seconds >= 0.0) || *seconds > console::max_seconds) {
        return fmt::format("expected SECONDS:FILE (SECONDS from 0 to {:.0f}), found {}", console::max_seconds, written);
    }
    if (colon + 1 == written.size()) {
        return fmt::format("an empty path names nothing, found {}", written);
    }
    // Splitting at the first colon reads 2:a:b.json as 2 seconds and the file a:b.json.
    return FrameDumpRequest{*seconds, std::string(written.substr(colon + 1))};
}

FrameDumps::FrameDumps(const std::vector<FrameDumpRequest>& requests) {
    for (const FrameDumpRequest& request : requests) {
        dumps_.push_back(Dump{request, frame_at(request.seconds), false, {}});
    }
}

std::optional<std::string> FrameDumps::problem(std::int64_t last_frame) const {
    for (const Dump& dump : dumps_) {
        // The last frame itself is allowed. Checking stops at the first problem, by when folders
        // for earlier dumps may have been made.
        if (dump.frame > last_frame) {
            return fmt::format("--frame-dump-at: {} s is past the run's end ({:.3f} s is its last frame)",
                               dump.request.seconds, seconds_of(last_frame));
        }
        if (const auto why = unwritable(dump.request.file)) {
            return fmt::format("--frame-dump-at: cannot write {} ({})", dump.request.file, *why);
        }
    }
    return std::nullopt;
}

void FrameDumps::write_due(const engine::World& world) {
    const std::int64_t now = world.clock().frame();
    for (Dump& dump : dumps_) {
        // The match is exact, so a dump whose frame is passed without a call here stays unwritten.
        if (dump.frame != now || dump.written) {
            continue;
        }
        const std::string text = engine::render::frame_json_text(engine::render::extract_frame(world));
        std::ofstream file(dump.request.file, std::ios::binary | std::ios::trunc);
        if (!file) {
            dump.failure = std::strerror(errno);
            continue;
        }
        // Buffered text may reach the disk only at the flush, so both the write and the flush must
        // succeed.
        dump.written = static_cast<bool>(file << text) && static_cast<bool>(file.flush());
        if (!dump.written) {
            dump.failure = "is the disk full?";
        }
    }
}

bool FrameDumps::all_written(const engine::World& world, std::ostream& errors) const {
    bool all = true;
    for (const Dump& dump : dumps_) {
        if (dump.written) {
            continue;
        }
        all = false;
        // An empty failure on an unwritten dump means no write was tried, so the run ended before
        // its frame.
        if (!dump.failure.empty()) {
            errors << fmt::format("--frame-dump-at: cannot write {} ({})\n", dump.request.file, dump.failure);
        } else {
            errors << fmt::format("--frame-dump-at: the run ended at {:.3f} s, before {} s; {} was not written\n",
                                  world.clock().real_time(), dump.request.seconds, dump.request.file);
        }
    }
    return all;
}

}  // namespace app
