#pragma once
// The language the screens are shown in. The game's texts are written in English, and stay so in
// its state and its event log; a screen shows each through the table of its language, where an
// entry is either a whole text ("Play") or a pattern with blanks ("{} done, {} left"), and a text the
// table lacks (a name, a figure) as it is. A language written right to left mirrors its screens.
// One per world (`World::service<Localization>()`); English until told otherwise.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/service.h"

namespace engine {
class World;
}

namespace engine::ui {

class Localization : public Service {
public:
    explicit Localization(World&) {}

    struct Table {
        bool right_to_left = false;
        std::map<std::string, std::string, std::less<>> texts;     // English text to its translation
        std::vector<std::pair<std::string, std::string>> patterns;  // "Level {}" to "المستوى {}"
    };

    // The table of a language code ("ar"); English needs none.
    void add_language(std::string code, Table table);
    // Shows the screens in a language with a table, or English ("en"); false, changing nothing,
    // for a code without one.
    bool set_language(std::string_view code);
    [[nodiscard]] const std::string& language() const { return language_; }
    [[nodiscard]] bool knows(std::string_view code) const;
    [[nodiscard]] bool right_to_left() const;
    // The text as the current language shows it.
    [[nodiscard]] std::string translate(const std::string& english) const;
    // The text as a table shows it: a whole text, else the first pattern it fits, else itself.
    [[nodiscard]] static std::string translate(const Table& table, const std::string& english);

private:
    std::map<std::string, Table, std::less<>> tables_;
    std::string language_ = "en";
};

}  // namespace engine::ui
