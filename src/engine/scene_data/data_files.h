#pragma once
// The files of a data folder, each read and parsed once however often it is included. Whatever
// keeps a file from being used (not a regular file, a link leading out of the folder, too large,
// not JSON) is reported once, against the file itself; the errors of every value read from these
// files get their line and column from here.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene_data/diagnostics.h"
#include "engine/scene_data/json_file.h"

namespace engine::scene_data {

class DataFiles {
public:
    // Gives `errors` the line and column of every value read through this object, for as long as
    // it lives.
    DataFiles(std::filesystem::path root, Errors& errors);
    ~DataFiles();
    DataFiles(const DataFiles&) = delete;
    DataFiles& operator=(const DataFiles&) = delete;
    DataFiles(DataFiles&&) = delete;
    DataFiles& operator=(DataFiles&&) = delete;

    struct Read {
        const Json* json = nullptr;  // null: missing or unusable
        bool missing = false;        // the caller says where it was asked for
        std::string refused;         // why the file was not even opened (not regular, linked out, too large)
    };
    // `relative` is a path inside the data folder, with "/" between folders.
    Read read(const std::string& relative);

private:
    struct Entry {
        bool missing = false;
        std::string refused;
        std::unique_ptr<const JsonFile> file;
    };
    void load(const std::string& relative, Entry& entry);
    void refuse(const std::string& relative, Entry& entry, std::string reason);
    // The file's own status when no step of `relative` is a symbolic link, "." or "..", as is
    // nearly always so: the file then lies inside the folder as written, and its real path need
    // not be resolved (a system call for every folder above it). Nothing otherwise.
    [[nodiscard]] std::optional<std::filesystem::file_status> status_as_written(const std::string& relative) const;
    [[nodiscard]] std::optional<TextPosition> locate(const Where& where) const;

    std::filesystem::path root_;
    std::filesystem::path canonical_root_;
    Errors& errors_;
    std::map<std::string, Entry, std::less<>> cache_;
};

}  // namespace engine::scene_data
