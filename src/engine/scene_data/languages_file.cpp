/*
 * Turns strings.json into a map from language code to translation table. read_languages checks the
 * outer layers, then hands each language's "texts" to read_texts, which sorts the entries into
 * exact texts and patterns. Both put what they find wrong into the shared Errors and go on with
 * the next entry where there is one, so one run can report many mistakes. The returned map may
 * therefore be partial, and callers learn of that from Errors alone.
 */
#include "engine/scene_data/languages_file.h"

#include <fmt/format.h>

#include "engine/scene_data/data_files.h"
#include "engine/scene_data/diagnostics.h"
#include "engine/scene_data/values.h"

namespace engine::scene_data {

namespace {

constexpr const char* languages_file = "strings.json";

// Steps two characters past each find, so blanks never overlap: "Level {} of {}" counts 2, and "{
// }" counts none.
std::size_t blanks(const std::string& text) {
    std::size_t count = 0;
    for (auto at = text.find("{}"); at != std::string::npos; at = text.find("{}", at + 2)) {
        ++count;
    }
    return count;
}

void read_texts(const Json& texts, const Where& at, Errors& errors, ui::Localization::Table& table) {
    if (!texts.is_object()) {
        errors.add(at, fmt::format("expected an object of English texts and their translations, found {}", found(texts)));
        return;
    }
    for (const auto& [english, value] : texts.items()) {
        std::string translation;
        if (!read_string(value, at / english, errors, translation)) {
            continue;
        }
        if (english.empty() || translation.empty()) {
            errors.add(at / english, "a text and its translation may not be empty");
            continue;
        }
        const bool pattern = english.find("{}") != std::string::npos;
        // Compares the number of blanks, not their places: "Level {}" needs one in its
        // translation, at either end.
        if (pattern && blanks(english) != blanks(translation)) {
            errors.add(at / english, "a pattern's translation has as many blanks \"{}\" as its text");
            continue;
        }
        if (pattern) {
            table.patterns.emplace_back(english, translation);
        } else {
            table.texts.emplace(english, translation);
        }
    }
}

}  // namespace

Languages read_languages(DataFiles& files, Errors& errors) {
    Languages languages;
    const DataFiles::Read r = files.read(languages_file);
    // Without a document the result is empty, and nothing is added to errors here.
    if (r.missing || r.json == nullptr) {
        return languages;
    }
    const Where top{languages_file, ""};
    if (!r.json->is_object()) {
        errors.add(top, fmt::format("expected an object, found {}", found(*r.json)));
        return languages;
    }
    for (const auto& [key, value] : r.json->items()) {
        if (key != "$schema" && key != "languages") {
            errors.add(top / key, "unknown key");
        }
    }
    const auto all = r.json->find("languages");
    if (all == r.json->end() || !all->is_object()) {
        errors.add(top, "expected \"languages\": an object of language codes");
        return languages;
    }
    for (const auto& [code, language] : all->items()) {
        const Where at = top / "languages" / code;
        if (code == "en" || code.empty()) {
            errors.add(at, "English is the language the game's texts are written in; it takes no table");
            continue;
        }
        if (!language.is_object()) {
            errors.add(at, fmt::format("expected a language object, found {}", found(language)));
            continue;
        }
        ui::Localization::Table table;
        // Read so that its type is checked, then dropped: the name does not reach the table.
        std::string name;
        for (const auto& [key, value] : language.items()) {
            if (key == "name") {
                (void)read_string(value, at / key, errors, name);
            } else if (key == "right_to_left") {
                (void)read_bool(value, at / key, errors, table.right_to_left);
            } else if (key == "texts") {
                read_texts(value, at / key, errors, table);
            } else {
                errors.add(at / key, "unknown key");
            }
        }
        // Entries refused above are absent, but the language keeps its place with those that
        // passed.
        languages.emplace(code, std::move(table));
    }
    return languages;
}

}  // namespace engine::scene_data
