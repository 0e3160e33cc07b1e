#pragma once
// The files of a data folder, each read and parsed once however often it is included. A file that
// is not JSON is reported once, against the file itself, with nlohmann's line and column.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/scene_data/diagnostics.h"

namespace engine::scene_data {

class DataFiles {
public:
    DataFiles(std::filesystem::path root, Errors& errors) : root_(std::move(root)), errors_(errors) {}

    struct Read {
        const Json* json = nullptr;  // null: missing or not JSON
        bool missing = false;        // the caller says where it was asked for
    };
    // `relative` is a path inside the data folder, with "/" between folders.
    Read read(const std::string& relative);

private:
    struct Entry {
        bool missing = false;
        std::optional<Json> json;
    };
    std::filesystem::path root_;
    Errors& errors_;
    std::map<std::string, Entry, std::less<>> cache_;
};

}  // namespace engine::scene_data
