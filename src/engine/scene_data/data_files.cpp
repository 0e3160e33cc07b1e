/*
 * Loads files of one data folder and keeps each outcome in a map, so checks, parsing and their
 * errors happen once for each relative path as spelled. A first read goes through load, which
 * records the file as missing, refused or parsed. The same map serves locate, which errors_ calls
 * to place its messages, so errors_ must outlive this object. Later changes on disk are not seen.
 */
#include "engine/scene_data/data_files.h"

#include <fstream>
#include <utility>

#include <fmt/format.h>

#include "engine/core/file_paths.h"
#include "engine/scene_data/limits.h"

namespace engine::scene_data {

namespace fs = std::filesystem;

DataFiles::DataFiles(fs::path root, Errors& errors) : root_(std::move(root)), errors_(errors) {
    std::error_code ec;
    canonical_root_ = fs::canonical(root_, ec);
    // canonical fails for a folder that does not exist; the absolute path then stands in, with no
    // links resolved.
    if (ec) {
        canonical_root_ = fs::absolute(root_, ec).lexically_normal();
    }
    // The callback holds `this`, which is why the class cannot be copied or moved and the
    // destructor clears it.
    errors_.set_locator([this](const Where& where) { return locate(where); });
}

DataFiles::~DataFiles() { errors_.set_locator({}); }

DataFiles::Read DataFiles::read(const std::string& relative) {
    auto [it, fresh] = cache_.try_emplace(relative);
    if (fresh) {
        load(relative, it->second);
    }
    const Entry& entry = it->second;
    // The pointer stays good while this object lives, since entries are not erased or reloaded.
    // Null json with neither missing nor refused set means parsing produced no file.
    return Read{entry.file ? &entry.file->json() : nullptr, entry.missing, entry.refused};
}

std::optional<fs::file_status> DataFiles::status_as_written(const std::string& relative) const {
    fs::path at = root_;
    fs::file_status status;
    for (const fs::path& step : fs::path(relative)) {
        if (step == "." || step == "..") {
            return std::nullopt;
        }
        at /= step;
        std::error_code ec;
        status = fs::symlink_status(at, ec);
        // Nothing here is a refusal: it sends load to fs::status and the check on the resolved
        // path.
        if (ec || fs::is_symlink(status)) {
            return std::nullopt;
        }
    }
    return status;
}

void DataFiles::load(const std::string& relative, Entry& entry) {
    const fs::path path = root_ / relative;
    std::error_code ec;
    // Everything is checked before the file is opened: opening a FIFO would wait for a writer for
    // ever.
    const std::optional<fs::file_status> as_written = status_as_written(relative);
    const fs::file_status status = as_written ? *as_written : fs::status(path, ec);
    if (!fs::exists(status)) {
        entry.missing = true;
        return;
    }
    if (!fs::is_regular_file(status)) {
        refuse(relative, entry, "not a regular file");
        return;
    }
    if (!as_written) {
        const fs::path real = fs::canonical(path, ec);
        // Both paths are resolved, or a root that is itself reached through a link would not
        // match.
        if (ec || !lies_below(real, canonical_root_)) {
            refuse(relative, entry, "a symbolic link leads outside the data folder");
            return;
        }
    }
    const auto size = fs::file_size(path, ec);
    if (ec) {
        entry.missing = true;
        return;
    }
    if (size > limits::file_bytes) {
        refuse(relative, entry,
               fmt::format("{} bytes is larger than a data file may be ({} MiB)", size, limits::file_bytes >> 20U));
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        entry.missing = true;
        return;
    }
    // Read whole at the size just checked, not byte by byte: a file that changed since keeps
    // what was there then.
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // If the file shrank from 100 bytes to 60, this drops the 40 filler zeros before parsing.
    text.resize(static_cast<std::size_t>(in.gcount()));
    JsonFile::Parsed parsed = JsonFile::parse(text);
    // These carry their own positions, because locate finds nothing until entry.file is set below.
    for (const ParseProblem& problem : parsed.problems) {
        errors_.add_at(relative, problem.at, problem.pointer, problem.message);
    }
    entry.file = std::move(parsed.file);
}

void DataFiles::refuse(const std::string& relative, Entry& entry, std::string reason) {
    errors_.add_file(relative, reason);
    entry.refused = std::move(reason);
}

std::optional<TextPosition> DataFiles::locate(const Where& where) const {
    const auto it = cache_.find(where.file.str());
    if (it == cache_.end() || !it->second.file) {
        return std::nullopt;
    }
    return it->second.file->locate(where.pointer);
}

}  // namespace engine::scene_data
